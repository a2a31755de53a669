/*
 * Drives the preview window's save, load and export buttons through scripted file dialogs and
 * checks what lands on disk. Saved .ppv jobs must load back and save byte for byte, and refused
 * files must leave the preview alone. TIFF, BMP, JPG and PDF exports are read back with FreeImage,
 * QImage and poppler-utils for size, resolution, colours and text. The fixture composes one page
 * from a card holding a red box and a name, queuing each dialog's answer before the click.
 * Standalone tests check row seams in dark exported sheets, the TIFF encoder against FreeImage,
 * and a stored page read by libemf2svg.
 */
#include "LayoutBlock.h"
#include "designer/model/CardDocument.h"
#include "designer/model/Colors.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PageExport.h"
#include "printing/output/TiffWriter.h"
#include "printing/page/PageComposer.h"
#include "printing/page/PrintJobFile.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"

#include <FreeImage.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QtEndian>
#include <gtest/gtest.h>

#ifdef TESSALY_HAVE_EMF2SVG
#include <emf2svg.h>
#endif

using namespace tessaly;
using printfixture::layoutBlock;

namespace {
// Returns the program's standard output, or an empty string when it fails to start or runs past 60
// seconds. A nonzero exit still returns whatever was printed.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct SavedPicture {
    int width = 0, height = 0, dotsPerMetre = 0;
};

// FreeImage_GetFileType guesses the format from the file's contents, so this reads TIFF and BMP
// alike. A file it cannot load gives all zeros, and the two resolutions must agree.
SavedPicture readWithFreeImage(const QString &path)
{
    const QByteArray name = path.toLocal8Bit();
    FIBITMAP *dib = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
    if (!dib)
        return {};
    const SavedPicture p{int(FreeImage_GetWidth(dib)), int(FreeImage_GetHeight(dib)), int(FreeImage_GetDotsPerMeterX(dib))};
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(dib), FreeImage_GetDotsPerMeterX(dib));
    FreeImage_Unload(dib);
    return p;
}

// True when each colour channel is within `tolerance` of b; alpha is ignored.
bool near(QRgb a, QColor b, int tolerance = 8)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// The preview with a sheet setup whose layout files hold an A4 landscape and an A4 portrait
// stock for each card format, and a card whose top-left corner is a red box.
class PrintOutputTest : public ::testing::Test {
protected:
    PrintOutputTest()
    {
        // Both card formats get the same two stocks, so row 0 is landscape and row 1 portrait
        // whichever canvas is composed.
        const QByteArray stocks = layoutBlock("Landscape", 9000, 5080, 3, 3, 1000, 1000, "A4", "1")
            + layoutBlock("Portrait", 9000, 5080, 5, 2, 2150, 1500, "A4", "0") + "end\r\n";
        dir.write("ust90x50.opt", stocks);
        dir.write("ust85x54.opt", stocks);
        form.setSources(&document, &setup);
        form.setPrinterCheckForTesting([] { return false; });
    }
    ~PrintOutputTest() override
    {
        setup.close();
        form.close();
    }
    void useCard(QSize canvas)
    {
        // Each compose replaces the card, so a test that composes twice starts again from the same
        // red box and name.
        document.replace(std::make_unique<Card>(canvas));
        TKShape *box = document.card().insertShape(QPoint(0, 0));
        box->setRect(QRect(0, 0, 100, 50));
        box->setBrushColor(clRed);
        box->setPenWidth(0);
        TKLabel *name = document.card().insertText(QPoint(30, 120));
        name->setCaption(QStringLiteral("Jan Kowalski"));
    }
    void compose(int layoutRow, QSize canvas = kCard90x50)
    {
        useCard(canvas);
        // The setup is shown for this canvas width before a row is picked, and closed again before
        // the pages are composed, in the same order as the fixture in PrintFixture.h.
        setup.showForCanvasWidth(canvas.width());
        setup.findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(layoutRow);
        setup.close();
        form.CreatePages();
        // A failed ASSERT returns only from compose, so the calling test goes on running, although
        // the recorded failure still fails it.
        ASSERT_EQ(preview()->pageCount(), 1);
    }
    // Unlike the fixture in PrintFixture.h, this lookup does not check for null.
    template <typename T> T *child(const char *name) { return form.findChild<T *>(QLatin1String(name)); }
    void click(const char *button, const QString &answer)
    {
        // The answer is queued before the click because the button opens the scripted file dialog
        // at once and takes the next queued answer. The tests use an empty answer for a cancelled
        // dialog.
        dialogs->fileAnswers.enqueue(answer);
        child<QPushButton>(button)->click();
    }
    void exportAs(const QString &formatText, const QString &file)
    {
        // setCurrentText on a combo box leaves the selection unchanged when no entry matches,
        // which the "PNG?" case relies on.
        child<QComboBox>("sComboBox1")->setCurrentText(formatText);
        click("sButton1", file);
    }
    TPrintPreview *preview() { return form.printPreview(); }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }

    TempDir dir;
    ScopedScriptedDialogs dialogs;
    CardDocument document{kCard90x50};
    TForm2 setup{dir.path()};
    TMainForm form{dir.path()};
};
}  // namespace

TEST_F(PrintOutputTest, SavedPagesLoadBackAndSaveAgainByteForByte)
{
    compose(0);
    const QString one = dir.file("one.ppv");
    click("SaveButton2", one);
    EXPECT_EQ(dialogs->lastSuffix, QStringLiteral("ppv"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("TSLY wydruk  (*.ppv);;All Files (*.*)"));
    const QByteArray saved = dir.read("one.ppv");
    // A one-page save is exactly writePrintJob over the preview's paper, offset 0 and the page's
    // bytes.
    EXPECT_EQ(saved, writePrintJob(preview()->paper(), {0}, preview()->pages().pageBytes(0)));
    // Bytes 4 to 19 hold orientation, paper type, width and height, so only the paper is compared
    // here.
    EXPECT_EQ(saved.mid(4, 16), writePrintJob(Paper{PaperType::A4, Orientation::Landscape, QSize(1123, 794)}, {}, {}).mid(4, 16));

    // Three pages, then another composition on portrait paper, then the file again.
    TMetafileList &store = preview()->pages();
    // Two copies of page 1 make a three-page job with offsets 0, n and 2n, where n is the page's
    // size.
    store.add(store.pageBytes(0));
    store.add(store.pageBytes(0));
    click("SaveButton2", dir.file("three.ppv"));
    const QByteArray three = dir.read("three.ppv");
    // Composing on portrait first shows that loading replaces the paper with the file's landscape
    // one.
    compose(1);
    ASSERT_EQ(preview()->paper().size, QSize(794, 1123));
    dialogs->fileAnswers.enqueue(dir.file("three.ppv"));
    child<QPushButton>("LoadButton2")->click();
    EXPECT_EQ(preview()->pageCount(), 3);
    EXPECT_EQ(preview()->currentPage(), 1);
    EXPECT_EQ(preview()->paper(), (Paper{PaperType::A4, Orientation::Landscape, QSize(1123, 794)}));
    QTabBar *tabs = child<QTabBar>("PageNavigator");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("3"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("TSLY wydruk (*.ppv);;All Files (*.*)"));
    click("SaveButton2", dir.file("again.ppv"));
    EXPECT_EQ(dir.read("again.ppv"), three);
    // Saving over a file replaces it whole and leaves no temporary file behind.
    click("SaveButton2", one);
    EXPECT_EQ(dir.read("one.ppv"), three);
    // The listing holds exactly the three jobs and the two layout files, so overwriting one.ppv
    // left no other file behind.
    EXPECT_EQ(filesInDir(), QStringList({"again.ppv", "one.ppv", "three.ppv", "ust85x54.opt", "ust90x50.opt"}));
    EXPECT_EQ(dialogs->texts("error"), QStringList());
}

TEST_F(PrintOutputTest, ARefusedFileChangesNeitherPagesNorPaper)
{
    compose(1);
    const Paper paper = preview()->paper();
    const QByteArray page = preview()->pages().pageBytes(0);
    const Paper landscape{PaperType::A4, Orientation::Landscape, QSize(1123, 794)};
    QByteArray offsetPastData = writePrintJob(landscape, {0}, page);
    // Byte 28 holds page 1's offset; setting it to the page's own size puts the page past the end
    // of the data.
    qToLittleEndian<qint32>(qint32(page.size()), offsetPastData.data() + 28);
    QByteArray badSignature = writePrintJob(landscape, {0}, page);
    // Byte 20 is the first byte of the page list tag, so neither the full header nor a bare page
    // list is recognised.
    badSignature[20] = 'X';
    // The cut file keeps 200 bytes: 32 of header and page list and 168 of the page, which is
    // shorter than the size the page records for itself.
    const struct {
        const char *file;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"past.ppv", offsetPastData, "Strona 1 pliku wydruku leży poza danymi stron."},
        {"sig.ppv", badSignature, "The content is not Print Preview data."},
        {"cut.ppv", writePrintJob(landscape, {0}, page).left(200), "Strona 1 pliku wydruku jest dłuższa niż jej miejsce w pliku."},
    };
    for (const auto &c : cases) {
        dir.write(QLatin1String(c.file), c.bytes);
        // Clearing the shown dialogs leaves texts("error") with only this load's messages.
        dialogs->shown.clear();
        click("LoadButton2", dir.file(QLatin1String(c.file)));
        EXPECT_EQ(dialogs->texts("error"), QStringList({QString::fromUtf8(c.message)})) << c.file;
        EXPECT_EQ(preview()->paper(), paper) << c.file;
        EXPECT_EQ(preview()->pageCount(), 1);
        EXPECT_EQ(preview()->pages().pageBytes(0), page);
    }
    // A page list alone takes the pages and leaves the paper.
    dir.write("list.ppv", writePrintJob(landscape, {0, qint32(page.size())}, page + page).mid(20));
    dialogs->shown.clear();
    // The file written above starts at the page list tag, so it brings two pages and no paper; the
    // portrait paper stays.
    click("LoadButton2", dir.file("list.ppv"));
    EXPECT_EQ(dialogs->texts("error"), QStringList());
    EXPECT_EQ(preview()->pageCount(), 2);
    EXPECT_EQ(preview()->paper(), paper);
    // A cancelled dialog does nothing.
    click("LoadButton2", QString());
    // Still the two pages loaded just before.
    EXPECT_EQ(preview()->pageCount(), 2);
}

TEST_F(PrintOutputTest, ExportSizesFollowPaperAndCardFormatAt300Dpi)
{
    // The same A4 paper comes out one pixel larger each way for the 85 x 54 format, and layout 1
    // swaps width and height.
    const struct { int layout; QSize canvas; QSize pixels; } cases[] = {
        {0, kCard90x50, {3508, 2480}},
        {0, kCard85x54, {3509, 2481}},
        {1, kCard85x54, {2481, 3509}},
    };
    for (const auto &c : cases) {
        compose(c.layout, c.canvas);
        const QString file = dir.file(QStringLiteral("sheet.tif"));
        exportAs(QStringLiteral("TIFF"), file);
        EXPECT_EQ(dialogs->lastSuffix, QStringLiteral("tif"));
        EXPECT_EQ(dialogs->lastFilter, QStringLiteral("TIFF Image File (*.tif)"));
        const SavedPicture p = readWithFreeImage(file);
        EXPECT_EQ(QSize(p.width, p.height), c.pixels) << c.canvas.width() << " layout " << c.layout;
        // "II*\0" is the start of a little-endian TIFF file.
        EXPECT_EQ(dir.read(QStringLiteral("sheet.tif")).left(4), QByteArray("II*\0", 4));
    }
    // TIFF keeps dots per inch, which FreeImage rounds to 300 (11811 per metre read back); BMP
    // keeps the 11800 dots per metre as they are.
    EXPECT_EQ(readWithFreeImage(dir.file("sheet.tif")).dotsPerMetre, 11811);
    exportAs(QStringLiteral("BMP"), dir.file("sheet.bmp"));
    EXPECT_EQ(readWithFreeImage(dir.file("sheet.bmp")).dotsPerMetre, 11800);
    EXPECT_EQ(QImage(dir.file("sheet.bmp")).dotsPerMeterX(), 11800);
    EXPECT_EQ(dialogs->texts("error"), QStringList());
}

TEST_F(PrintOutputTest, ExportKeepsOrientationColoursAndWhiteAndWritesPageOne)
{
    compose(0);
    // Page 3 shown: page 1 is still the one exported.
    TMetafileList &store = preview()->pages();
    // Two empty entries give pages 2 and 3 to switch to, so that page 3 is current while
    // exporting.
    store.add(QByteArray());
    store.add(QByteArray());
    preview()->setCurrentPage(3);
    exportAs(QStringLiteral("BMP"), dir.file("sheet.bmp"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("Bitmaps (*.bmp)"));
    const QImage img(dir.file("sheet.bmp"));
    ASSERT_EQ(img.size(), QSize(3508, 2480));
    // Cells start 38 units in; the red box is the card's top-left 100 x 50.
    auto px = [&](int x, int y) { return img.pixel(x * 300 / 96, y * 300 / 96); };
    EXPECT_TRUE(near(px(38 + 50, 38 + 25), Qt::red));
    EXPECT_TRUE(near(px(38 + 200, 38 + 25), Qt::white));   // right of the box
    EXPECT_TRUE(near(px(38 + 50, 38 + 100), Qt::white));   // below it: the rows are not upside down
    // Two row pitches down is the third and last row of the landscape stock's three.
    EXPECT_TRUE(near(px(38 + 50, 38 + 2 * 192 + 25), Qt::red));  // the bottom-left cell
    EXPECT_TRUE(near(px(10, 10), Qt::white));              // outside the cells
    // Close to the far corner of the 1123 x 794 unit page.
    EXPECT_TRUE(near(px(1115, 785), Qt::white));
}

TEST_F(PrintOutputTest, AGradientShapeStaysInsideItsOutline)
{
    document.replace(std::make_unique<Card>(kCard90x50));
    // Only the stock is picked before the shape is added, so CreatePages composes the card as it
    // stands after the shape is added.
    setup.showForCanvasWidth(340);
    setup.findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
    setup.close();
    TKShape *ellipse = document.card().insertShape(QPoint(0, 0));
    ellipse->shape = jstEllipse;
    ellipse->setRect(QRect(20, 20, 200, 100));
    ellipse->gradient = true;
    ellipse->setBrushColor(clRed);
    ellipse->gradientColor = clBlue;
    ellipse->fillDirection = jgdLeftRight;
    form.CreatePages();
    exportAs(QStringLiteral("BMP"), dir.file("gradient.bmp"));
    const QImage img(dir.file("gradient.bmp"));
    ASSERT_FALSE(img.isNull());
    // Offsets count from the cell's corner at 38, 38 units; the ellipse spans 20 to 220 across and
    // 20 to 120 down inside it.
    auto px = [&](int x, int y) { return img.pixel((38 + x) * 300 / 96, (38 + y) * 300 / 96); };
    // The fill runs from red to blue, so the centre only has to be clearly not white (tolerance
    // 40).
    EXPECT_FALSE(near(px(120, 70), Qt::white, 40));  // inside: filled
    // Each point lies 4 units inside a corner of the ellipse's bounding box but outside the
    // ellipse, so white there shows the fill kept to the outline.
    for (QPoint corner : {QPoint(24, 24), QPoint(216, 24), QPoint(24, 116), QPoint(216, 116)})
        EXPECT_TRUE(near(px(corner.x(), corner.y()), Qt::white)) << corner.x() << "," << corner.y();
}

TEST_F(PrintOutputTest, FileNamesChooseTheFormatWithoutRegardToCase)
{
    compose(0);
    const struct { const char *name; QByteArray magic; } cases[] = {
        {"KARTA.JPG", QByteArray("\xFF\xD8\xFF", 3)},
        {"karta.jpeg", QByteArray("\xFF\xD8\xFF", 3)},
        {"karta.Bmp", QByteArray("BM")},
        {"karta.tiff", QByteArray("II*\0", 4)},
        {"karta.TIF", QByteArray("II*\0", 4)},
    };
    for (const auto &c : cases) {
        // The combo box says JPG each time, yet each file's first bytes follow its name's ending,
        // whatever its case.
        exportAs(QStringLiteral("JPG"), dir.file(QLatin1String(c.name)));
        EXPECT_EQ(dir.read(QLatin1String(c.name)).left(c.magic.size()), c.magic) << c.name;
    }
    EXPECT_EQ(dialogs->lastSuffix, QStringLiteral("jpg"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("JPG (*.jpg)"));
    EXPECT_EQ(dialogs->texts("error"), QStringList());

    // A name with no known ending is reported; nothing is written.
    exportAs(QStringLiteral("TIFF"), dir.file("karta.wmf"));
    // The .wmf name is refused before anything is written.
    EXPECT_EQ(dialogs->texts("error"),
              QStringList({QStringLiteral("Nie wiadomo, w jakim formacie zapisać „karta.wmf”: nazwa musi kończyć się na "
                                          ".jpg, .jpeg, .bmp, .tif, .tiff lub .pdf.")}));
    EXPECT_FALSE(QFile::exists(dir.file("karta.wmf")));
    // A text that is no format keeps the dialog as it was; an unwritable place is reported.
    dialogs->shown.clear();
    // "PNG?" matches no entry, so the format stays TIFF from the export before, as the filter
    // shows. The missing directory makes the write fail with one error.
    exportAs(QStringLiteral("PNG?"), dir.file("no/such/dir/karta.tif"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("TIFF Image File (*.tif)"));
    EXPECT_EQ(dialogs->texts("error").size(), 1);
    // A cancelled dialog writes nothing.
    const QStringList before = filesInDir();
    exportAs(QStringLiteral("BMP"), QString());
    EXPECT_EQ(filesInDir(), before);
    // The listing also shows that no .tmp file was left by any of the writes above.
    EXPECT_EQ(before.filter(QStringLiteral(".tmp")).size(), 0);
}

TEST_F(PrintOutputTest, PdfIsVectorTextOnTheExactPaperAndMatchesTheExport)
{
    compose(0);
    exportAs(QStringLiteral("PDF"), dir.file("sheet.pdf"));
    EXPECT_EQ(dialogs->lastSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("PDF (*.pdf)"));
    ASSERT_EQ(dialogs->texts("error"), QStringList());
    const QString info = run(QStringLiteral("pdfinfo"), {dir.file("sheet.pdf")});
    // 842 x 595 points is A4 landscape: 297 mm * 72 / 25.4 = 841.9.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {dir.file("sheet.pdf"), QStringLiteral("-")});
    // One name per cell of the 3 x 3 landscape stock, each extractable as text.
    EXPECT_EQ(text.count(QStringLiteral("Jan Kowalski")), 9) << text.toStdString();
    const QString fonts = run(QStringLiteral("pdffonts"), {dir.file("sheet.pdf")});
    // pdffonts prints two header lines before the rows of fonts.
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty());
    // The regex takes the three yes/no columns before the object number and generation. The first
    // of them, "emb" in pdffonts output, must be yes, so every font is embedded.
    for (const QString &line : fontLines)
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))) << line.toStdString();

    // Rendered at 300 dpi it is the export, but for the edges of shapes and glyphs.
    exportAs(QStringLiteral("BMP"), dir.file("sheet.bmp"));
    // poppler renders at the same 300 dpi, and its page may differ by one pixel each way, as the
    // checks just below allow.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                      dir.file("sheet.pdf"), dir.file("poppler")});
    const QImage ours = QImage(dir.file("sheet.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage theirs = QImage(dir.file("poppler.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_LE(std::abs(theirs.width() - ours.width()), 1);
    EXPECT_LE(std::abs(theirs.height() - ours.height()), 1);
    const int w = std::min(ours.width(), theirs.width()), h = std::min(ours.height(), theirs.height());
    qint64 off = 0, red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            // A tolerance of 64 per channel absorbs the two renderers' different smoothing of
            // edges.
            off += !near(a, QColor(b), 64);
            red += near(a, Qt::red, 8);
        }
    // Each red box is 100 x 50 units, about 312 x 156 pixels at 300 dpi, so nine of them exceed 9
    // * 250 * 140 with room for their edges.
    EXPECT_GT(red, 9 * 250 * 140);  // the red boxes are there to compare
    // Fewer than 0.2% of the compared pixels may differ by more than 64 in a channel.
    EXPECT_LT(double(off) / (qint64(w) * h), 0.002) << off << " pixels differ";
}

#ifdef TESSALY_HAVE_EMF2SVG
TEST_F(PrintOutputTest, AnotherEmfReaderFindsTheCardsTextsAndShapesInAStoredPage)
{
    compose(0);
    // The 60 x 60 ellipse is added after the first composition, so the second CreatePages puts a
    // ring in every cell.
    TKShape *ring = document.card().insertShape(QPoint(250, 100));
    ring->shape = jstEllipse;
    ring->setRect(QRect(250, 100, 60, 60));
    form.CreatePages();
    QByteArray page = preview()->pages().pageBytes(0);
    generatorOptions opts{};
    opts.nameSpace = const_cast<char *>("");
    opts.svgDelimiter = true;
    // The SVG is sized to the page's 1123 x 794 units.
    opts.imgWidth = 1123;
    opts.imgHeight = 794;
    char *out = nullptr;
    size_t outLen = 0;
    // emf2svg reports success with a nonzero result and hands back a buffer that is released with
    // free below.
    ASSERT_NE(emf2svg(page.data(), size_t(page.size()), &out, &outLen, &opts), 0);
    ASSERT_TRUE(out);
    const QString svg = QString::fromUtf8(out, qsizetype(outLen));
    free(out);
    EXPECT_EQ(svg.count(QStringLiteral("Jan Kowalski")), 9);
    // The red boxes and the rings, one per cell.
    EXPECT_GE(svg.count(QRegularExpression(QStringLiteral("fill=\"#[Ff][Ff]0000\""))), 9) << svg.left(3000).toStdString();
    // A ring may come out as an ellipse or as a path element.
    EXPECT_GE(svg.count(QRegularExpression(QStringLiteral("<(ellipse|path)\\b"))), 9);
}
#else
TEST_F(PrintOutputTest, AnotherEmfReaderFindsTheCardsTextsAndShapesInAStoredPage)
{
    // Without the library the test fails instead of being skipped, so a build that lacks it shows
    // up.
    FAIL() << "built without libemf2svg (scripts/install-deps.sh installs libemf2svg-dev)";
}
#endif

TEST(SheetExport, DarkCardsMeetWithoutASeamBetweenRowsAtAnyResolution)
{
    // Cards edge to edge down the sheet (the pitch is the canvas height), whose rows fall
    // between device pixels: a dark panel (a shape) and a dark background picture.
    const QColor panel(0x18, 0x2C, 0x52), background(0x20, 0x3A, 0x2A);
    Card card(kCard90x50);
    // A small background picture of one colour, so that any seam shows as a pixel of another
    // colour.
    QImage dark(34, 19, QImage::Format_RGB32);
    dark.fill(background);
    card.insertBackground(Picture::fromImage(dark));
    TKShape *shape = card.insertShape(QPoint(0, 0));
    // At 112 x 192 the panel covers the card's whole height at its left, so panel meets panel from
    // one row to the next.
    shape->setRect(QRect(0, 0, 112, 192));
    shape->setBrushColor(rgbColor(panel.red(), panel.green(), panel.blue()));
    shape->penStyle = psClear;
    const SheetLayout layout = toPixels(SheetLayout{QStringLiteral("ten"), 9000, 5080, 5, 2, 2150, 1500, 0, 0,
                                                    QStringLiteral("A4"), QStringLiteral("0"), {}, {}});
    // The pitch must equal the 192-unit canvas height for the rows to touch with no gap.
    ASSERT_EQ(layout.cardHeight, 192);
    const Paper paper{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)};
    const QByteArray page = composePage(card, layout, false, paper);
    TempDir dir;
    for (const int dpi : {300, 150}) {
        const QString file = dir.file(QStringLiteral("sheet%1.bmp").arg(dpi));
        // The same stored page is exported at two resolutions, since where the row joins fall
        // between pixels depends on the scale.
        exportPage(page, card.width(), file, dpi);
        const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        const double scale = dpi / 96.0;
        // top and bottom stay one or two pixels inside the stack of five rows, leaving out the
        // smoothed outer edges while crossing every join between rows.
        const int top = int(std::ceil(layout.topMargin * scale)) + 1;
        const int bottom = int(std::floor((layout.topMargin + 5 * 192) * scale)) - 2;
        for (const auto &[unitsX, colour] : {std::pair{50, panel}, std::pair{250, background}}) {
            for (int column = 0; column < 2; ++column) {
                // The column pitch is 340 units; unitsX 50 falls in the panel (0 to 112) and 250
                // in the background beside it.
                const int x = int((layout.leftMargin + column * 340 + unitsX) * scale);
                int off = 0;
                // Only the first three wrong pixels are reported in detail, while off counts them
                // all.
                for (int y = top; y <= bottom; ++y)
                    if (img.pixelColor(x, y) != colour && off++ < 3)
                        ADD_FAILURE() << dpi << " dpi: " << img.pixelColor(x, y).name().toStdString() << " at " << x << "," << y;
                EXPECT_EQ(off, 0) << dpi << " dpi, column " << column << ", x " << unitsX;
            }
        }
    }
}

TEST(TiffExport, OtherReadersGetEveryPixelBack)
{
    // A pixel; noise that fills the compressor's table again and again; long runs of one
    // colour (the usual sheet); rows too long to share a strip; several strips with a short one
    // at the end.
    auto noise = [](QSize size) {
        QImage img(size, QImage::Format_RGB32);
        // The fixed seed gives the same noise on every run; seed >> 8 keeps 24 bits of colour, and
        // the top byte is set for full alpha.
        quint32 seed = 12345;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                img.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        return img;
    };
    auto sheet = [](QSize size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Dots every 37 rows and 61 columns on white leave long runs of one colour between them.
        for (int y = 0; y < size.height(); y += 37)
            for (int x = (y * 7) % 50; x < size.width(); x += 61)
                img.setPixel(x, y, qRgb(0x18, 0x2C, 0x52));
        return img;
    };
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(1, 2, 3));
    const QImage cases[] = {one, noise({301, 97}), sheet({2480, 160}), sheet({50000, 3}), noise({700, 300})};
    for (const QImage &img : cases) {
        QByteArray tif = encodeTiffLzw(img, 11800);
        FIMEMORY *mem = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(tif.data()), DWORD(tif.size()));
        // FIF_TIFF is named outright, so the memory is decoded as TIFF without guessing the
        // format.
        FIBITMAP *dib = FreeImage_LoadFromMemory(FIF_TIFF, mem);
        ASSERT_NE(dib, nullptr) << img.width() << " x " << img.height();
        EXPECT_EQ(int(FreeImage_GetBPP(dib)), 24);
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(dib), 11811u);  // 300 dots per inch
        ASSERT_EQ(int(FreeImage_GetWidth(dib)), img.width());
        ASSERT_EQ(int(FreeImage_GetHeight(dib)), img.height());
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y) {
            // FreeImage stores rows bottom-up, so image row y is scan line height - 1 - y.
            const BYTE *row = FreeImage_GetScanLine(dib, img.height() - 1 - y);
            for (int x = 0; x < img.width(); ++x) {
                const QRgb want = img.pixel(x, y);
                // FI_RGBA_RED and its siblings give each channel's byte position within a pixel on
                // this platform.
                const BYTE *p = row + 3 * x;
                wrong += p[FI_RGBA_RED] != qRed(want) || p[FI_RGBA_GREEN] != qGreen(want) || p[FI_RGBA_BLUE] != qBlue(want);
            }
        }
        EXPECT_EQ(wrong, 0) << img.width() << " x " << img.height();
        FreeImage_Unload(dib);
        // The bitmap is unloaded before the memory stream it was read from is closed.
        FreeImage_CloseMemory(mem);
    }
}
