#include "designer/model/Card.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// A "90 x 50" card with one filled rectangle of the colour given.
std::unique_ptr<Card> cardWithBox(TColor color, QRect box, QSize size = kCard90x50)
{
    auto card = std::make_unique<Card>(size);
    TKShape *shape = card->insertShape(box.topLeft());
    shape->setRect(box);
    shape->setBrushColor(color);
    shape->penColor = color;
    return card;
}

// Two cards hold the same design when they are written the same.
bool sameDesign(const Card &a, const Card &b) { return saveCardToBytes(a) == saveCardToBytes(b); }

const QByteArray kText = "object TScrollBox\r\n  Width = 340\r\n  Height = 192\r\nend\r\n";
}  // namespace

TEST(TwoSidedFormat, FrontIsTheWholeOneSidedTemplateAndTheBackFollowsIt)
{
    const auto front = cardWithBox(clBlue, {10, 10, 50, 30});
    const auto back = cardWithBox(clRed, {200, 100, 60, 40});
    const Card emptyBack(kCard90x50);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const QByteArray oneSided = saveCardToBytes(*front, binary);
        // No back, or a back without elements: exactly the bytes of a one-sided card.
        EXPECT_EQ(saveTwoSidedToBytes(*front, nullptr, binary), oneSided);
        EXPECT_EQ(saveTwoSidedToBytes(*front, &emptyBack, binary), oneSided);

        const QByteArray both = saveTwoSidedToBytes(*front, back.get(), binary);
        EXPECT_EQ(both, oneSided + saveCardToBytes(*back, binary));
        EXPECT_TRUE(hasBackPart(both));
        EXPECT_FALSE(hasBackPart(oneSided));

        // A reader of the one-sided form sees the front.
        Card plain;
        ASSERT_TRUE(loadCardFromBytes(plain, both));
        EXPECT_TRUE(sameDesign(plain, *front));

        Card readFront;
        TemplateBack readBack;
        ASSERT_TRUE(loadTwoSidedFromBytes(readFront, readBack, both));
        EXPECT_TRUE(sameDesign(readFront, *front));
        ASSERT_TRUE(readBack.card);
        EXPECT_FALSE(readBack.unreadable());
        EXPECT_TRUE(sameDesign(*readBack.card, *back));
    }
}

TEST(TwoSidedFormat, WhatFollowsTheFrontDecidesTheBack)
{
    struct Case {
        const char *what;
        QByteArray after;
        bool back;        // a back card is read
        bool unreadable;  // a back part is there but cannot be read
    };
    const QByteArray backText = saveCardToBytes(*cardWithBox(clRed, {1, 2, 30, 20}));
    const Case cases[] = {
        {"nothing", "", false, false},
        {"blanks and line ends", " \r\n\t\r\n", false, false},
        {"a text back after blank lines", "\r\n\r\n" + backText, true, false},
        {"a binary back", saveCardToBytes(*cardWithBox(clRed, {1, 2, 30, 20}), true), true, false},
        {"a back cut short", backText.left(backText.size() - 8), false, true},
        {"words that are no template", "garbage here", false, true},
        {"a back with a class no one knows", "object TScrollBox\r\n  object X1: TNothing\r\n  end\r\nend\r\n", false, true},
        {"a binary signature and nothing else", "TPF0\x01", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Card front;
        TemplateBack back;
        QString error;
        ASSERT_TRUE(loadTwoSidedFromBytes(front, back, kText + c.after, &error)) << error.toStdString();
        EXPECT_EQ(front.size(), QSize(340, 192));
        EXPECT_EQ(bool(back.card), c.back);
        EXPECT_EQ(back.unreadable(), c.unreadable);
        const bool startsTemplate = c.after.trimmed().startsWith("object") || c.after.startsWith("TPF0");
        EXPECT_EQ(hasBackPart(kText + c.after), startsTemplate);
    }
    // A front that cannot be read is a failure whatever follows.
    Card front;
    TemplateBack back;
    EXPECT_FALSE(loadTwoSidedFromBytes(front, back, "object TScrollBox\r\n  Width = \r\n" + backText));
    EXPECT_FALSE(back.card);
}

TEST(TwoSidedTemplate, SavedOpenedAndConvertedWithItsBackThumbnailOfTheFront)
{
    TempDir dir;
    const auto front = cardWithBox(clBlue, {10, 10, 50, 30});
    const auto back = cardWithBox(clRed, {0, 0, 340, 192});
    const QString file = SaveTemplate(*front, dir.file("karta"), true, back.get());
    EXPECT_TRUE(templateFileHasBack(file));
    EXPECT_EQ(dir.read("karta.jpg"), thumbnailJpeg(*front));

    TemplateBack read;
    auto opened = OpenTemplate(file, kFormat85x54, true, &read);
    ASSERT_TRUE(opened && read.card);
    // Both sides take the format converted to; the full-size back is stretched with it.
    EXPECT_EQ(opened->size(), kCard85x54);
    EXPECT_EQ(read.card->size(), kCard85x54);
    EXPECT_EQ(read.card->elementAt(0)->rect(), QRect(0, 0, 321, 207));
    // Opened without asking for the back: the front alone, as before.
    EXPECT_TRUE(sameDesign(*OpenTemplate(file, QString(), false), *front));

    // A back saved in the other format follows the front's.
    const QString mixed = dir.file("mixed.wzz");
    dir.write("mixed.wzz", saveTwoSidedToBytes(*front, cardWithBox(clRed, {0, 0, 321, 204}, kCard85x54).get()));
    ASSERT_TRUE(OpenTemplate(mixed, QString(), false, &read));
    ASSERT_TRUE(read.card);
    EXPECT_EQ(read.card->size(), kCard90x50);

    // A damaged back: the front opens, the back is reported.
    dir.write("bad.wzz", saveCardToBytes(*front) + "object TScrollBox\r\n  Width = 'x\r\n");
    opened = OpenTemplate(dir.file("bad.wzz"), QString(), false, &read);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(sameDesign(*opened, *front));
    EXPECT_FALSE(read.card);
    EXPECT_TRUE(read.unreadable());
}

TEST(TwoSidedTemplate, BatchToolKeepsRendersAndRefusesToDropTheBack)
{
    TempDir dir;
    const auto front = cardWithBox(clBlue, {0, 0, 340, 192});
    const auto back = cardWithBox(clRed, {0, 0, 340, 192});
    const QString two = SaveTemplate(*front, dir.file("two"), false, back.get());
    const QString one = SaveTemplate(*front, dir.file("one"), false);

    // Every command that writes a template again carries the back with it.
    const struct {
        const char *command;
        QStringList options;
        QSize size;         // of the front afterwards
        QRect backBox;      // of the back's one element; a converted back is stretched with the card
        int frontElements;  // the code command adds one
    } rewrites[] = {
        {"convert", {}, kCard90x50, {0, 0, 340, 192}, 1},
        {"convert", {"--to", "85 x 54"}, kCard85x54, {0, 0, 321, 207}, 1},
        {"resave", {}, kCard90x50, {0, 0, 340, 192}, 1},
        {"resave", {"--binary"}, kCard90x50, {0, 0, 340, 192}, 1},
        {"code", {"--url", "example.com"}, kCard90x50, {0, 0, 340, 192}, 2},
        {"code", {"--vcard", "--at", "20,20"}, kCard90x50, {0, 0, 340, 192}, 2},
    };
    for (const auto &r : rewrites) {
        SCOPED_TRACE(std::string(r.command) + " " + r.options.join(' ').toStdString());
        QFile::remove(dir.file("out.wzz"));
        const BatchRun run = runBatch(r.command, QStringList{two, dir.file("out.wzz")} + r.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        Card readFront;
        TemplateBack read;
        ASSERT_TRUE(loadTwoSidedFromBytes(readFront, read, dir.read("out.wzz")));
        ASSERT_TRUE(read.card);
        EXPECT_EQ(readFront.count(), r.frontElements);
        EXPECT_EQ(readFront.size(), r.size);
        ASSERT_EQ(read.card->count(), 1);
        const auto *kept = static_cast<const TKShape *>(read.card->elementAt(0));
        EXPECT_EQ(kept->brushColor, clRed);
        EXPECT_EQ(kept->rect(), r.backBox);
    }
    // A one-sided template converts to a one-sided one.
    ASSERT_EQ(runBatch("convert", {one, dir.file("conv1.wzz")}).code, 0);
    EXPECT_EQ(dir.read("conv1.wzz"), dir.read("one.wzz"));

    // render draws the front, --back the back; a one-sided template has none to draw.
    const auto centre = [&](const char *png) { return QImage(dir.file(png)).pixelColor(50, 50); };
    ASSERT_EQ(runBatch("render", {two, dir.file("f.png"), "--dpi", "96"}).code, 0);
    ASSERT_EQ(runBatch("render", {two, dir.file("b.png"), "--dpi", "96", "--back"}).code, 0);
    EXPECT_EQ(centre("f.png"), QColor(Qt::blue));
    EXPECT_EQ(centre("b.png"), QColor(Qt::red));
    const BatchRun none = runBatch("render", {one, dir.file("n.png"), "--back"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("no back")) << none.err.toStdString();

    // thumbnail shows the front.
    ASSERT_EQ(runBatch("thumbnail", {two, dir.file("t.jpg")}).code, 0);
    EXPECT_EQ(dir.read("t.jpg"), thumbnailJpeg(*front));

    // Sheets and the print-shop PDF take the template's own back: a page for each side.
    const auto pages = [&](const char *pdf) {
        QProcess info;
        info.start("pdfinfo", {dir.file(pdf)});
        info.waitForFinished();
        const QString text = QString::fromLatin1(info.readAllStandardOutput());
        const qsizetype at = text.indexOf("Pages:");
        return at < 0 ? -1 : text.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    };
    ASSERT_EQ(runBatch("sheet", {two, dir.file("two.pdf")}).code, 0);
    ASSERT_EQ(runBatch("sheet", {one, dir.file("one.pdf")}).code, 0);
    ASSERT_EQ(runBatch("shop", {two, dir.file("shop.pdf")}).code, 0);
    EXPECT_EQ(pages("two.pdf"), 2);
    EXPECT_EQ(pages("one.pdf"), 1);
    EXPECT_EQ(pages("shop.pdf"), 2);

    // A back that cannot be read is never dropped without a word.
    dir.write("bad.wzz", saveCardToBytes(*front) + "object TScrollBox\r\n  Width = 'x\r\n");
    QFile::remove(dir.file("out.wzz"));
    for (const char *command : {"convert", "resave", "code", "sheet", "shop"}) {
        const bool pdf = QByteArray(command) == "sheet" || QByteArray(command) == "shop";
        QStringList args{dir.file("bad.wzz"), dir.file(pdf ? "out.pdf" : "out.wzz")};
        if (QByteArray(command) == "code")
            args << "--text" << "x";
        const BatchRun bad = runBatch(command, args);
        EXPECT_EQ(bad.code, 1) << command;
        EXPECT_TRUE(bad.err.contains("back")) << bad.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.file("out.wzz")));
    EXPECT_FALSE(QFile::exists(dir.file("out.pdf")));
}
