#include "BatchCommand.h"

#include "contacts/ExactTexts.h"
#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/ExchangeTexts.h"
#include "platform/core/IoError.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

using namespace tessaly;

// The import report in the tool's own words: one "what count" line for each kind of entry
// (scripts read the counts), and under it every entry it names, in full.
static QString batchImportText(const char *name)
{
    static const std::pair<const char *, const char *> texts[] = {
        {"impDodane", "added %1"},
        {"impBezNazwy", "skipped without a name %1"},
        {"impIstniejace", "skipped as existing %1"},
        {"impBezLiter", "skipped as no letter of the name can be stored %1"},
        {"impBezEnd", "cards without END:VCARD, read up to the next card %1"},
        {"impLitery", "entries with letters replaced by the nearest ones %1"},
        {"impSkrocone", "texts cut to 200 characters %1"},
        {"impKolumny", "columns whose text was not used %1"},
        {"impPozycja", "\"%1\" (line %2)"},
        {"impWiersz", "line %1"},
        {"impZamiana", "%1 to %2"},
        {"impPominiety", "%1 left out"},
        {"impWiecej", "and %1 more"},
    };
    for (const auto &[key, text] : texts)
        if (std::strcmp(key, name) == 0)
            return QString::fromUtf8(text);
    return builtInExchangeText(name);
}

// A text on one line of the listing: the backslash, tab and line breaks written as \\, \t, \n
// and \r, so that a field holding them stays one column.
static QString listedText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Prints what reading the contact file noticed about the exact texts beside it: with an import's
// report, or apart from a listing.
static void printNotes(const ExactTextNotes &notes, FILE *to)
{
    for (const QString &line : exactTextNoteLines(notes))
        std::fprintf(to, "%s\n", line.toUtf8().constData());
}

// Reads a contact file's entries from a vCard or CSV file, or writes them to one; the format
// follows FILE's extension. A contact file that cannot be read is never written; importing
// into one that does not exist yet makes it. `list` prints the entries as the program shows
// them, one a line in list order, the seven fields UTF-8 and separated by tabs.
static BatchCommandRegistration reg(
    "contacts",
    {"contacts import|export CONTACTFILE FILE [--company] | contacts list CONTACTFILE", [](const QStringList &argsIn) {
         QStringList args = argsIn;
         const bool company = takeFlag(args, QStringLiteral("--company"));
         if (args.size() == 2 && args[0] == QLatin1String("list")) {
             ContactList list;
             ExactTextNotes notes;
             try {
                 LoadContactList(list, args[1], &notes);
             } catch (const IoError &e) {
                 batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
                 return 1;
             }
             printNotes(notes, stderr);
             for (const ContactRecord &r : list.records()) {
                 QStringList fields;
                 for (int f = 0; f < ContactRecord::kFieldCount; ++f)
                     fields.append(listedText(r.fieldText(f)));
                 std::printf("%s\n", fields.join(u'\t').toUtf8().constData());
             }
             return 0;
         }
         if (args.size() != 3 || (args[0] != QLatin1String("import") && args[0] != QLatin1String("export"))) {
             batchError(QStringLiteral("contacts needs import or export, a contact file and a .vcf or .csv file, or list and a contact file"));
             return 2;
         }
         const QString &contactFile = args[1], &file = args[2];
         const ContactKind kind = contactKindOf(contactFile, company);
         ContactList list;
         ExactTextNotes notes;
         const bool create = args[0] == QLatin1String("import") && !QFileInfo::exists(contactFile);
         try {
             if (!create)
                 LoadContactList(list, contactFile, &notes);
         } catch (const IoError &e) {
             batchError(QStringLiteral("%1: %2; nothing %3").arg(contactFile, e.text(),
                 args[0] == QLatin1String("import") ? QStringLiteral("imported") : QStringLiteral("exported")));
             return 1;
         }
         printNotes(notes, stdout);
         try {
             if (args[0] == QLatin1String("export")) {
                 writeExchangeFile(list, kind, file);
                 std::printf("exported %lld entries\n", static_cast<long long>(list.size()));
                 return 0;
             }
             const ReadEntries entries = readExchangeEntries(file, kind);
             ImportReport r;
             try {
                 r = importContacts(list, entries, contactFile);
                 // Made even when nothing could be taken, so the file is there to add to later.
                 if (create && r.added == 0)
                     SaveContactList(list, contactFile);
             } catch (const IoError &e) {
                 batchError(QStringLiteral("%1: %2; nothing imported").arg(contactFile, e.text()));
                 return 1;
             }
             for (const QString &line : importReportLines(r, batchImportText, 0))
                 std::printf("%s\n", line.toUtf8().constData());
         } catch (const IoError &e) {
             batchError(QStringLiteral("%1: %2").arg(file, e.text()));
             return 1;
         }
         return 0;
     }});
