/*
 * Maps template names to files and reads and writes templates with their JPEG thumbnails. Saving
 * adds the extension, writes the template and then, if asked, the thumbnail, each atomically. A
 * failed write is rethrown as an IoError naming the native path. Opening reads the whole file and
 * passes the bytes to openTemplateBytes, which loads the front and optionally the back, normalises
 * and converts them, and drops a back whose size differs from the front's. The thumbnail helpers
 * list .jpg files and derive a template path and a caption from a thumbnail path.
 */
#include "templates/io/TemplateFiles.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateTexts.h"
#include "templates/io/Thumbnail.h"

#include <QDir>
#include <QFileInfo>

namespace tessaly {

namespace {
const QString kTemplateExt = QStringLiteral(".wzz");
const QString kThumbExt = QStringLiteral(".jpg");
}  // namespace

QString templateFileName(const QString &chosen)
{
    // For example, "Card" becomes "Card.wzz", while "Card.WZZ" stays as it is.
    return chosen.endsWith(kTemplateExt, Qt::CaseInsensitive) ? chosen : chosen + kTemplateExt;
}

QString thumbnailFileName(const QString &templateFile)
{
    const QString name = templateFileName(templateFile);
    // This cuts a fixed length, which works because templateFileName guarantees the ending:
    // "a.WZZ" gives "a.jpg".
    return name.left(name.size() - kTemplateExt.size()) + kThumbExt;
}

QString SaveTemplate(const Card &card, const QString &chosen, bool withThumbnail, const Card *back)
{
    const QString file = templateFileName(chosen);
    try {
        writeFileAtomic(file, saveTwoSidedToBytes(card, back));
    } catch (const IoError &e) {
        // The original error code is kept, and the message gains the native path in front of the
        // underlying text.
        throw IoError(e.code(), templateTexts::cannotWrite(QDir::toNativeSeparators(file)) + QStringLiteral(": ") + e.text());
    }
    if (withThumbnail) {
        const QString thumb = thumbnailFileName(file);
        try {
            // The thumbnail is drawn from the front card only; if it fails, the template written
            // above stays on disk while the call still throws.
            writeFileAtomic(thumb, thumbnailJpeg(card));
        } catch (const IoError &e) {
            throw IoError(e.code(), templateTexts::cannotWriteThumbnail(QDir::toNativeSeparators(thumb))
                                        + QStringLiteral(": ") + e.text());
        }
    }
    return file;
}

std::unique_ptr<Card> OpenTemplate(const QString &fileName, const QString &cardFormat, bool convert,
                                   TemplateBack *back)
{
    // A missing path or a directory gives null rather than an exception.
    if (!QFileInfo(fileName).isFile())
        return nullptr;
    const QString shown = QDir::toNativeSeparators(fileName);
    QByteArray bytes;
    try {
        bytes = readWholeFile(fileName);
    } catch (const IoError &e) {
        throw IoError(e.code(), templateTexts::cannotRead(shown) + QStringLiteral(" (") + e.text() + QStringLiteral(")"));
    }
    QString error;
    auto card = openTemplateBytes(bytes, cardFormat, convert, &error, back);
    // Parse failures carry code 0, since no system error lies behind them.
    if (!card)
        throw IoError(0, templateTexts::cannotRead(shown) + QStringLiteral(" (") + error + QStringLiteral(")"));
    return card;
}

std::unique_ptr<Card> openTemplateBytes(const QByteArray &bytes, const QString &cardFormat, bool convert, QString *error,
                                        TemplateBack *back)
{
    auto card = std::make_unique<Card>();
    // The back is read into a local even when no back is wanted, so the code below runs the same
    // either way.
    TemplateBack read;
    // Without `back`, only the front is loaded, and any back part in the bytes is not read.
    if (!(back ? loadTwoSidedFromBytes(*card, read, bytes, error) : loadCardFromBytes(*card, bytes, error)))
        return nullptr;
    normaliseCard(*card);
    if (convert)
        convertCard(*card, cardFormat);
    if (read.card) {
        // The back follows the front: into the format the front now has, whatever it was saved in.
        normaliseCard(*read.card);
        if (read.card->size() != card->size())
            convertCard(*read.card, card->width() == kCard85x54.width() ? kFormat85x54 : kFormat90x50);
        if (read.card->size() != card->size()) {
            // The error shows the back's size, then the front's, for example "340 x 192 / 321 x
            // 204"; only the back is dropped, and the front is still returned.
            read.error = QStringLiteral("%1 x %2 / %3 x %4")
                             .arg(read.card->width()).arg(read.card->height()).arg(card->width()).arg(card->height());
            read.card.reset();
        }
    }
    // `*back` is written only on success; when null is returned, it is left untouched.
    if (back)
        *back = std::move(read);
    return card;
}

bool templateFileHasBack(const QString &fileName)
{
    try {
        // Only IoError is caught, so an unreadable file gives false.
        return hasBackPart(readWholeFile(fileName));
    } catch (const IoError &) {
        return false;
    }
}

QStringList thumbnailFiles(const QString &folder)
{
    QDir dir(folder);
    QStringList out;
    // Only readable plain files are listed, sorted by name without regard to case.
    const QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Readable,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        out << dir.filePath(n);
    return out;
}

QString templateForThumbnail(const QString &thumbnailPath)
{
    const QFileInfo info(thumbnailPath);
    const QString stem = thumbnailCaption(thumbnailPath);
    QDir dir = info.dir();
    const QString exact = stem + kTemplateExt;
    // The exact ".wzz" spelling is tried first, before scanning the folder.
    if (dir.exists(exact))
        return dir.filePath(exact);
    for (const QString &n : dir.entryList(QDir::Files))
        if (n.size() == exact.size() && n.startsWith(stem) && n.endsWith(kTemplateExt, Qt::CaseInsensitive))
            return dir.filePath(n);
    // When no file matches, this returns the path of the ".wzz" name even though no such file
    // exists.
    return dir.filePath(exact);
}

QString thumbnailCaption(const QString &thumbnailPath)
{
    const QString name = QFileInfo(thumbnailPath).fileName();
    // A name without the ".jpg" ending is returned whole, for example "a.png".
    return name.endsWith(kThumbExt, Qt::CaseInsensitive) ? name.left(name.size() - kThumbExt.size()) : name;
}

}  // namespace tessaly
