// Every PDF of sheets and print-shop cards asks viewers to print at 100 %, read back from the
// file's bytes as a viewer finds the catalogue.
#include "PrintCheck.h"
#include "designer/model/Card.h"
#include "designer/model/Elements.h"
#include "platform/core/FileIo.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PdfExport.h"
#include "printing/output/ShopPdf.h"
#include "printing/page/PageComposer.h"
#include "printing/page/Paper.h"
#include "support/TempDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cctype>

using namespace tessaly;

namespace {
// The catalogue the file's last trailer (or cross-reference stream) names, in its last version.
QByteArray catalogueOf(const QByteArray &pdf)
{
    // Every /Root reference is matched and the last one kept, because an incrementally updated
    // file appends a newer trailer after the older one; for "/Root 12 0 R" the capture is "12".
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    QString last;
    for (auto it = root.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
        last = it.next().captured(1);
    // A file with no /Root gives an empty catalogue, so both regex checks below fail for it
    // instead of crashing.
    if (last.isEmpty())
        return {};
    const QByteArray head = last.toLatin1() + " 0 obj";
    qsizetype at = -1;
    // The header "12 0 obj" also occurs inside "112 0 obj", so a hit preceded by a digit is
    // skipped; the last clean hit wins, which is the latest version of that object.
    for (qsizetype from = pdf.indexOf(head); from >= 0; from = pdf.indexOf(head, from + 1))
        if (from == 0 || !std::isdigit(static_cast<unsigned char>(pdf[from - 1])))
            at = from;
    // The catalogue runs from its header to the next "endobj"; a missing header or end yields an
    // empty array.
    const qsizetype end = at < 0 ? -1 : pdf.indexOf("endobj", at);
    return end < 0 ? QByteArray() : pdf.mid(at, end - at);
}
}  // namespace

TEST(PrintScaling, EverySheetAndPrintShopPdfAsksViewersToPrintAtActualSize)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are needed";
    TempDir dir;
    Card card(kCard90x50);
    card.insertText(QPoint(20, 20))->setCaption(QStringLiteral("Nazwisko"));
    SheetLayout layout;
    layout.columns = 2;
    layout.rows = 2;
    layout.cardWidth = 352;
    layout.cardHeight = 224;
    layout.paper = QStringLiteral("A4");
    layout.orientation = QStringLiteral("1");
    Paper paper;
    applyLayoutPaper(paper, layout);
    // The preview's "PDF" and the batch sheet command write through writePdf.
    writePdf({composePage(card, layout, true, paper)}, paper, dir.file("sheet.pdf"));
    ShopPdfOptions rgb;
    writeShopPdf({ShopCard{&card, nullptr}}, rgb, dir.file("shop.pdf"));
    ShopPdfOptions cmyk;
    cmyk.cmyk = true;
    writeShopPdf({ShopCard{&card, nullptr}}, cmyk, dir.file("cmyk.pdf"));

    static const QRegularExpression catalogueType(QStringLiteral("/Type\\s*/Catalog\\b"));
    // [^>]* stops at the first '>', so only a /PrintScaling inside the /ViewerPreferences
    // dictionary counts, not one elsewhere in the catalogue.
    static const QRegularExpression noScaling(QStringLiteral("/ViewerPreferences\\s*<<[^>]*/PrintScaling\\s*/None\\b"));
    for (const char *name : {"sheet.pdf", "shop.pdf", "cmyk.pdf"}) {
        SCOPED_TRACE(name);
        const QString file = dir.file(QLatin1String(name));
        // Latin-1 maps each byte to one character, so binary bytes survive the conversion for the
        // regex search.
        const QString catalogue = QString::fromLatin1(catalogueOf(readWholeFile(file)));
        EXPECT_TRUE(catalogueType.match(catalogue).hasMatch()) << catalogue.toStdString();
        EXPECT_TRUE(noScaling.match(catalogue).hasMatch()) << catalogue.toStdString();
        // Still one readable file with its page.
        static const QRegularExpression onePage(QStringLiteral("Pages:\\s+1\\n"));
        // pdfinfo must still parse the file and report exactly one page.
        EXPECT_TRUE(onePage.match(QString::fromLatin1(printcheck::run(QStringLiteral("pdfinfo"), {file}))).hasMatch());
    }
}
