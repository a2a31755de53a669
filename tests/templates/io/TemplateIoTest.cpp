/*
 * Tests template saving and opening, card format conversion, thumbnail naming and decoding, and
 * the batch tool, using cards that hold a single element. Most tests save a card with SaveTemplate
 * into a TempDir. They then open or convert it through the library and, for conversions and
 * thumbnails, also through the batch executable, and expect both routes to give the same sizes,
 * boxes and pictures. Failure cases check that a missing file gives null, a damaged file throws
 * IoError naming the file, and bad batch arguments give distinct exit codes without leaving
 * output. A last test opens every shipped design and checks its format, bounds and thumbnail.
 */
#include "designer/model/Card.h"
#include "platform/core/IoError.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

#include <QImage>
#include <QProcess>
#include <QSet>

#include <climits>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// One element on a canvas of the given size.
std::unique_ptr<Card> cardWith(QSize canvas, ElementKind kind, QRect box)
{
    auto card = std::make_unique<Card>(canvas);
    std::unique_ptr<Element> e;
    switch (kind) {
    // The label gets a caption and has auto-sizing turned off, so the box passed to setRect is the
    // one under test.
    case ElementKind::Label: {
        auto l = std::make_unique<TKLabel>();
        l->setCaption(QStringLiteral("x"));
        l->setAutoSize(false);
        e = std::move(l);
        break;
    }
    case ElementKind::Shape: e = std::make_unique<TKShape>(); break;
    case ElementKind::Image: e = std::make_unique<TKImage>(); break;
    case ElementKind::Background: e = std::make_unique<TKImage2>(); break;
    }
    e->name = kind == ElementKind::Background ? QStringLiteral("KItlo1") : QStringLiteral("K1");
    e->setRect(box);
    card->add(std::move(e));
    return card;
}

// Uses LoadContainerFromFile, so the batch output is checked as written, without OpenTemplate's
// own normalisation or conversion.
std::unique_ptr<Card> load(const QString &file)
{
    auto card = std::make_unique<Card>();
    EXPECT_TRUE(LoadContainerFromFile(*card, file)) << file.toStdString();
    return card;
}

// Waits up to 60 s for the tool at the build-configured path. An abnormal exit gives -1, which can
// never pass for success.
int runBatch(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One case: the canvas and box that are saved, the format to convert to, and the canvas and box
// expected afterwards.
struct ConversionCase {
    const char *what;
    QSize canvas;
    ElementKind kind;
    QRect before;
    const char *to;  // empty: opened without conversion
    QSize canvasAfter;
    QRect after;
};

// The opening's normalisation and both conversions, through the library and through
// "tessaly-batch convert", which must agree.
const ConversionCase kCases[] = {
    {"fresh card: full-height picture grows", kCard90x50Fresh, ElementKind::Image, {0, 0, 100, 189}, "", kCard90x50, {0, 0, 100, 192}},
    {"fresh card: lower shape of 188 moves to top", kCard90x50Fresh, ElementKind::Shape, {5, 1, 30, 188}, "", kCard90x50, {5, 0, 30, 191}},
    {"fresh card: picture 150 high stays", kCard90x50Fresh, ElementKind::Image, {10, 20, 60, 150}, "", kCard90x50, {10, 20, 60, 150}},
    {"fresh card: background fills the canvas", kCard90x50Fresh, ElementKind::Background, {0, 0, 340, 189}, "", kCard90x50, {0, 0, 340, 192}},
    {"fresh card: text stays", kCard90x50Fresh, ElementKind::Label, {0, 0, 40, 189}, "", kCard90x50, {0, 0, 40, 189}},
    {"to 90x50: shape touching the right edge", kCard85x54, ElementKind::Shape, {300, 10, 21, 50}, "90 x 50", kCard90x50, {319, 10, 21, 50}},
    {"to 90x50: full-width picture", kCard85x54, ElementKind::Image, {0, 0, 321, 100}, "90 x 50", kCard90x50, {0, 0, 340, 100}},
    {"to 90x50: low text moves up", kCard85x54, ElementKind::Label, {10, 190, 30, 14}, "90 x 50", kCard90x50, {10, 175, 30, 14}},
    {"to 90x50: full-height shape", kCard85x54, ElementKind::Shape, {0, 0, 30, 204}, "90 x 50", kCard90x50, {0, 0, 30, 192}},
    {"to 90x50: inner shape stays", kCard85x54, ElementKind::Shape, {20, 10, 50, 50}, "90 x 50", kCard90x50, {20, 10, 50, 50}},
    {"to 90x50: text at the right edge stays", kCard85x54, ElementKind::Label, {300, 10, 21, 14}, "90 x 50", kCard90x50, {300, 10, 21, 14}},
    {"to 90x50: background", kCard85x54, ElementKind::Background, {0, 0, 321, 204}, "90 x 50", kCard90x50, {0, 0, 340, 192}},
    {"to 85x54: text beyond the edge", kCard90x50, ElementKind::Label, {330, 5, 10, 14}, "85 x 54", kCard85x54, {311, 5, 10, 14}},
    {"to 85x54: full-height picture", kCard90x50, ElementKind::Image, {0, 0, 100, 192}, "85 x 54", kCard85x54, {0, 0, 100, 207}},
    {"to 85x54: full-width shape", kCard90x50, ElementKind::Shape, {0, 10, 340, 20}, "85 x 54", kCard85x54, {0, 10, 321, 20}},
    {"to 85x54: inner text stays", kCard90x50, ElementKind::Label, {20, 180, 30, 12}, "85 x 54", kCard85x54, {20, 180, 30, 12}},
    {"to 85x54: background", kCard90x50, ElementKind::Background, {0, 0, 340, 192}, "85 x 54", kCard85x54, {0, 0, 321, 204}},
    {"same format: nothing converted", kCard85x54, ElementKind::Shape, {300, 10, 21, 50}, "85 x 54", kCard85x54, {300, 10, 21, 50}},
};
}  // namespace

TEST(TemplateConversion, LibraryAndBatchFollowTheRules)
{
    TempDir dir;
    int n = 0;
    for (const ConversionCase &c : kCases) {
        SCOPED_TRACE(c.what);
        const QString in = dir.file(QStringLiteral("in%1.wzz").arg(n));
        const QString out = dir.file(QStringLiteral("out%1.wzz").arg(n++));
        SaveTemplate(*cardWith(c.canvas, c.kind, c.before), in, false);
        const QString to = QString::fromUtf8(c.to);

        // Conversion is requested only when a target is given. With an empty target, only the
        // opening's normalisation applies; for example, a fresh-card picture 189 high from the top
        // becomes 192.
        auto opened = OpenTemplate(in, to, !to.isEmpty());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->size(), c.canvasAfter);
        EXPECT_EQ(opened->elementAt(0)->rect(), c.after);

        QStringList args{QStringLiteral("convert"), in, out};
        if (!to.isEmpty())
            args << QStringLiteral("--to") << to;
        // The batch must exit 0 before its output is loaded and compared.
        ASSERT_EQ(runBatch(args), 0);
        auto converted = load(out);
        EXPECT_EQ(converted->size(), c.canvasAfter);
        EXPECT_EQ(converted->elementAt(0)->rect(), c.after);
        // The saved canvas offset depends only on the resulting format: 243 and 65 for 85x54, 233
        // and 73 otherwise.
        EXPECT_EQ(converted->canvasLeft, c.canvasAfter == kCard85x54 ? 243 : 233);
        EXPECT_EQ(converted->canvasTop, c.canvasAfter == kCard85x54 ? 65 : 73);
    }
}

TEST(TemplateConversion, NotTickedOpensInItsOwnFormat)
{
    TempDir dir;
    const QString file = dir.file("k.wzz");
    SaveTemplate(*cardWith(kCard85x54, ElementKind::Shape, {300, 10, 21, 50}), file, false);
    // The conversion flag is false, so the 85x54 card opens at its own size with the box
    // untouched, even though a 90x50 target is named.
    auto card = OpenTemplate(file, kFormat90x50, false);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->size(), kCard85x54);
    EXPECT_EQ(card->elementAt(0)->rect(), QRect(300, 10, 21, 50));
}

TEST(TemplateConversion, BatchRefusesBadArguments)
{
    TempDir dir;
    // A missing input gives exit code 1, an unknown --to format 2, and an unfinished template 1,
    // with no output file left behind.
    EXPECT_EQ(runBatch({"convert", dir.file("missing.wzz"), dir.file("o.wzz")}), 1);
    EXPECT_EQ(runBatch({"convert", dir.file("a.wzz"), dir.file("o.wzz"), "--to", "A4"}), 2);
    dir.write("bad.wzz", "object TScrollBox\r\n  Width = 3");
    EXPECT_EQ(runBatch({"convert", dir.file("bad.wzz"), dir.file("o.wzz")}), 1);
    EXPECT_FALSE(QFile::exists(dir.file("o.wzz")));
}

TEST(TemplateFiles, NamesOfTemplatesAndThumbnails)
{
    // A .wzz extension in any case is kept, and any other extension or dotted name gets .wzz
    // appended. The thumbnail name swaps the final .wzz for a lower-case .jpg.
    const struct {
        const char *chosen, *templ, *thumb;
    } cases[] = {
        {"/t/karta", "/t/karta.wzz", "/t/karta.jpg"},
        {"/t/karta.wzz", "/t/karta.wzz", "/t/karta.jpg"},
        {"/t/Karta.WZZ", "/t/Karta.WZZ", "/t/Karta.jpg"},
        {"/t/Jan.Kowalski", "/t/Jan.Kowalski.wzz", "/t/Jan.Kowalski.jpg"},
        {"/t/wiz.txt", "/t/wiz.txt.wzz", "/t/wiz.txt.jpg"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(templateFileName(c.chosen), c.templ) << c.chosen;
        EXPECT_EQ(thumbnailFileName(templateFileName(c.chosen)), c.thumb) << c.chosen;
    }
}

TEST(TemplateFiles, ThumbnailsAndTemplatesMatchIgnoringTheExtensionsCase)
{
    TempDir dir;
    dir.write("g/Wizytówka 1.JPG", "x");
    dir.write("g/Wizytówka 1.WZZ", "x");
    dir.write("g/b.jpg", "x");
    dir.write("g/notes.txt", "x");
    // Only .jpg files count, including the upper-case .JPG, so the .WZZ and notes.txt are left
    // out.
    const QStringList thumbs = thumbnailFiles(dir.file("g"));
    ASSERT_EQ(thumbs.size(), 2);
    // The expected order puts b.jpg before the capitalised name.
    EXPECT_EQ(thumbnailCaption(thumbs[1]), QStringLiteral("Wizytówka 1"));
    // The template keeps its on-disk extension case. For b, where no template exists, the
    // lower-case .wzz name is still returned.
    EXPECT_EQ(templateForThumbnail(thumbs[1]), dir.file("g/Wizytówka 1.WZZ"));
    EXPECT_EQ(templateForThumbnail(thumbs[0]), dir.file("g/b.wzz"));
}

TEST(TemplateSave, WritesTemplateAndThumbnailOrNothing)
{
    TempDir dir;
    auto card = cardWith(kCard85x54, ElementKind::Shape, {0, 0, 321, 204});
    // A red shape covering the whole 321x204 card, so the centre of the thumbnail must come out
    // red within JPEG tolerance.
    static_cast<TKShape *>(card->elementAt(0))->setBrushColor(clRed);
    const QString file = SaveTemplate(*card, dir.file("czerwona"));
    EXPECT_EQ(file, dir.file("czerwona.wzz"));
    QImage thumb(dir.file("czerwona.jpg"), "JPEG");
    ASSERT_EQ(thumb.size(), QSize(272, 151));
    EXPECT_GT(thumb.pixelColor(136, 75).red(), 240);
    EXPECT_LT(thumb.pixelColor(136, 75).green(), 20);

    // A folder that does not exist: the template fails, and no thumbnail appears.
    const QString bad = dir.file("brak/karta");
    EXPECT_THROW(SaveTemplate(*card, bad), IoError);
    EXPECT_FALSE(QFile::exists(dir.file("brak/karta.jpg")));

    // The batch command writes the same picture.
    ASSERT_EQ(runBatch({"thumbnail", file, dir.file("b.jpg")}), 0);
    // The files must be byte-identical, so the library and the batch encode the picture the same
    // way.
    EXPECT_EQ(dir.read("b.jpg"), dir.read("czerwona.jpg"));
}

TEST(TemplateOpen, MissingFileIsNullAndDamagedFileThrows)
{
    TempDir dir;
    // A missing file gives null instead of throwing.
    EXPECT_EQ(OpenTemplate(dir.file("none.wzz"), kFormat90x50, false), nullptr);
    // Faulty part-way: the first element is good, the second is not.
    dir.write("half.wzz", "object TScrollBox\r\n  Width = 321\r\n  object KShape1: TKShape\r\n    Left = 1\r\n"
                          "  end\r\n  object KShape2: TKWhatever\r\n  end\r\nend\r\n");
    // Loading must fail at the second element, and the error text must name the file.
    try {
        OpenTemplate(dir.file("half.wzz"), kFormat90x50, true);
        ADD_FAILURE() << "a damaged template was accepted";
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("half.wzz"))) << e.text().toStdString();
    }
}

TEST(Thumbnail, DecodesAtHalfResolutionAndRefusesNonJpegs)
{
    TempDir dir;
    QImage red(272, 151, QImage::Format_RGB888);
    red.fill(Qt::red);
    red.save(dir.file("r.jpg"), "JPEG", 100);
    const QImage half = decodeThumbnailHalf(dir.file("r.jpg"));
    // Half of 272x151 is 136x75, with the odd height rounded down.
    EXPECT_EQ(half.size(), QSize(136, 75));
    red.save(dir.file("png.jpg"), "PNG");
    dir.write("junk.jpg", "not a picture");
    // PNG data under a .jpg name, text under a .jpg name and a missing file must each give a null
    // image and a non-empty message.
    for (const char *name : {"png.jpg", "junk.jpg", "none.jpg"}) {
        QString error;
        EXPECT_TRUE(decodeThumbnailHalf(dir.file(name), &error).isNull()) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(ReadyMadeDesigns, EveryShippedDesignOpensWholeWithItsThumbnail)
{
    const QDir data(QStringLiteral(TESSALY_SOURCE_DIR "/assets/data"));
    const QStringList groups = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(groups.size(), 3);
    int designs = 0, bound = 0;
    QSet<int> widths;
    for (const QString &g : groups) {
        for (const QString &thumb : thumbnailFiles(data.filePath(g))) {
            SCOPED_TRACE(thumb.toStdString());
            ++designs;
            EXPECT_EQ(QImage(thumb, "JPEG").size(), kThumbnailSize);
            // Opened with no target and no conversion, so each design is checked as shipped.
            auto card = OpenTemplate(templateForThumbnail(thumb), QString(), false);
            ASSERT_TRUE(card);
            widths.insert(card->width());
            EXPECT_TRUE(card->size() == kCard90x50 || card->size() == kCard85x54);
            for (int i = 0; i < card->count(); ++i) {
                const Element &e = *card->elementAt(i);
                // Every element box must lie wholly inside the canvas.
                EXPECT_TRUE(QRect(QPoint(0, 0), card->size()).contains(e.rect())) << e.name.toStdString();
                // Counts labels with a highlight depth; the designs must average at least three
                // each.
                if (e.kind() == ElementKind::Label && static_cast<const TKLabel &>(e).highlightDepth > 0)
                    ++bound;
            }
        }
    }
    EXPECT_GE(designs, 12);
    // Both widths must occur among the shipped designs.
    EXPECT_EQ(widths, (QSet<int>{340, 321}));
    EXPECT_GE(bound, designs * 3);
}

TEST(TemplateConversion, BoxesAtTheEdgeOfTheIntegerRangeSaturate)
{
    for (const QString &to : {kFormat90x50, kFormat85x54}) {
        auto card = cardWith(to == kFormat90x50 ? kCard85x54 : kCard90x50, ElementKind::Shape, {0, 0, 1, 1});
        Element &e = *card->elementAt(0);
        // Values near the int limits, where shifting or growing the box must clamp instead of
        // wrapping.
        e.left = INT_MAX - 5;
        e.top = INT_MIN + 5;
        e.width = INT_MAX;
        e.height = INT_MAX;
        ASSERT_TRUE(convertCard(*card, to));
        EXPECT_EQ(e.width, INT_MAX);
        EXPECT_EQ(e.height, to == kFormat90x50 ? 192 : INT_MAX);  // raised to the top, or grown no further
    }
    // Even a canvas of 100000 by 100000 must render to the fixed thumbnail size.
    auto huge = cardWith(QSize(100000, 100000), ElementKind::Shape, {0, 0, 50000, 50000});
    EXPECT_EQ(renderThumbnail(*huge).size(), kThumbnailSize);
}
