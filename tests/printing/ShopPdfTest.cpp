// The print-shop PDF read back the way a print shop checks it: page boxes (pdfinfo -box),
// the page at 300 dpi (pdftoppm) against the card's own drawing, fonts (pdffonts), pictures
// (pdfimages -list), texts per page (pdftotext), and the CMYK conversion.
#include "PrintCheck.h"
#include "contacts/exchange/Csv.h"
#include "designer/model/Card.h"
#include "designer/qrcode/QrElement.h"
#include "designer/render/CardPainter.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "printing/merge/MergeEntries.h"
#include "printing/output/CmykConversion.h"
#include "printing/output/PdfPageBoxes.h"
#include "printing/output/ShopPdf.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "templates/format/CompFileIo.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <lcms2.h>
#include <zlib.h>

using namespace tessaly;

namespace {
// Points per millimetre, about 2.8346. A 3 mm bleed is 8.504 pt, a 90 mm trim 255.118 pt and a 50
// mm trim 141.732 pt, which are the figures the box test rounds to.
constexpr double kPtPerMm = 72.0 / 25.4;
const QString kGsProfiles = QStringLiteral("/usr/share/color/icc/ghostscript/");

// Runs a tool through printcheck::run and reads its output as UTF-8, so accented titles and
// non-Latin texts reach the parsers below unchanged.
QString runText(const QString &program, const QStringList &args)
{
    return QString::fromUtf8(printcheck::run(program, args));
}

// "TrimBox: x1 y1 x2 y2" of one page as rectangles in points.
QMap<QString, QRectF> boxesOf(const QString &pdf, int page = 1)
{
    QMap<QString, QRectF> out;
    // The first and last page are set to the same number, so only that page's boxes are listed.
    const QString text = runText(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-f"),
                                                            QString::number(page), QStringLiteral("-l"),
                                                            QString::number(page), pdf});
    // A line such as "MediaBox:     0.00     0.00   272.13   158.74" gives the key MediaBox and a
    // rectangle from (0, 0) to (272.13, 158.74). The corners are PDF's x1 y1 x2 y2 with y measured
    // upward, so top() is the lower edge on paper. A box pdfinfo does not print is absent from the
    // map, and value() then returns an empty rectangle.
    static const QRegularExpression line(QStringLiteral("(?:Page +\\d+ +)?(\\w+Box): +([\\d.]+) +([\\d.]+) +([\\d.]+) +([\\d.]+)"));
    for (const QRegularExpressionMatch &m : line.globalMatch(text))
        out[m.captured(1)] = QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                    QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
    return out;
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages: +(\\d+)"));
    // With no "Pages:" line the capture is empty and toInt gives 0, so an unreadable file counts
    // as having no pages.
    return pages.match(runText(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString pageText(const QString &pdf, int page)
{
    // Limits pdftotext to one page and writes to standard output ("-"), so the result is that
    // page's text alone.
    return runText(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), pdf, QStringLiteral("-")});
}

int channelDistance(QRgb a, QRgb b)
{
    // The largest of the three channel differences, from 0 to 255. For example, (20, 60, 200)
    // against (30, 55, 200) gives 10.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The share of pixels of `area` in `page` farther than `tolerance` from every pixel of the
// 5 x 5 neighbourhood at the same place in `reference` (shifted by `offset`): half a pixel of
// rounding in where the page puts the card, and the few pixels over which two renderers
// smooth an edge differently, are no difference; anything drawn elsewhere or otherwise is.
double differingShare(const QImage &page, QRect area, const QImage &reference, QPoint offset, int tolerance)
{
    // The area is given in page pixels. The offset says where its top-left corner falls in the
    // reference.
    qint64 differing = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // For example, with the area starting at (100, 50) and offset (0, 12), page pixel
            // (103, 52) is compared with reference pixels around (3, 14).
            const QPoint r = QPoint(x, y) - area.topLeft() + offset;
            // Starts at the largest distance, so a pixel whose whole neighbourhood lies outside
            // the reference counts as differing at any tolerance below 255.
            int best = 255;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (reference.rect().contains(r + QPoint(dx, dy)))
                        best = std::min(best, channelDistance(page.pixel(x, y), reference.pixel(r + QPoint(dx, dy))));
            differing += best > tolerance;
            ++all;
        }
    // An empty area gives 1, the worst share, so a degenerate rectangle fails a check instead of
    // passing it.
    return all ? double(differing) / double(all) : 1;
}

QImage solid(QSize size, QColor colour)
{
    // RGB32 images are opaque, so pixel() comparisons with rendered pages see the colour alone.
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

TKImage2 *background(Card &card, const QImage &picture)
{
    // Stretched over the card from (0, 0) to the card's size, so the picture's pixels scale to the
    // card's width and height whatever their count.
    TKImage2 *bg = card.insertBackground(Picture::fromImage(picture));
    bg->setRect(QRect(QPoint(0, 0), card.size()));
    bg->stretch = true;
    return bg;
}

TKShape *rectangle(Card &card, QRect box, TColor colour)
{
    // The shape is inserted at the box's corner and then sized to the box. Pen width 0 leaves only
    // the fill; mixedCard sets a wider pen afterwards to frame its shape.
    TKShape *s = card.insertShape(box.topLeft());
    s->setRect(box);
    s->setBrushColor(colour);
    s->setPenWidth(0);
    return s;
}

// In a family every machine running the tests has, so the page and the card's drawing use
// the same font rather than each its own stand-in.
TKLabel *text(Card &card, QPoint at, const QString &caption)
{
    TKLabel *t = card.insertText(at);
    CardFont font = t->font();
    // Only the family changes; size and style stay the label's defaults unless the caller sets
    // them.
    font.name = QStringLiteral("DejaVu Sans");
    t->setFont(font);
    t->setCaption(caption);
    return t;
}

// A card with something of every kind: a gradient background, a framed shape, texts and a
// picture with detail in it.
std::unique_ptr<Card> mixedCard()
{
    auto card = std::make_unique<Card>(kCard90x50);
    // Red falls from 200 to 105 down the 192 rows, green from 220 to 136 across the 340 columns,
    // and blue stays at 255, so every part of the background has its own colour.
    QImage sky(340, 192, QImage::Format_RGB32);
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x)
            sky.setPixel(x, y, qRgb(200 - y / 2, 220 - x / 4, 255));
    background(*card, sky);
    // A rounded rectangle with a 3-unit pen, so the page has an outline whose edges must match
    // too.
    TKShape *s = rectangle(*card, QRect(200, 30, 110, 60), rgbColor(40, 120, 60));
    s->setPenWidth(3);
    s->shape = jstRoundRect;
    TKLabel *name = text(*card, QPoint(20, 20), QStringLiteral("Anna Nowak"));
    CardFont font = name->font();
    font.setSize(16);
    font.setStyle(fsBold, true);
    name->setFont(font);
    text(*card, QPoint(20, 60), QStringLiteral("tel. 22 615 40 20"));
    // Squares of 10 by 10 pixels in alternating red and yellow. A square is red when the sum of
    // its column and row index is odd, which gives sharp edges that a blurred or shifted picture
    // would fail.
    QImage chart(120, 60, QImage::Format_RGB32);
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            chart.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(180, 30, 30) : qRgb(250, 240, 40));
    TKImage *pic = card->insertPicture(Picture::fromImage(chart), QPoint(30, 110));
    pic->setRect(QRect(30, 110, 120, 60));
    return card;
}

// Writes into the test's temporary folder and returns the path. Exceptions from writeShopPdf
// propagate to the test.
QString writePdf(const TempDir &dir, const QString &name, const QList<ShopCard> &cards, ShopPdfOptions options = {})
{
    const QString file = dir.file(name);
    writeShopPdf(cards, options, file);
    return file;
}

using Cmyk = std::array<double, 4>;

QByteArray inflated(const QByteArray &data)
{
    QByteArray out;
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its own allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    // zlib's next_in is not const, but inflate only reads the input.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = uInt(data.size());
    char chunk[65536];
    int status = Z_OK;
    // Each round refills the 64 KiB output chunk. Z_STREAM_END ends the loop with success; an
    // error, or Z_BUF_ERROR when the input runs out before the end, ends it with failure.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    // Truncated data and data that is not zlib, uncompressed streams among them, give an empty
    // array rather than their raw bytes.
    return status == Z_STREAM_END ? out : QByteArray();
}

// The contents of the file's compressed streams.
QList<QByteArray> streamsOf(const QString &pdf)
{
    QFile f(pdf);
    // An unreadable file reads as empty, so the function finds no streams and returns an empty
    // list.
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QList<QByteArray> out;
    // "stream" also occurs inside "endstream" and in binary data. The jump past each "endstream"
    // and the newline test below skip those hits.
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 1)) {
        // 6 is the length of "stream". The data begins after the CRLF or LF that must follow the
        // keyword, and a hit with neither is not a stream's start.
        qsizetype begin = at + 6;
        if (bytes.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (bytes.mid(begin, 1) == "\n")
            begin += 1;
        else
            continue;
        const qsizetype end = bytes.indexOf("endstream", begin);
        // A missing "endstream" stops the scan, so a file cut short yields the streams before the
        // cut.
        if (end < 0)
            break;
        out.append(inflated(bytes.mid(begin, end - begin)));
        // Resumes after the 9 characters of "endstream", so the "stream" inside it is never taken
        // for a new stream.
        at = end + 9;
    }
    return out;
}

// The CMYK fill colours ("c m y k k") the file's streams set.
QList<Cmyk> cmykFills(const QList<QByteArray> &streams)
{
    // Four numbers and the non-stroking CMYK operator "k". For example, "0.3 0.2 0.2 0 k" gives
    // {0.3, 0.2, 0.2, 0}. Only unsigned decimals separated by single spaces match, and the Latin-1
    // decoding keeps every byte as one character.
    static const QRegularExpression fill(QStringLiteral("(?:^|\\s)([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+) k\\b"));
    QList<Cmyk> out;
    for (const QByteArray &stream : streams)
        for (const QRegularExpressionMatch &m : fill.globalMatch(QString::fromLatin1(stream)))
            out.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    return out;
}

// What a CMYK output profile makes of an sRGB colour, as Little CMS computes it.
Cmyk throughProfile(const QString &profile, QColor colour)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(profile.toLocal8Bit().constData(), "r");
    // The -1 values stay when the profile cannot be opened or the transform fails. No fill between
    // 0 and 1 is within 0.03 of them, so such a result matches nothing.
    Cmyk out{-1, -1, -1, -1};
    if (cmyk) {
        // sRGB in doubles to CMYK in doubles with the perceptual intent. The file's own conversion
        // has to agree with this for the colour checks to pass.
        if (cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_DBL, cmyk, TYPE_CMYK_DBL, INTENT_PERCEPTUAL, 0)) {
            // QColor's F components run from 0 to 1, the range Little CMS expects for RGB doubles.
            const double in[3] = {colour.redF(), colour.greenF(), colour.blueF()};
            cmsDoTransform(t, in, out.data(), 1);
            cmsDeleteTransform(t);
            // Little CMS gives CMYK doubles from 0 to 100. Dividing by 100 brings them to the 0 to
            // 1 operands of the PDF "k" operator.
            for (double &v : out)
                v /= 100;
        }
        cmsCloseProfile(cmyk);
    }
    cmsCloseProfile(srgb);
    return out;
}

bool near(const Cmyk &a, const Cmyk &b)
{
    // Every ink must be within 0.03. For example, 0.50 and 0.52 are near, 0.50 and 0.54 are not.
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 0.03)
            return false;
    return true;
}

std::string describe(const QList<Cmyk> &colours)
{
    std::string out;
    // Used only for failure messages, so a failing colour check prints every fill it searched.
    for (const Cmyk &c : colours)
        out += QStringLiteral("(%1 %2 %3 %4) ").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]).toStdString();
    return out;
}

// The text of object `n` as the file's last revision has it (an incremental update writes an
// object again further down).
QByteArray objectText(const QByteArray &bytes, int n)
{
    // The object number goes in for %1. The match must start the text or follow CR or LF, so
    // object 5 matches "5 0 obj" but not "15 0 obj".
    static const QRegularExpression head(QStringLiteral("(?:^|[\\r\\n])%1 0 obj\\b"));
    const QRegularExpression own(head.pattern().arg(n));
    qsizetype at = -1;
    // Every definition is scanned and the end of the last one kept, so an incremental update's
    // copy wins. Latin-1 maps each byte to one character, so capturedEnd is also a byte offset
    // into bytes.
    for (const QRegularExpressionMatch &m : own.globalMatch(QString::fromLatin1(bytes)))
        at = m.capturedEnd();
    if (at < 0)
        return {};
    const qsizetype end = bytes.indexOf("endobj", at);
    // Without "endobj" the rest of the file is returned.
    return bytes.mid(at, end < 0 ? -1 : end - at);
}

int referenceAfter(const QByteArray &text, const char *key)
{
    // For example, "/Root 12 0 R" with key "/Root" gives 12. With no such reference the capture is
    // empty and the result is 0, a number no PDF object uses, so objectText then returns nothing.
    const QRegularExpression ref(QStringLiteral("%1\\s+(\\d+)\\s+0\\s+R").arg(QRegularExpression::escape(QLatin1String(key))));
    return ref.match(QString::fromLatin1(text)).captured(1).toInt();
}

// A PDF date "D:YYYYMMDDHHmmSS+HH'mm'" as XMP writes it ("YYYY-MM-DDTHH:mm:SS+HH:mm").
QString xmpDateOf(const QString &pdfDate)
{
    // Every field is required, the zone included as +HH'mm' or -HH'mm'. A date ending in Z or
    // lacking its zone gives no match.
    static const QRegularExpression d(QStringLiteral("D:(\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)([+-]\\d\\d)'(\\d\\d)'"));
    const QRegularExpressionMatch m = d.match(pdfDate);
    // The offset's apostrophes become a colon, the form XMP dates use. No match gives an empty
    // string, which the caller reports as a missing date.
    return m.hasMatch() ? QStringLiteral("%1-%2-%3T%4:%5:%6%7:%8")
                              .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5),
                                   m.captured(6), m.captured(7), m.captured(8))
                        : QString();
}

// What keeps a file from being PDF/X-4 with `profile` as its output intent; empty when nothing
// does. There is no PDF/X validator in Debian, so these are the standard's main requirements
// checked one by one: Poppler (pdfinfo, pdffonts) and Ghostscript read the file, the rest is
// read from its bytes (the last revision of each object).
QStringList pdfx4Problems(const QString &pdf, const QByteArray &profile)
{
    QStringList problems;
    QFile f(pdf);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Readable by two readers, PDF 1.6 at most, not encrypted.
    const QString info = runText(QStringLiteral("pdfinfo"), {pdf});
    // Only an empty pdfinfo output ends the check early; every other problem is collected, so one
    // run lists them all.
    if (info.isEmpty())
        return {QStringLiteral("Poppler cannot read it")};
    QProcess gs;
    gs.setProcessChannelMode(QProcess::MergedChannels);
    // Ghostscript interprets every page onto the null device and stops at the first error.
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                                    QStringLiteral("-dPDFSTOPONERROR"), QStringLiteral("-sDEVICE=nullpage"), pdf});
    // A run over 60 seconds, a non-zero exit, or "rror" anywhere in the merged output (either
    // "Error" or "error") counts as an error.
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0 || gs.readAll().contains("rror"))
        problems << QStringLiteral("Ghostscript reports an error");
    // PDF/X-4 allows versions up to 1.6, so the minor digit must be 0 to 6 and end the line.
    static const QRegularExpression version(QStringLiteral("PDF version: +1\\.([0-6])\\n"));
    if (!version.match(info).hasMatch())
        problems << QStringLiteral("not PDF 1.6 or older");
    if (!info.contains(QRegularExpression(QStringLiteral("Encrypted: +no\n"))))
        problems << QStringLiteral("encrypted");
    // The trailer: an ID, the catalogue and the document information.
    const qsizetype trailerAt = bytes.lastIndexOf("trailer");
    // From the last "trailer" keyword to the first ">>" after it. This text is where /ID, /Root
    // and /Info are looked for.
    const QByteArray trailer = bytes.mid(trailerAt, bytes.indexOf(">>", trailerAt) - trailerAt);
    if (trailerAt < 0 || !trailer.contains("/ID"))
        problems << QStringLiteral("no file ID");
    // The catalogue and document information are read in their last revision, through
    // referenceAfter and objectText.
    const QByteArray catalogue = objectText(bytes, referenceAfter(trailer, "/Root"));
    const QByteArray docInfo = objectText(bytes, referenceAfter(trailer, "/Info"));
    // One output intent of the PDF/X kind, named, with the profile embedded.
    static const QRegularExpression intent(QStringLiteral("/S\\s*/GTS_PDFX\\b"));
    const QString cat = QString::fromLatin1(catalogue);
    // The catalogue must open its /OutputIntents array with a dictionary and hold exactly one "/S
    // /GTS_PDFX" intent.
    if (!cat.contains(QRegularExpression(QStringLiteral("/OutputIntents\\s*\\[\\s*<<"))) || cat.count(intent) != 1)
        problems << QStringLiteral("no single GTS_PDFX output intent");
    // The identifier must be a string with at least one non-space character after its opening
    // parenthesis.
    if (!cat.contains(QRegularExpression(QStringLiteral("/OutputConditionIdentifier\\s*\\(\\S"))))
        problems << QStringLiteral("no output condition identifier");
    const QByteArray profileObject = objectText(bytes, referenceAfter(catalogue, "/DestOutputProfile"));
    // "/N 4" is the profile stream's component count, so an RGB or grey profile fails here.
    if (!profileObject.contains("/N 4"))
        problems << QStringLiteral("the output profile is not a four-colour one");
    // Some decompressed stream must equal the given profile byte for byte, so the embedded profile
    // is the one the caller used to convert the colours.
    if (!streamsOf(pdf).contains(profile))
        problems << QStringLiteral("the output profile is not the one the colours went through");
    // Document information and XMP metadata saying the same.
    static const QRegularExpression pdfx(QStringLiteral("/GTS_PDFXVersion\\s*\\(PDF/X-4\\)"));
    if (!QString::fromLatin1(docInfo).contains(pdfx))
        problems << QStringLiteral("no GTS_PDFXVersion PDF/X-4 in the document information");
    static const QRegularExpression trapped(QStringLiteral("/Trapped\\s*/(True|False)\\b"));
    // Kept so the XMP check below can require the same value in pdf:Trapped.
    const QString trappedAs = trapped.match(QString::fromLatin1(docInfo)).captured(1);
    if (trappedAs.isEmpty())
        problems << QStringLiteral("Trapped is not True or False");
    // -meta prints the XMP packet. -rawdates prints the dates as the file stores them, which
    // xmpDateOf turns into the form XMP must carry.
    const QString meta = runText(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    const QString raw = runText(QStringLiteral("pdfinfo"), {QStringLiteral("-rawdates"), pdf});
    static const QRegularExpression created(QStringLiteral("CreationDate: +(\\S+)")), modified(QStringLiteral("ModDate: +(\\S+)"));
    static const QRegularExpression title(QStringLiteral("Title: +(.*)\\n"));
    const QString createdOn = xmpDateOf(created.match(raw).captured(1)), modifiedOn = xmpDateOf(modified.match(raw).captured(1));
    if (createdOn.isEmpty() || modifiedOn.isEmpty())
        problems << QStringLiteral("no creation or modification date with its time zone");
    const QString titled = title.match(info).captured(1).trimmed();
    // An empty value means the element only has to be present with some text; the others must
    // equal the value given.
    const QList<std::pair<QString, QString>> xmp = {
        {QStringLiteral("pdfxid:GTS_PDFXVersion"), QStringLiteral("PDF/X-4")},
        {QStringLiteral("pdf:Trapped"), trappedAs},
        {QStringLiteral("xmp:CreateDate"), createdOn},
        {QStringLiteral("xmp:ModifyDate"), modifiedOn},
        {QStringLiteral("xmpMM:VersionID"), QString()},
        {QStringLiteral("xmpMM:RenditionClass"), QString()},
        {QStringLiteral("xmpMM:DocumentID"), QString()}};
    for (const auto &[key, value] : xmp) {
        const QRegularExpression element(QStringLiteral("<%1>([^<]+)</%1>").arg(key));
        const QRegularExpressionMatch m = element.match(meta);
        // The element's text may not contain '<', so an element holding nested tags does not
        // match.
        if (!m.hasMatch() || (!value.isEmpty() && m.captured(1) != value))
            problems << QStringLiteral("XMP %1 is not '%2'").arg(key, value);
    }
    // The title pdfinfo shows is HTML-escaped before the search, since the XMP packet is XML and
    // writes &, < and > as entities.
    if (titled.isEmpty() || !meta.contains(QStringLiteral("<rdf:li xml:lang=\"x-default\">%1</rdf:li>").arg(titled.toHtmlEscaped())))
        problems << QStringLiteral("the title is missing or differs in XMP");
    // Every page trimmed, its boxes nested, every font embedded.
    static const QRegularExpression pages(QStringLiteral("Pages: +(\\d+)"));
    const int count = pages.match(info).captured(1).toInt();
    for (int page = 1; page <= count; ++page) {
        const QMap<QString, QRectF> boxes = boxesOf(pdf, page);
        const QRectF media = boxes.value(QStringLiteral("MediaBox")), bleed = boxes.value(QStringLiteral("BleedBox")),
                     trim = boxes.value(QStringLiteral("TrimBox"));
        // A missing TrimBox gives an empty rectangle and fails here, as do boxes that stick out of
        // the one around them.
        if (trim.isEmpty() || !bleed.contains(trim) || !media.contains(bleed))
            problems << QStringLiteral("page %1: the trim, bleed and media boxes do not nest").arg(page);
    }
    // The first two lines of pdffonts are its column headings and a rule, so they are dropped.
    const QStringList fonts = runText(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // The "emb" column must say yes, followed by the "sub" and "uni" columns and the object number
    // and generation at the end of the line.
    for (const QString &font : fonts)
        if (!font.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            problems << QStringLiteral("a font is not embedded: ") + font;
    // Colours for the output intent only: no RGB colour space or RGB colour operator.
    if (bytes.contains("/DeviceRGB") || bytes.contains("/CalRGB"))
        problems << QStringLiteral("an RGB colour space");
    // Three numbers and "rg" or "RG", PDF's fill and stroke RGB operators, for example "1 0 0 rg".
    static const QRegularExpression rgbOperator(QStringLiteral("(?:^|\\s)[\\d.]+ [\\d.]+ [\\d.]+ (?:rg|RG)\\b"));
    for (const QByteArray &stream : streamsOf(pdf))
        if (QString::fromLatin1(stream).contains(rgbOperator)) {
            problems << QStringLiteral("an RGB colour in a page's contents");
            // One RGB operator is enough to report; the remaining streams are not searched.
            break;
        }
    // Nothing a print shop's RIP must not run.
    for (const char *banned : {"/JavaScript", "/JS", "/PS ", "/Subtype /PS", "/TR ", "/Encrypt"})
        if (bytes.contains(banned))
            problems << QStringLiteral("holds %1").arg(QLatin1String(banned));
    // An empty list means no check found a problem.
    return problems;
}

class ShopPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test of this fixture runs at least one of these tools.
        REQUIRE_TOOLS("pdftoppm", "pdftotext", "pdfinfo", "pdfimages", "pdffonts", "zbarimg", "gs");
    }
    // A fresh folder for each test. A name written again within a test, such as "boxes.pdf" in a
    // loop, replaces the earlier file.
    TempDir dir;
};
}  // namespace

TEST_F(ShopPdf, PageBoxesAreTheTrimTheBleedAndTheMarksAroundThem)
{
    struct Case {
        QSize canvas;
        double bleed;
        bool marks;
        QSizeF trimMm;
    };
    // Two card sizes, bleeds of 0, 2, 3 and 5 mm, and marks on and off. The 0 mm case makes the
    // bleed box equal the trim.
    for (const Case &c : {Case{kCard90x50, 3, false, {90, 50}}, Case{kCard85x54, 2, false, {85, 54}},
                          Case{kCard90x50Fresh, 0, false, {90, 50}}, Case{kCard90x50, 3, true, {90, 50}},
                          Case{kCard85x54, 5, true, {85, 54}}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, bleed %3, marks %4").arg(c.canvas.width()).arg(c.canvas.height()).arg(c.bleed).arg(c.marks).toStdString());
        Card card(c.canvas);
        ShopPdfOptions o;
        o.bleedMm = c.bleed;
        o.marks = c.marks;
        const QString pdf = writePdf(dir, QStringLiteral("boxes.pdf"), {ShopCard{&card, nullptr}}, o);
        const auto boxes = boxesOf(pdf);
        const QRectF media = boxes.value(QStringLiteral("MediaBox")), bleed = boxes.value(QStringLiteral("BleedBox")),
                     trim = boxes.value(QStringLiteral("TrimBox"));
        // The trim is the card's size. For example, 90 mm is 255.118 pt, to within 0.05.
        EXPECT_NEAR(trim.width(), c.trimMm.width() * kPtPerMm, 0.05);
        EXPECT_NEAR(trim.height(), c.trimMm.height() * kPtPerMm, 0.05);
        // The bleed in points, added on every side. For example, 3 mm gives 8.504 pt, so the bleed
        // box is 17.008 pt wider than the trim.
        const double b = c.bleed * kPtPerMm;
        EXPECT_NEAR(bleed.left(), trim.left() - b, 0.05);
        EXPECT_NEAR(bleed.top(), trim.top() - b, 0.05);
        EXPECT_NEAR(bleed.width(), trim.width() + 2 * b, 0.05);
        EXPECT_NEAR(bleed.height(), trim.height() + 2 * b, 0.05);
        // The 0.01 slack covers pdfinfo printing two decimals.
        EXPECT_TRUE(media.adjusted(-0.01, -0.01, 0.01, 0.01).contains(bleed));
        EXPECT_EQ(media.topLeft(), QPointF(0, 0));
        if (!c.marks) {
            EXPECT_NEAR(media.width(), bleed.width(), 0.05);
            EXPECT_NEAR(media.height(), bleed.height(), 0.05);
        } else {
            // With marks the page gains more than 10 mm beyond the bleed.
            EXPECT_GT(media.width(), bleed.width() + 10 * kPtPerMm);
            // Centred: the slug is as wide on every side.
            EXPECT_NEAR(trim.left(), media.width() - trim.right(), 0.05);
            EXPECT_NEAR(trim.top(), media.height() - trim.bottom(), 0.05);
        }
    }
    // The figures a print shop reads for a 90 x 50 card with 3 mm.
    Card card(kCard90x50);
    // Default options, which give a 3 mm bleed without marks.
    const auto boxes = boxesOf(writePdf(dir, QStringLiteral("std.pdf"), {ShopCard{&card, nullptr}}));
    // 3 mm is 8.504 pt, so the trim starts that far from the page's corner.
    EXPECT_NEAR(boxes.value(QStringLiteral("TrimBox")).left(), 8.5, 0.05);
    EXPECT_NEAR(boxes.value(QStringLiteral("TrimBox")).width(), 255.1, 0.05);
    EXPECT_NEAR(boxes.value(QStringLiteral("TrimBox")).height(), 141.7, 0.05);
    // 96 mm, the card plus a 3 mm bleed on each side, is 272.126 pt.
    EXPECT_NEAR(boxes.value(QStringLiteral("MediaBox")).width(), 272.1, 0.05);
    // 56 mm is 158.740 pt.
    EXPECT_NEAR(boxes.value(QStringLiteral("MediaBox")).height(), 158.7, 0.05);
}

TEST_F(ShopPdf, InsideTheTrimThePageIsTheCardsOwnDrawing)
{
    for (const QSize canvas : {kCard90x50, kCard85x54}) {
        std::unique_ptr<Card> card = mixedCard();
        // The size is changed after the elements are placed, so the same elements are checked on
        // both canvases.
        card->setSize(canvas);
        const QString pdf = writePdf(dir, QStringLiteral("trim.pdf"), {ShopCard{card.get(), nullptr}});
        const QImage page = printcheck::renderPdf(pdf, 300);
        const ShopPageGeometry g = shopPageGeometry(canvas, kShopBleedDefaultMm, false);
        const double px = 300.0 / 72;
        // 300 / 72 pixels per point. The trim's width in pixels is truncated, less one, to stay
        // inside the trim. For example, 255.118 pt gives 1062.99, then 1062, then a width of 1061.
        const QRect trim(int(std::lround(g.trim.left() * px)), int(std::lround(g.trim.top() * px)),
                         int(g.trim.width() * px) - 1, int(g.trim.height() * px) - 1);
        // Card units are scaled to 300 dpi, the resolution the page was rendered at.
        const QImage own = renderCard(*card, 300.0 / 96);
        // The card's drawing is a little taller than the trim; its middle is on the trim.
        const QPoint offset(0, int(std::lround((g.trim.top() - g.card.top()) * px)));
        // A tolerance of 48 per channel, and under 0.4 % of the trim's pixels may differ.
        EXPECT_LT(differingShare(page, trim, own, offset, 48), 0.004) << canvas.width();
        // A card drawn a quarter of a millimetre off, either way, would not pass.
        for (const QPoint shift : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
            EXPECT_GT(differingShare(page, trim, own, offset + shift, 48), 0.006) << shift.x() << "," << shift.y();
    }
}

TEST_F(ShopPdf, TheBleedContinuesBackgroundsPicturesAndEdgeShapesButNoText)
{
    const double px = 300.0 / 72;
    const auto bleedStrips = [px](const ShopPageGeometry &g) {
        // Each side's strip of the bleed, a pixel in from the trim and the page's edge.
        const QRect b = QRectF(g.bleed.topLeft() * px, g.bleed.bottomRight() * px).toAlignedRect();
        const QRect t = QRectF(g.trim.topLeft() * px, g.trim.bottomRight() * px).toAlignedRect();
        // The strips are left, right, top and bottom, in that order, indexed 0 to 3 below. The top
        // and bottom strips span the bleed's whole width, corners included, and each stops two
        // pixels short of the trim.
        return QList<QRect>{QRect(QPoint(b.left() + 1, b.top() + 1), QPoint(t.left() - 2, b.bottom() - 1)),
                            QRect(QPoint(t.right() + 2, b.top() + 1), QPoint(b.right() - 1, b.bottom() - 1)),
                            QRect(QPoint(b.left() + 1, b.top() + 1), QPoint(b.right() - 1, t.top() - 2)),
                            QRect(QPoint(b.left() + 1, t.bottom() + 2), QPoint(b.right() - 1, b.bottom() - 1))};
    };
    // Without marks, so the bleed box is the page.
    const ShopPageGeometry g = shopPageGeometry(kCard90x50, kShopBleedDefaultMm, false);

    // A blue background with a green band along its left edge: blue all round, green mirrored
    // into the left bleed next to the edge.
    Card blue(kCard90x50);
    QImage sky = solid(QSize(340, 192), QColor(20, 60, 200));
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < 30; ++x)
            sky.setPixel(x, y, qRgb(20, 200, 60));
    background(blue, sky);
    QImage page = printcheck::renderPdf(writePdf(dir, QStringLiteral("blue.pdf"), {ShopCard{&blue, nullptr}}), 300);
    const QList<QRect> strips = bleedStrips(g);
    // Only every third pixel is sampled in this part.
    for (int side = 0; side < 4; ++side)
        for (int y = strips[side].top(); y <= strips[side].bottom(); y += 3)
            for (int x = strips[side].left(); x <= strips[side].right(); x += 3) {
                const QRgb c = page.pixel(x, y);
                // The band's right end in page pixels: the card's left edge plus 30 of the
                // picture's 340 columns, scaled to the card's width.
                const double bandEnd = g.card.left() * px + 30 * g.card.width() / 340.0 * px;
                // Green is expected in the whole left strip and left of the band's end in the top
                // and bottom strips. Within 3 pixels of the end either colour may appear, so only
                // the red limit applies there.
                if (side == 0 || (side >= 2 && x < bandEnd - 3)) {
                    EXPECT_GT(qGreen(c), 150) << side << " " << x << "," << y;
                } else if (x > bandEnd + 3) {
                    ASSERT_GT(qBlue(c), 150) << side << " " << x << "," << y;
                }
                // Red stays low everywhere, so no white paper or other colour shows between the
                // mirrored pixels.
                ASSERT_LT(qRed(c), 80) << side << " " << x << "," << y;
            }

    // White card, a red band touching the left edge, a black text at the left edge and a
    // picture in the middle: red in the left bleed exactly along the band, white elsewhere.
    Card white(kCard90x50);
    rectangle(white, QRect(0, 60, 100, 40), clRed);
    TKLabel *t = text(white, QPoint(0, 140), QStringLiteral("MMMMMM"));
    t->setRect(QRect(0, 140, 120, 30));
    white.insertPicture(Picture::fromImage(solid(QSize(40, 40), Qt::black)), QPoint(150, 70));
    page = printcheck::renderPdf(writePdf(dir, QStringLiteral("white.pdf"), {ShopCard{&white, nullptr}}), 300);
    const double cardToPx = g.card.width() / 340.0 * px;
    // The band's rows in page pixels, rounded inward and then narrowed by one more pixel. For
    // example, 60 card units from the top start at ceil(card top plus 60 times cardToPx) plus 1.
    const int bandTop = int(std::ceil(g.card.top() * px + 60 * cardToPx)) + 1;
    const int bandBottom = int(std::floor(g.card.top() * px + 100 * cardToPx)) - 1;
    for (int side = 0; side < 4; ++side)
        for (int y = strips[side].top(); y <= strips[side].bottom(); ++y)
            for (int x = strips[side].left(); x <= strips[side].right(); ++x) {
                const QRgb c = page.pixel(x, y);
                const bool band = side == 0 && y >= bandTop && y <= bandBottom;
                // Three rows beyond the band each way may hold the band's smoothed edge, so they
                // are not checked for white.
                const bool edge = side == 0 && (y >= bandTop - 3 && y <= bandBottom + 3);
                if (band) {
                    ASSERT_TRUE(qRed(c) > 200 && qGreen(c) < 60) << x << "," << y;
                } else if (!edge) {
                    // Every other pixel of every strip must be near white: neither the text at the
                    // left edge nor the picture may reach the bleed.
                    ASSERT_GT(qGray(c), 245) << side << " " << x << "," << y;
                }
            }
}

TEST_F(ShopPdf, CropMarksLieOnTheTrimLinesOutsideTheBleed)
{
    Card card(kCard90x50);
    background(card, solid(QSize(340, 192), QColor(20, 60, 200)));
    ShopPdfOptions o;
    o.marks = true;
    o.name = QStringLiteral("Wizytowka");
    o.date = QDate(2026, 3, 1);
    const QString pdf = writePdf(dir, QStringLiteral("marks.pdf"), {ShopCard{&card, nullptr}}, o);
    const QImage page = printcheck::renderPdf(pdf, 300);
    // Geometry with marks, matching the options the file was written with.
    const ShopPageGeometry g = shopPageGeometry(kCard90x50, kShopBleedDefaultMm, true);
    const double px = 300.0 / 72;
    const QRectF bleed(g.bleed.topLeft() * px, g.bleed.bottomRight() * px);
    const QRectF trim(g.trim.topLeft() * px, g.trim.bottomRight() * px);
    // Every dark pixel outside the bleed (apart from the slug line) is on a trim line's
    // extension, and every extension has its mark.
    const QRectF slug(trim.left() + 10, trim.bottom() + g.markOffset * px, trim.width() - 20, g.markLength * px);
    // Each dark pixel is keyed by three characters. The first two are which vertical trim line (L
    // or R) and which horizontal one (T or B) it lies on, '-' when none. The third is which half
    // of the page it lies in along that line. For example, a pixel on the left trim line above the
    // bleed gives "L-t".
    QMap<QString, int> marks;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // The bleed grown by one pixel, the slug, and light pixels (grey above 128) are
            // skipped.
            if (bleed.adjusted(-1, -1, 1, 1).contains(x, y) || slug.contains(x, y) || qGray(page.pixel(x, y)) > 128)
                continue;
            // Within 1.5 pixels of a trim line's x or y, which allows for the line's width and
            // anti-aliasing.
            const bool onX = std::abs(x - trim.left()) <= 1.5 || std::abs(x - trim.right()) <= 1.5;
            const bool onY = std::abs(y - trim.top()) <= 1.5 || std::abs(y - trim.bottom()) <= 1.5;
            ASSERT_TRUE(onX || onY) << x << "," << y;
            marks[QStringLiteral("%1%2%3").arg(onX ? (x < page.width() / 2 ? "L" : "R") : "-",
                                               onY ? (y < page.height() / 2 ? "T" : "B") : "-",
                                               onX ? (y < page.height() / 2 ? "t" : "b") : (x < page.width() / 2 ? "l" : "r"))] += 1;
        }
    // Two marks per corner: L-t, L-b, R-t, R-b, -Tl, -Tr, -Bl and -Br. A missing, doubled or
    // misplaced mark changes the count or fails the assert above.
    EXPECT_EQ(marks.size(), 8) << QStringList(marks.keys()).join(' ').toStdString();
    // The slug must carry the job's name and the date in year-month-day form.
    const QString words = pageText(pdf, 1);
    EXPECT_TRUE(words.contains(QStringLiteral("Wizytowka"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("2026-03-01"))) << words.toStdString();
}

TEST_F(ShopPdf, FontsAreEmbeddedAndPicturesKeepTheirPixels)
{
    Card card(kCard90x50);
    // Every Polish letter outside ASCII, small and capital.
    const QStringList lines = {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("ĄĆĘŁŃÓŚŹŻ"), QStringLiteral("Anna Nowak")};
    // One label per line, 25 units apart, in the family both the page and the test machines have.
    for (int i = 0; i < lines.size(); ++i)
        text(card, QPoint(20, 20 + 25 * i), lines[i]);
    // 1417 pixels over 60 mm: 600 dpi. A 100-pixel picture over 53 mm: 48 dpi.
    QImage photo(1417, 787, QImage::Format_RGB32);
    // Each channel repeats every 256 pixels; (x ^ y) % 256 keeps that too, since adding 256 to
    // both coordinates leaves their low 8 bits unchanged.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    TKImage *fine = card.insertPicture(Picture::fromImage(photo), QPoint(0, 0));
    fine->setRect(QRect(100, 60, 227, 126));
    fine->stretch = true;
    fine->name = QStringLiteral("Fine");
    // 100 pixels stretched over 200 card units, the picture a warning has to name.
    TKImage *coarse = card.insertPicture(Picture::fromImage(solid(QSize(100, 50), Qt::red)), QPoint(0, 0));
    coarse->setRect(QRect(0, 90, 200, 100));
    coarse->stretch = true;
    coarse->name = QStringLiteral("Coarse");

    // The fine picture draws no warning, so only the coarse one is listed.
    const QStringList warnings = shopWarnings({ShopCard{&card, nullptr}});
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    // The spaces around 48 keep a figure such as 480 from matching.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Coarse")) && warnings[0].contains(QStringLiteral(" 48 ")));

    for (const bool cmyk : {false, true}) {
        SCOPED_TRACE(cmyk ? "CMYK" : "RGB");
        ShopPdfOptions o;
        o.cmyk = cmyk;
        const QString pdf = writePdf(dir, QStringLiteral("fonts.pdf"), {ShopCard{&card, nullptr}}, o);
        // The two heading lines of pdffonts are dropped.
        const QStringList fonts = runText(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString &font : fonts)
            EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
                << font.toStdString();
        const QString copied = pageText(pdf, 1);
        for (const QString &line : lines)
            EXPECT_TRUE(copied.contains(line)) << line.toStdString() << " in " << copied.toStdString();
        // The two heading lines of pdfimages -list are dropped; each remaining line is one
        // picture.
        const QStringList images = runText(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        int photoAt = -1;
        for (int i = 0; i < images.size(); ++i) {
            // page num type width height color comp bpc enc ...
            const QStringList f = images[i].simplified().split(' ');
            // At least nine columns, so f[8], the encoding, exists.
            ASSERT_GT(f.size(), 8);
            // The photo is the only picture of 1417 by 787 pixels.
            if (f[3] == QLatin1String("1417") && f[4] == QLatin1String("787"))
                photoAt = i;
            EXPECT_EQ(f[5], cmyk ? QLatin1String("cmyk") : QLatin1String("rgb")) << images[i].toStdString();
            // Deflated, never JPEG: the pixels come back as they were.
            EXPECT_EQ(f[8], QLatin1String("image")) << images[i].toStdString();
        }
        ASSERT_GE(photoAt, 0) << images.join('\n').toStdString();
        const QString base = dir.file(cmyk ? QStringLiteral("cmyk-image") : QStringLiteral("rgb-image"));
        // pdfimages -png writes base-000.png, base-001.png and so on, in the order of its listing,
        // so the photo's index names its file.
        runText(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, base});
        // The index is padded with zeros to three digits. For example, index 2 reads base-002.png.
        const QImage kept(base + QStringLiteral("-%1.png").arg(photoAt, 3, 10, QLatin1Char('0')));
        ASSERT_EQ(kept.size(), photo.size());
        int differing = 0, periodBroken = 0;
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                differing += kept.pixel(x, y) != photo.pixel(x, y);
                // The pattern repeats every 256 pixels both ways: a converted picture keeps
                // that exactly, a recompressed one does not.
                if (x + 256 < photo.width() && y + 256 < photo.height())
                    periodBroken += kept.pixel(x, y) != kept.pixel(x + 256, y + 256);
            }
        // Only the RGB file keeps the photo's values exactly; CMYK conversion changes them, so
        // there only the period is checked.
        if (!cmyk) {
            EXPECT_EQ(differing, 0);
        }
        EXPECT_EQ(periodBroken, 0);
    }
}

TEST_F(ShopPdf, CmykKeepsTheBoxesAndLooksLikeTheRgbFile)
{
    std::unique_ptr<Card> card = mixedCard();
    ShopPdfOptions o;
    o.marks = true;
    const QString rgb = writePdf(dir, QStringLiteral("rgb.pdf"), {ShopCard{card.get(), nullptr}}, o);
    // An empty profile means the default profile; ps_cmyk.icc is a chosen one.
    const QStringList profiles = {QString(), kGsProfiles + "ps_cmyk.icc"};
    // 100 dpi keeps the comparison of the whole page short.
    const QImage rgbPage = printcheck::renderPdf(rgb, 100);
    for (const QString &profile : profiles) {
        SCOPED_TRACE(profile.toStdString());
        o.cmyk = true;
        o.profile = profile;
        const QString cmyk = writePdf(dir, QStringLiteral("cmyk.pdf"), {ShopCard{card.get(), nullptr}}, o);
        // Converting the colours may not change a page box.
        EXPECT_EQ(boxesOf(cmyk), boxesOf(rgb));
        // A reader that knows no profile reads CMYK about as Ghostscript's default profile
        // writes it; what another profile makes of the colours is checked by its numbers.
        if (!profile.isEmpty())
            continue;
        const QImage cmykPage = printcheck::renderPdf(cmyk, 100);
        ASSERT_EQ(cmykPage.size(), rgbPage.size());
        // A tolerance of 60 per channel over the whole page, with under 1 % of pixels differing.
        EXPECT_LT(differingShare(cmykPage, cmykPage.rect(), rgbPage, QPoint(0, 0), 60), 0.01);
    }
}

TEST_F(ShopPdf, CmykColoursAreTheChosenProfiles)
{
    const QString defaultCmyk = kGsProfiles + "default_cmyk.icc", psCmyk = kGsProfiles + "ps_cmyk.icc";
    if (!QFile::exists(defaultCmyk) || !QFile::exists(psCmyk))
        FAIL() << "Ghostscript's CMYK profiles are not installed (libgs10-common)";
    Card card(kCard90x50);
    const QColor grey(178, 178, 178), red(255, 0, 0);
    // Filled rectangles, so their fills appear as "k" operators in the page's content.
    rectangle(card, QRect(20, 60, 80, 60), rgbColor(grey.red(), grey.green(), grey.blue()));
    rectangle(card, QRect(120, 60, 80, 60), rgbColor(red.red(), red.green(), red.blue()));
    // The two profiles part widely on both colours: a grey of three equal inks against one
    // with less cyan, and a red with or without cyan in it.
    ASSERT_FALSE(near(throughProfile(defaultCmyk, grey), throughProfile(psCmyk, grey)));
    ASSERT_FALSE(near(throughProfile(defaultCmyk, red), throughProfile(psCmyk, red)));
    struct Case {
        QString chosen;
        QString expected;
    };
    // No profile must behave like the default profile; a chosen profile must be the one used.
    for (const Case &c : {Case{QString(), defaultCmyk}, Case{defaultCmyk, defaultCmyk}, Case{psCmyk, psCmyk}}) {
        SCOPED_TRACE(c.chosen.toStdString());
        ShopPdfOptions o;
        o.cmyk = true;
        o.profile = c.chosen;
        const QString pdf = writePdf(dir, QStringLiteral("cmyk.pdf"), {ShopCard{&card, nullptr}}, o);
        const QList<QByteArray> streams = streamsOf(pdf);
        const QList<Cmyk> fills = cmykFills(streams);
        for (const QColor &colour : {grey, red}) {
            const Cmyk expected = throughProfile(c.expected, colour);
            // Some fill in the file must be within 0.03 of what Little CMS makes of each colour
            // through the expected profile.
            EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const Cmyk &f) { return near(f, expected); }))
                << colour.name().toStdString() << " should be " << describe({expected}) << "among " << describe(fills);
        }
        // The profile the colours went through, the default one too, is the output intent of a
        // PDF/X-4 file, whole.
        QFile used(c.expected);
        ASSERT_TRUE(used.open(QIODevice::ReadOnly));
        const QByteArray profile = used.readAll();
        // The whole profile file must be embedded, byte for byte.
        EXPECT_TRUE(streams.contains(profile));
        // An empty list means every check in pdfx4Problems passed.
        EXPECT_EQ(pdfx4Problems(pdf, profile), QStringList());
    }
}

// The checks of the standard find what an RGB file lacks, and a CMYK file of two-sided merged
// cards with texts in many scripts, marks and a picture meets them all.
TEST_F(ShopPdf, TheCmykFileIsPdfX4)
{
    // The default Ghostscript CMYK profile, the one a CMYK file without a chosen profile must
    // embed.
    QFile gsDefault(kGsProfiles + "default_cmyk.icc");
    ASSERT_TRUE(gsDefault.open(QIODevice::ReadOnly));
    const QByteArray profile = gsDefault.readAll();
    std::unique_ptr<Card> front = mixedCard();
    Card back(kCard90x50);
    text(back, QPoint(20, 20), QStringLiteral("Łódź · Ελληνικά · Кириллица"));
    ShopPdfOptions o;
    o.marks = true;
    o.name = QStringLiteral("Wizytówka Jana");
    // Front and back of one card, so the file has two pages.
    const QString rgb = writePdf(dir, QStringLiteral("rgb.pdf"), {ShopCard{front.get(), &back}}, o);
    const QStringList rgbProblems = pdfx4Problems(rgb, profile);
    for (const char *expected : {"no single GTS_PDFX output intent", "no GTS_PDFXVersion PDF/X-4 in the document information",
                                 "an RGB colour space"})
        EXPECT_TRUE(rgbProblems.contains(QLatin1String(expected))) << expected << " in " << rgbProblems.join('\n').toStdString();

    o.cmyk = true;
    const QString cmyk = writePdf(dir, QStringLiteral("cmyk.pdf"), {ShopCard{front.get(), &back}}, o);
    // Must meet every check, front and back, with a title holding a non-ASCII letter.
    EXPECT_EQ(pdfx4Problems(cmyk, profile), QStringList());
    // pdfinfo shows the name given in the options as the title.
    EXPECT_TRUE(runText(QStringLiteral("pdfinfo"), {cmyk}).contains(QRegularExpression(QStringLiteral("Title: +Wizytówka Jana\n"))));
    EXPECT_EQ(pageCount(cmyk), 2);
    // Without a name the file's own name is the title.
    o.name.clear();
    // Without a name, the title comes from the file's name without ".pdf", here "karta".
    const QString unnamed = writePdf(dir, QStringLiteral("karta.pdf"), {ShopCard{front.get(), nullptr}}, o);
    EXPECT_EQ(pdfx4Problems(unnamed, profile), QStringList());
    EXPECT_TRUE(runText(QStringLiteral("pdfinfo"), {unnamed}).contains(QRegularExpression(QStringLiteral("Title: +karta\n"))));
}

// Where a mirrored picture meets the card's own drawing at the trim line, the page is the
// picture's colour: no lighter line of paper between them, at a printer's and a screen's
// resolution.
TEST_F(ShopPdf, TheMirroredBleedMeetsTheCardWithoutASeam)
{
    Card card(kCard90x50);
    const QColor colour(20, 60, 200);
    background(card, solid(QSize(340, 192), colour));
    const ShopPageGeometry g = shopPageGeometry(kCard90x50, kShopBleedDefaultMm, false);
    const QString pdf = writePdf(dir, QStringLiteral("seam.pdf"), {ShopCard{&card, nullptr}});
    // The seam must be absent at 72, 150 and 300 dpi.
    for (const int dpi : {72, 150, 300}) {
        SCOPED_TRACE(dpi);
        const QImage page = printcheck::renderPdf(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        const double px = dpi / 72.0;
        // The trim in pixels at this resolution, rounded to whole pixels.
        const QRect trim = QRectF(g.trim.topLeft() * px, g.trim.bottomRight() * px).toRect();
        int seams = 0;
        // Across each trim line, three pixels either side, along the middle of the edge.
        for (int y = trim.top() + trim.height() / 4; y < trim.bottom() - trim.height() / 4; ++y)
            for (const int x0 : {trim.left(), trim.right()})
                for (int x = x0 - 3; x <= x0 + 3; ++x)
                    seams += channelDistance(page.pixel(x, y), colour.rgb()) > 6;
        // The same check across the top and bottom trim lines, along the middle half of each.
        for (int x = trim.left() + trim.width() / 4; x < trim.right() - trim.width() / 4; ++x)
            for (const int y0 : {trim.top(), trim.bottom()})
                for (int y = y0 - 3; y <= y0 + 3; ++y)
                    seams += channelDistance(page.pixel(x, y), colour.rgb()) > 6;
        // Any pixel more than 6 away in a channel from the background's colour counts as a seam.
        EXPECT_EQ(seams, 0);
    }
}

TEST_F(ShopPdf, BadOptionsWriteNothingAndSayWhy)
{
    Card card(kCard90x50);
    QFile srgb(kGsProfiles + "srgb.icc");
    // A copy of Ghostscript's sRGB profile, empty when it cannot be read. The existence assert
    // below makes a missing source fail the test.
    dir.write("rgb.icc", srgb.open(QIODevice::ReadOnly) ? srgb.readAll() : QByteArray());
    QByteArray monitor(128, '\0');
    // The ICC header's device class sits at offset 12, its colour space at 16 and the 'acsp'
    // signature at 36. This header describes an RGB display profile.
    monitor.replace(12, 4, "mntr").replace(16, 4, "RGB ").replace(36, 4, "acsp");
    monitor[2] = 1;
    dir.write("monitor.icc", monitor);
    dir.write("text.icc", "not a profile");
    // The header of a 5000-byte CMYK printer profile, and nothing after it.
    QByteArray cut(128, '\0');
    cut.replace(12, 4, "prtr").replace(16, 4, "CMYK").replace(36, 4, "acsp");
    // The size field in the header's first four bytes, big-endian, claims 5000 bytes while only
    // 128 are written.
    cut[2] = 0x13;
    cut[3] = char(0x88);
    dir.write("cut.icc", cut);
    // The same header over 5000 bytes of noise: the profile's tables cannot be read.
    QByteArray noise = cut;
    // A linear congruential generator whose top byte fills the file with the same noise on every
    // run until it reaches 5000 bytes.
    for (quint32 x = 1; noise.size() < 5000;)
        noise.append(char((x = x * 1103515245u + 12345u) >> 24));
    dir.write("noise.icc", noise);
    // An existing file at the target must stay untouched whenever writing fails.
    dir.write("old.pdf", "the file that was there");
    struct Case {
        double bleed;
        QString profile;
        QString target;
        QString says;
    };
    // A bleed above the allowed range, a negative one, NaN, five unusable profiles and a folder
    // that does not exist. The text each error must contain is given with it.
    for (const Case &c : {Case{5.5, {}, "old.pdf", "5.5"}, Case{-1, {}, "old.pdf", "-1"},
                          Case{std::nan(""), {}, "old.pdf", "nan"},
                          Case{3, dir.file("monitor.icc"), "old.pdf", "mntr"},
                          Case{3, dir.file("text.icc"), "old.pdf", "no ICC profile header"},
                          Case{3, dir.file("cut.icc"), "old.pdf", "128 of the 5000 bytes"},
                          Case{3, dir.file("noise.icc"), "old.pdf", "cannot be read"},
                          Case{3, dir.file("missing.icc"), "old.pdf", "missing.icc"},
                          Case{3, {}, "no/such/folder/x.pdf", uiText(UiText::FileNotFound)}}) {
        // An empty expected text would be contained in any message and prove nothing.
        ASSERT_FALSE(c.says.isEmpty());
        SCOPED_TRACE(c.says.toStdString());
        ShopPdfOptions o;
        o.bleedMm = c.bleed;
        // CMYK is switched on only in the cases that give a profile.
        o.cmyk = !c.profile.isEmpty();
        o.profile = c.profile;
        try {
            writeShopPdf({ShopCard{&card, nullptr}}, o, dir.file(c.target));
            // Reached only if writeShopPdf returns instead of throwing IoError.
            ADD_FAILURE() << "written";
        } catch (const IoError &e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
        }
        EXPECT_EQ(dir.read("old.pdf"), "the file that was there");
        // No file may appear in the missing folder.
        EXPECT_FALSE(QFile::exists(dir.file("no/such/folder/x.pdf")));
    }
    // Empty data has no header at all.
    EXPECT_EQ(iccOutputProfileProblem(QByteArray()), QStringLiteral("no ICC profile header"));
    ASSERT_TRUE(QFile::exists(kGsProfiles + "srgb.icc"));
    // The sRGB profile is refused as an output profile, and the message names its device class.
    EXPECT_TRUE(iccOutputProfileProblem(dir.read("rgb.icc")).contains(QLatin1String("mntr")));
}

TEST_F(ShopPdf, TwoSidedCardsAndMergesGiveEverySideItsPage)
{
    Card front(kCard90x50), back(kCard90x50);
    TKLabel *name = text(front, QPoint(20, 20), QStringLiteral("Nazwisko"));
    name->highlightDepth = 1;
    name->showHint = true;
    TKLabel *title = text(back, QPoint(20, 20), QStringLiteral("Stanowisko"));
    title->highlightDepth = 2;
    title->showHint = true;
    QrSettings vcard;
    vcard.content = QrContent::VCard;
    insertQrCode(front, QPoint(220, 40), 110, vcard, QByteArray());
    MergeEntries entries;
    // 23 entries, each with a name and a role.
    for (int i = 0; i < 23; ++i)
        entries.persons.push_back({QStringLiteral("Osoba%1").arg(i), QStringLiteral("Rola%1").arg(i)});

    ShopJob one(front, &back);
    // A two-sided card without merge entries gives one page per side.
    EXPECT_EQ(one.pageCount(), 2);
    ShopJob merged(front, &back, entries);
    // 23 entries times two sides.
    ASSERT_EQ(merged.pageCount(), 46);
    ShopJob frontsOnly(front, nullptr, entries);
    // Without a back, one page per entry.
    EXPECT_EQ(frontsOnly.pageCount(), 23);

    const QString pdf = writePdf(dir, QStringLiteral("merged.pdf"), merged.cards());
    ASSERT_EQ(pageCount(pdf), 46);
    // The first, middle and last entries. Entry i's front is page 2i + 1 and its back page 2i + 2;
    // for example, i = 11 gives pages 23 and 24.
    for (int i : {0, 11, 22}) {
        // The newline after the name keeps "Osoba1" from matching inside "Osoba11".
        EXPECT_TRUE(pageText(pdf, 2 * i + 1).contains(QStringLiteral("Osoba%1\n").arg(i))) << i;
        EXPECT_TRUE(pageText(pdf, 2 * i + 2).contains(QStringLiteral("Rola%1\n").arg(i))) << i;
        // Every back page has the same boxes as the first page.
        EXPECT_EQ(boxesOf(pdf, 2 * i + 2), boxesOf(pdf, 1));
    }
    // Each front's code is its own contact's vCard.
    {
        for (int i : {0, 22}) {
            const QString page = QString::number(2 * i + 1), png = dir.file(QStringLiteral("code%1").arg(i));
            // With -singlefile, pdftoppm writes the single page to the given name plus ".png".
            runText(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), page,
                                                 QStringLiteral("-l"), page, QStringLiteral("-singlefile"),
                                                 QStringLiteral("-png"), pdf, png});
            // The decoded code must hold the entry's own name in a vCard FN line, ending in CRLF.
            EXPECT_TRUE(runText(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + QStringLiteral(".png")})
                            .contains(QStringLiteral("FN:Osoba%1\r\n").arg(i)))
                << i;
        }
    }
    // The card given is never touched.
    EXPECT_EQ(name->caption(), QStringLiteral("Nazwisko"));
}

TEST(ShopPdfBoxes, DamagedFilesAreRefusedWhole)
{
    // One page as Qt's writer makes it.
    QByteArray good;
    {
        // The painter and writer close at the end of this block, so the buffer holds a finished
        // file only after it.
        QBuffer buffer(&good);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        // The text holds characters that are PDF delimiters.
        p.drawText(QPointF(100, 100), QStringLiteral("(tekst) <<"));
    }
    // Media, bleed and trim, each nested in the one before.
    const PdfPageBoxes boxes{QRectF(0, 0, 100, 100), QRectF(1, 1, 98, 98), QRectF(2, 2, 96, 96)};
    // A file the update was made for takes it, once.
    const QByteArray updated = setPdfPageBoxes(good, {boxes});
    // The update is appended after the original bytes, so the original file is a prefix of the
    // result.
    EXPECT_TRUE(updated.startsWith(good));
    // Empty data, a header alone, half a file, an already updated file, a broken startxref
    // keyword, and broken /Kids and /Pages keys.
    QList<QByteArray> bad = {QByteArray(), "%PDF-1.4\n", good.left(good.size() / 2), updated,
                             QByteArray(good).replace("startxref", "startxrex"),
                             QByteArray(good).replace("/Kids", "/Kidz"), QByteArray(good).replace("/Pages ", "/Pagez ")};
    // Cut anywhere in the cross-reference table or the trailer, or with the table's offsets
    // sent outside the file.
    const qsizetype table = good.lastIndexOf("\nxref\n"), tail = good.lastIndexOf("startxref");
    // A cut every 5 bytes, from the start of the last cross-reference table to 10 bytes past
    // "startxref".
    for (qsizetype cut = table; cut < tail + 10; cut += 5)
        bad << good.left(cut);
    // An entry marker that is neither n nor f, and offsets of 99999 that point outside the file.
    bad << QByteArray(good).replace(" 00000 n", " 00000 x") << QByteArray(good).replace("\n00000", "\n99999");
    for (const QByteArray &bytes : bad)
        EXPECT_THROW(setPdfPageBoxes(bytes, {boxes}), IoError) << bytes.right(40).toStdString();
    // Two sets of boxes for a one-page file must be refused.
    EXPECT_THROW(setPdfPageBoxes(good, {boxes, boxes}), IoError);
}

// tessaly-batch shop, as a script runs it.
TEST_F(ShopPdf, BatchCommandWritesTheFileAndRefusesBadInput)
{
    Card card(kCard90x50);
    TKLabel *name = text(card, QPoint(20, 20), QStringLiteral("Nazwisko"));
    name->highlightDepth = 1;
    name->showHint = true;
    name->parentShowHint = false;  // as "Dane z tabeli" sets it, so the template keeps it
    TKImage *coarse = card.insertPicture(Picture::fromImage(solid(QSize(50, 30), Qt::red)), QPoint(0, 0));
    coarse->setRect(QRect(200, 100, 100, 60));
    coarse->stretch = true;
    // The template the batch command reads.
    dir.write("card.wzz", saveCardToBytes(card));
    std::vector<ContactTexts> people;
    for (int i = 0; i < 23; ++i)
        people.push_back({QStringLiteral("Osoba%1").arg(i)});
    // One person per row, 23 in all.
    dir.write("people.csv", writeCsv(people, ContactKind::Person));

    // "2,5" with a decimal comma means 2.5 mm, so the bleed box is 5 mm wider than the trim.
    BatchRun run = runBatch(QStringLiteral("shop"), {dir.file("card.wzz"), dir.file("one.pdf"), QStringLiteral("--bleed"),
                                                     QStringLiteral("2,5"), QStringLiteral("--marks")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("KImage"))) << run.err.toStdString();  // the coarse picture
    const auto boxes = boxesOf(dir.file("one.pdf"));
    EXPECT_NEAR(boxes.value(QStringLiteral("BleedBox")).width() - boxes.value(QStringLiteral("TrimBox")).width(),
                5 * kPtPerMm, 0.05);
    EXPECT_TRUE(pageText(dir.file("one.pdf"), 1).contains(QLatin1String("card")));  // the slug names the template

    // Merged from the CSV, converted to CMYK without a chosen profile.
    run = runBatch(QStringLiteral("shop"), {dir.file("card.wzz"), dir.file("merged.pdf"), QStringLiteral("--merge"),
                                            QStringLiteral("cards"), QStringLiteral("--contacts"), dir.file("people.csv"),
                                            QStringLiteral("--cmyk")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // One front per contact and no backs, so 23 pages.
    ASSERT_EQ(pageCount(dir.file("merged.pdf")), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE(pageText(dir.file("merged.pdf"), i + 1).contains(QStringLiteral("Osoba%1\n").arg(i))) << i;

    // 128 bytes of 'x' have no valid ICC header.
    dir.write("monitor.icc", QByteArray(128, 'x'));
    struct Case {
        QStringList args;
        int code;
        const char *says;
    };
    // Each bad argument must exit with code 2, name the problem, and leave no output file.
    for (const Case &c : {Case{{QStringLiteral("--bleed"), QStringLiteral("6")}, 2, "6 mm"},
                          Case{{QStringLiteral("--bleed"), QStringLiteral("trzy")}, 2, "--bleed"},
                          Case{{QStringLiteral("--cmyk"), dir.file("monitor.icc")}, 2, "monitor.icc"},
                          Case{{QStringLiteral("--merge"), QStringLiteral("sheets"), QStringLiteral("--contacts"),
                                dir.file("people.csv")}, 2, "--merge cards"},
                          Case{{QStringLiteral("--dpi"), QStringLiteral("300")}, 2, "unknown option"}}) {
        // The bad arguments follow the template and output path.
        run = runBatch(QStringLiteral("shop"), QStringList{dir.file("card.wzz"), dir.file("bad.pdf")} + c.args);
        EXPECT_EQ(run.code, c.code) << c.says;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.file("bad.pdf"))) << c.says;
    }
    // An output folder that does not exist gives exit code 1, not the code 2 of bad arguments.
    run = runBatch(QStringLiteral("shop"), {dir.file("card.wzz"), dir.file("no/folder/x.pdf")});
    EXPECT_EQ(run.code, 1);
    run = runBatch(QStringLiteral("help"), {});
    // The help text must give the shop command's usage with all its options.
    EXPECT_TRUE(run.err.contains(QLatin1String("shop TEMPLATE.wzz OUT.pdf [--bleed MM] [--marks] [--cmyk [PROFILE.icc]]")));
}
