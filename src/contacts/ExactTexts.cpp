/*
 * Keeps, in a JSON file beside a contact file, the exact texts that the record form cannot hold.
 * exactTextBytes writes one entry per record that has exact texts, recording its list position and
 * stored key. applyExactTextBytes matches those entries back onto records already in the list,
 * dropping what no longer fits and noting it in ExactTextNotes. saveContactFiles writes the record
 * file and then the texts file. exactTextNoteLines turns the notes into lines for the user.
 */
#include "contacts/ExactTexts.h"
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/UiTexts.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <vector>

namespace tessaly {
namespace {
const QString kFormat = QStringLiteral("tessaly-contact-texts");
constexpr int kVersion = 1;

void noteDropped(ExactTextNotes *notes, const QString &text)
{
    // Each dropped text is noted once, and empty texts are not noted at all.
    if (notes && !text.isEmpty() && !notes->dropped.contains(text))
        notes->dropped.append(text);
}

void noteUnusable(ExactTextNotes *notes, const QString &why)
{
    // Only the last reason is kept.
    if (notes)
        notes->unusable = why;
}
}  // namespace

QString contactTextsPathOf(const QString &contactFile)
{
    const QFileInfo info(contactFile);
    // "baza.adb" gives "baza.adu"; a name with no suffix just has ".adu" added.
    const QString base = info.completeSuffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".adu"));
}

QByteArray exactTextBytes(const ContactList &list)
{
    QJsonArray entries;
    // Counts every record, not only those written, so it gives the list position on load.
    int index = 0;
    for (const ContactRecord &r : list.records()) {
        if (r.hasExactTexts()) {
            QJsonArray texts;
            for (const QString &t : r.exact)
                texts.append(t.isNull() ? QJsonValue() : QJsonValue(t));
            entries.append(QJsonObject{{QStringLiteral("index"), index},
                                       {QStringLiteral("key"), r.recordText(0)},
                                       {QStringLiteral("texts"), texts}});
        }
        ++index;
    }
    // An empty result tells saveContactFiles to remove any old texts file.
    if (entries.isEmpty())
        return {};
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("records"), index},
                           {QStringLiteral("entries"), entries}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void applyExactTextBytes(ContactList &list, QByteArrayView bytes, ExactTextNotes *notes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    const QJsonObject root = doc.object();
    if (doc.isNull() || !doc.isObject() || root.value(QStringLiteral("format")).toString() != kFormat) {
        noteUnusable(notes, uiText(UiText::ContactTextsDamaged));
        return;
    }
    // A missing version reads as -1 and is rejected like a wrong one.
    if (root.value(QStringLiteral("version")).toInt(-1) != kVersion) {
        noteUnusable(notes, uiText(UiText::ContactTextsVersion));
        return;
    }
    // Pointers in list order let the stored index address a record directly.
    std::vector<ContactRecord *> records;
    records.reserve(size_t(list.size()));
    for (const ContactRecord &r : list.records())
        records.push_back(const_cast<ContactRecord *>(&r));
    std::vector<bool> used(records.size(), false);

    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonArray texts = entry.value(QStringLiteral("texts")).toArray();
        const QJsonValue keyValue = entry.value(QStringLiteral("key"));
        const QString key = keyValue.toString();
        // An entry whose key is not a string matches nothing, and each record can be claimed by
        // only one entry.
        const auto matches = [&](size_t i) { return !used[i] && keyValue.isString() && records[i]->recordText(0) == key; };
        // Its own place first: among records with the same key the index tells them apart.
        const double at = entry.value(QStringLiteral("index")).toDouble(-1);
        size_t found = records.size();
        // With two "Nowak" records at positions 3 and 7, an entry with index 7 goes to 7, even
        // though 3 matches first in the search.
        if (at >= 0 && at < double(records.size()) && matches(size_t(at)))
            found = size_t(at);
        // Otherwise the first unused record with the same key is taken.
        for (size_t i = 0; found == records.size() && i < records.size(); ++i)
            if (matches(i))
                found = i;
        for (int f = 0; f < texts.size(); ++f) {
            if (!texts[f].isString())
                continue;
            const QString raw = texts[f].toString();
            // Texts with no matching record, or beyond the seventh field, are dropped and noted.
            if (found == records.size() || f >= ContactRecord::kFieldCount) {
                noteDropped(notes, raw);
                continue;
            }
            ContactRecord &r = *records[found];
            const QString exact = exactContactText(raw);
            QByteArray form;
            // A text the record form holds needs no keeping; one whose record form is not that
            // field any more belongs to an entry changed elsewhere.
            if (recordFormOf(exact, &form) || QByteArrayView(form) != r.fieldBytes(f)) {
                // A text that now equals what the record shows is dropped silently.
                if (exact != r.recordText(f))
                    noteDropped(notes, raw);
                continue;
            }
            // Stored composed and cut, as setFieldText would keep it.
            r.exact[size_t(f)] = exact;
        }
        if (found != records.size())
            used[found] = true;
    }
}

void applyExactTexts(ContactList &list, const QString &contactFile, ExactTextNotes *notes)
{
    const QString path = contactTextsPathOf(contactFile);
    if (notes)
        notes->file = QFileInfo(path).fileName();
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const IoError &e) {
        // A missing texts file simply means there are no exact texts, and is not noted.
        if (e.code() != kFileNotFound)
            noteUnusable(notes, e.text());
        return;
    }
    applyExactTextBytes(list, bytes, notes);
}

std::optional<IoError> saveContactFiles(const ContactList &list, const QString &contactFile)
{
    const QByteArray texts = exactTextBytes(list);
    // An IoError here leaves saveContactFiles uncaught, so the texts file is not touched.
    writeFileAtomic(contactFile, contactFileBytes(list));
    const QString path = contactTextsPathOf(contactFile);
    try {
        if (!texts.isEmpty()) {
            writeFileAtomic(path, texts);
        } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
            throw IoError(kAccessDenied, ioErrorText(kAccessDenied));
        }
    } catch (const IoError &e) {
        // The message names the texts file, telling the caller that the record file was already
        // written.
        return IoError(e.code(), uiText(UiText::ContactTextsNotWritten).arg(QFileInfo(path).fileName(), e.text()));
    }
    return std::nullopt;
}

QStringList exactTextNoteLines(const ExactTextNotes &notes)
{
    QStringList out;
    // The unusable-file line comes first, then one line listing every dropped text in quotation
    // marks.
    if (!notes.unusable.isEmpty())
        out.append(uiText(UiText::ContactTextsUnusable).arg(notes.file, notes.unusable));
    if (!notes.dropped.isEmpty()) {
        QStringList quoted;
        for (const QString &t : notes.dropped)
            quoted.append(QStringLiteral("\u201E%1\u201D").arg(t));
        out.append(uiText(UiText::ContactTextsDropped).arg(notes.file, quoted.join(QStringLiteral(", "))));
    }
    return out;
}
}  // namespace tessaly
