/*
 * Builds a fixed set of card designs and saves each one as a template, with an optional PNG
 * contact sheet. A Composer owns one Card of a given size, and its helpers add texts, shapes, clip
 * art and a background to that card. Each Design's compose lambda draws only through those
 * helpers. The "designs" command goes through designs() in order, composes each design on a fresh
 * Composer, and saves it under OUT_DIR/group/name. It also collects a captioned thumbnail for each
 * card, which contactSheet places in a grid when --sheet is given. Picture files are read relative
 * to ASSETS_DIR, and the first IoError stops the run with exit code 1.
 */
#include "BatchCommand.h"

#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

// Builds the ready-made designs that ship in data/: each card is composed here from the
// program's own elements, clip art and backgrounds, and saved as a template with its
// thumbnail, so the set can be made again after any change of the drawing or the format.
namespace {
using namespace tessaly;

// Contact fields a real card takes its texts from.
enum Field { kName = 1, kPosition = 2, kPhone = 3, kMobile = 4, kEmail = 5, kExtra = 6,
             // text() stores one of these numbers as is in a label's highlightDepth. 0 there means
             // the label is unbound, so no field may be 0. The values skip 7.
             kCompany = 8, kAddress = 9, kAddress2 = 10, kCompanyPhone = 11, kCompanyData = 12 };

// Short alias for rgbColor, used for every colour in the design lambdas.
constexpr TColor rgb(int r, int g, int b) { return rgbColor(r, g, b); }

// Owns the card through a unique_ptr. The element pointers the helpers return point into that
// card, and card() stays valid only while the Composer lives.
class Composer {
public:
    // The canvas offsets are picked only by comparing the width with kCard85x54. Any other width,
    // including kCard90x50, gets the 233/73 pair.
    Composer(const QString &assets, QSize size) : assets_(assets), card_(std::make_unique<Card>(size))
    {
        card_->canvasLeft = size.width() == kCard85x54.width() ? 243 : 233;
        card_->canvasTop = size.width() == kCard85x54.width() ? 65 : 73;
    }
    Card &card() { return *card_; }
    // Card size as the design lambdas use it, for full-width bars and centring. For example, mid =
    // w() / 2 is the x given to centred texts.
    int w() const { return card_->width(); }
    int h() const { return card_->height(); }

    // Designs fill this by brace initialisation in member order: font, points, color, bold,
    // italic, align. So {"Arial", 13, navy, true} is bold left-aligned text, and any members left
    // out keep the defaults shown here.
    struct TextStyle {
        QString font = QStringLiteral("Arial");
        int points = 8;
        TColor color = clBlack;
        bool bold = false, italic = false;
        TAlignment align = taLeftJustify;
    };

    // A text whose left edge (or centre, for centred texts) is at x; bound to a contact field
    // when field is not 0, showing the stored sample text until an entry is chosen.
    TKLabel *text(const QString &caption, int x, int y, const TextStyle &s, int field = 0)
    {
        // The label is created at the origin and moved at the end. Placing centred or
        // right-aligned text needs l->width, which is read only after the font and caption are
        // set.
        TKLabel *l = card_->insertText(QPoint(0, 0));
        // Shadows are switched off explicitly so that no label inherits one.
        l->shadowStyle = ssNone;
        l->shadowDepth = 0;
        CardFont f;
        f.name = s.font;
        f.setSize(s.points);
        f.color = s.color;
        f.charset = 238;  // Central European
        f.setStyle(fsBold, s.bold);
        f.setStyle(fsItalic, s.italic);
        l->setFont(f);
        l->alignment = s.align;
        l->setCaption(caption);
        // Turns the anchor x into a left edge. Centred text at x = 56 with width 80 gets left 16.
        // Right-justified text at x = 316 with width 100 gets left 216. Left-justified text keeps
        // x.
        l->left = s.align == taCenter ? x - l->width / 2 : s.align == taRightJustify ? x - l->width : x;
        l->top = y;
        // Only bound texts get the field number and the hint flags. Unbound texts such as slogans
        // keep the label's defaults.
        if (field) {
            l->highlightDepth = field;
            l->parentShowHint = false;
            l->showHint = true;
        }
        return l;
    }

    // Solid block with no visible border: the pen takes the fill colour and psClear.
    TKShape *box(QRect r, TColor fill, TjvShapeType kind = jstRectangle)
    {
        TKShape *s = card_->insertShape(r.topLeft());
        s->setRect(r);
        s->shape = kind;
        s->setBrushColor(fill);
        s->penColor = fill;
        s->penStyle = psClear;
        return s;
    }
    // Built on box(), so the border stays hidden. from is the brush colour and to is the
    // gradient's second colour.
    TKShape *gradient(QRect r, TColor from, TColor to, TjvFillDirection dir, TjvShapeType kind = jstRectangle)
    {
        TKShape *s = box(r, from, kind);
        s->gradient = true;
        s->gradientColor = to;
        s->fillDirection = dir;
        return s;
    }
    // Border only: the brush is cleared, and the pen is solid in the given colour and width.
    TKShape *outline(QRect r, TColor pen, int width = 1, TjvShapeType kind = jstRectangle)
    {
        TKShape *s = card_->insertShape(r.topLeft());
        s->setRect(r);
        s->shape = kind;
        s->brushStyle = bsClear;
        s->penColor = pen;
        s->penStyle = psSolid;
        s->setPenWidth(width);
        return s;
    }
    // Reads clipart/file under the assets folder and stretches it, keeping proportions, into r. A
    // file that is not a picture throws IoError from load().
    TKImage *picture(const QString &file, QRect r)
    {
        TKImage *img = card_->insertPicture(load(QStringLiteral("clipart/") + file), r.topLeft());
        img->setRect(r);
        img->stretch = true;
        img->proportional = true;
        return img;
    }
    // Reads backgrounds/file under the assets folder and stretches it. No rectangle is given, so
    // the card decides where it goes.
    void background(const QString &file)
    {
        TKImage2 *bg = card_->insertBackground(load(QStringLiteral("backgrounds/") + file));
        bg->stretch = true;
    }

private:
    // Resolves rel against the assets folder and reads the whole file. Bytes that decode to a null
    // Picture become an IoError naming the relative path, which ends the whole command.
    Picture load(const QString &rel)
    {
        const Picture p = Picture::fromFileBytes(readWholeFile(QDir(assets_).filePath(rel)));
        if (p.isNull())
            throw IoError(0, rel + QStringLiteral(": not a picture"));
        return p;
    }
    QString assets_;
    std::unique_ptr<Card> card_;
};

using TS = Composer::TextStyle;

// group becomes the output subfolder and the sheet caption's first part, and name becomes the
// template's file name. size also decides the canvas offsets and the "85 x 54" or "90 x 50"
// caption.
struct Design {
    const char *group;
    const char *name;
    QSize size;
    std::function<void(Composer &)> compose;
};

// Sample texts shown until the card is bound to a chosen entry.
const QString kSampleName = QStringLiteral("Anna Nowak");
const QString kSampleName2 = QStringLiteral("Piotr Zieliński");
const QString kSamplePosition = QStringLiteral("Dyrektor ds. sprzedaży");
const QString kSampleCompany = QStringLiteral("Nordis Consulting");
const QString kSamplePhone = QStringLiteral("tel. +48 22 615 40 20");
const QString kSampleMobile = QStringLiteral("kom. +48 601 234 567");
const QString kSampleEmail = QStringLiteral("anna.nowak@nordis.pl");
const QString kSampleStreet = QStringLiteral("ul. Marszałkowska 84/92");
const QString kSampleCity = QStringLiteral("00-514 Warszawa");
const QString kSampleWeb = QStringLiteral("www.nordis.pl");

// The order here is both the order in which templates are written and the order of cells on the
// contact sheet. There are 13 designs in three groups.
std::vector<Design> designs()
{
    std::vector<Design> out;

    // --- Firmowe: corporate cards with a clear block structure ---
    out.push_back({"Firmowe", "Granat", kCard90x50, [](Composer &c) {
        // Layout: a navy panel 112 wide on the left, a 3-pixel gold stripe at x 112–114, and all
        // contact texts starting at x 134.
        const TColor navy = rgb(24, 44, 82), gold = rgb(201, 162, 74), ink = rgb(40, 44, 52), grey = rgb(110, 116, 128);
        c.box({0, 0, 112, c.h()}, navy);
        c.box({112, 0, 3, c.h()}, gold);
        // Centred at 56, half the panel's width, so the company name sits in the middle of the
        // navy panel.
        c.text(QStringLiteral("NORDIS"), 56, 70, {"Arial", 13, clWhite, true, false, taCenter}, kCompany);
        c.text(QStringLiteral("CONSULTING"), 56, 92, {"Arial", 6, gold, false, false, taCenter});
        c.text(kSampleName, 134, 30, {"Arial", 13, navy, true}, kName);
        c.text(kSamplePosition, 134, 54, {"Arial", 8, grey}, kPosition);
        c.box({134, 78, 40, 2}, gold);
        c.text(kSamplePhone, 134, 96, {"Arial", 8, ink}, kPhone);
        c.text(kSampleMobile, 134, 112, {"Arial", 8, ink}, kMobile);
        c.text(kSampleEmail, 134, 128, {"Arial", 8, ink}, kEmail);
        c.text(kSampleStreet, 134, 150, {"Arial", 7, grey}, kAddress);
        c.text(kSampleCity, 134, 163, {"Arial", 7, grey}, kAddress2);
    }});
    out.push_back({"Firmowe", "Linia", kCard85x54, [](Composer &c) {
        const TColor teal = rgb(0, 121, 128), ink = rgb(33, 37, 41), grey = rgb(108, 117, 125);
        c.box({0, 0, c.w(), 8}, teal);
        c.text(QStringLiteral("Nordis Consulting"), 22, 28, {"Arial", 9, teal, true}, kCompany);
        c.text(kSampleName, 22, 68, {"Arial", 14, ink, true}, kName);
        c.text(kSamplePosition, 22, 94, {"Arial", 8, grey}, kPosition);
        // Starts at the 22-pixel left margin and is w() - 44 wide, which leaves the same 22-pixel
        // margin on the right.
        c.box({22, 122, c.w() - 44, 1}, rgb(206, 212, 218));
        c.text(kSamplePhone, 22, 134, {"Arial", 7, ink}, kPhone);
        c.text(kSampleEmail, 22, 150, {"Arial", 7, ink}, kEmail);
        c.text(kSampleStreet, 180, 134, {"Arial", 7, ink}, kAddress);
        c.text(kSampleCity, 180, 150, {"Arial", 7, ink}, kAddress2);
        c.text(kSampleWeb, 22, 176, {"Arial", 7, teal, true}, kCompanyData);
    }});
    out.push_back({"Firmowe", "Fale", kCard90x50, [](Composer &c) {
        const TColor deep = rgb(22, 62, 120), ink = rgb(45, 55, 72);
        // The background supplies all the graphics here, so only texts follow.
        c.background(QStringLiteral("fale.jpg"));
        c.text(kSampleName, 24, 22, {"Verdana", 13, deep, true}, kName);
        c.text(kSamplePosition, 24, 46, {"Verdana", 7, ink}, kPosition);
        c.text(kSamplePhone, 24, 72, {"Verdana", 7, ink}, kPhone);
        c.text(kSampleEmail, 24, 87, {"Verdana", 7, ink}, kEmail);
        // Right-justified at x 316, so the right edges of this text and the next line up there.
        c.text(QStringLiteral("Nordis Consulting"), 316, 22, {"Verdana", 8, deep, true, false, taRightJustify});
        c.text(kSampleWeb, 316, 38, {"Verdana", 7, ink, false, false, taRightJustify});
    }});
    out.push_back({"Firmowe", "Globus", kCard85x54, [](Composer &c) {
        const TColor violet = rgb(108, 58, 150), ink = rgb(44, 40, 52), grey = rgb(118, 112, 128);
        c.picture(QStringLiteral("globus.jpg"), {22, 24, 52, 52});
        c.text(QStringLiteral("Nordis Travel"), 88, 32, {"Arial", 12, violet, true}, kCompany);
        c.text(QStringLiteral("biuro podróży"), 88, 54, {"Arial", 7, grey, false, true});
        c.box({22, 98, c.w() - 44, 2}, violet);
        c.text(kSampleName, 22, 114, {"Arial", 11, ink, true}, kName);
        c.text(kSamplePosition, 22, 134, {"Arial", 7, grey}, kPosition);
        c.text(kSamplePhone, 22, 160, {"Arial", 7, ink}, kPhone);
        c.text(kSampleEmail, 22, 175, {"Arial", 7, ink}, kEmail);
        c.text(kSampleWeb, 200, 175, {"Arial", 7, violet, true}, kCompanyData);
    }});

    // --- Eleganckie: serif type, quiet colours, centred composition ---
    out.push_back({"Eleganckie", "Papier", kCard90x50, [](Composer &c) {
        const TColor brown = rgb(92, 64, 40), ink = rgb(70, 56, 44);
        c.background(QStringLiteral("papier.jpg"));
        // Every text and the divider are placed around this centre. The divider runs from mid - 24
        // and is 48 wide, so it is centred too.
        const int mid = c.w() / 2;
        c.text(kSampleName, mid, 40, {"Palatino Linotype", 15, brown, false, false, taCenter}, kName);
        c.text(QStringLiteral("Notariusz"), mid, 70, {"Palatino Linotype", 8, ink, false, true, taCenter}, kPosition);
        c.box({mid - 24, 94, 48, 1}, brown);
        c.text(kSampleStreet, mid, 106, {"Palatino Linotype", 7, ink, false, false, taCenter}, kAddress);
        c.text(kSampleCity, mid, 120, {"Palatino Linotype", 7, ink, false, false, taCenter}, kAddress2);
        c.text(kSamplePhone, mid, 140, {"Palatino Linotype", 7, ink, false, false, taCenter}, kPhone);
        c.text(kSampleEmail, mid, 154, {"Palatino Linotype", 7, ink, false, false, taCenter}, kEmail);
    }});
    out.push_back({"Eleganckie", "Noc", kCard90x50, [](Composer &c) {
        const TColor gold = rgb(214, 180, 106), pale = rgb(222, 224, 230), dim = rgb(160, 166, 180);
        c.background(QStringLiteral("noc.jpg"));
        c.text(kSampleName2, 26, 40, {"Georgia", 15, gold}, kName);
        c.text(QStringLiteral("Architekt wnętrz"), 26, 68, {"Georgia", 8, pale, false, true}, kPosition);
        c.box({26, 96, 36, 1}, gold);
        c.text(QStringLiteral("+48 605 112 908"), 26, 112, {"Georgia", 7, pale}, kMobile);
        c.text(QStringLiteral("studio@zielinski-wnetrza.pl"), 26, 128, {"Georgia", 7, pale}, kEmail);
        c.text(QStringLiteral("Kraków · Rynek Główny 12"), 26, 152, {"Georgia", 7, dim}, kAddress);
    }});
    out.push_back({"Eleganckie", "Grafit", kCard85x54, [](Composer &c) {
        const TColor coal = rgb(38, 40, 44), gold = rgb(196, 164, 98), pale = rgb(230, 230, 226);
        c.box({0, 0, c.w(), c.h()}, coal);
        // Inset 10 pixels on every side: starting at 10 and 20 narrower and shorter than the card.
        c.outline({10, 10, c.w() - 20, c.h() - 20}, gold);
        const int mid = c.w() / 2;
        c.text(QStringLiteral("M · K"), mid, 34, {"Palatino Linotype", 12, gold, false, false, taCenter});
        c.text(QStringLiteral("Maria Kowalczyk"), mid, 70, {"Palatino Linotype", 14, pale, false, false, taCenter}, kName);
        c.text(QStringLiteral("KANCELARIA ADWOKACKA"), mid, 104, {"Arial", 6, gold, false, false, taCenter}, kCompany);
        c.text(QStringLiteral("+48 22 828 11 40"), mid, 134, {"Arial", 7, pale, false, false, taCenter}, kPhone);
        c.text(QStringLiteral("biuro@kowalczyk-adwokat.pl"), mid, 150, {"Arial", 7, pale, false, false, taCenter}, kEmail);
    }});
    out.push_back({"Eleganckie", "Bordo", kCard85x54, [](Composer &c) {
        const TColor wine = rgb(110, 28, 46), ink = rgb(50, 40, 44), grey = rgb(124, 112, 116);
        // Wine panel 74 wide on the right edge. The "V" below is centred at w() - 37, the panel's
        // middle.
        c.box({c.w() - 74, 0, 74, c.h()}, wine);
        c.text(QStringLiteral("V"), c.w() - 37, 76, {"Palatino Linotype", 30, clWhite, false, true, taCenter});
        c.text(QStringLiteral("Vinoteka Bordo"), 22, 30, {"Palatino Linotype", 9, wine, true}, kCompany);
        c.text(kSampleName2, 22, 76, {"Palatino Linotype", 14, ink}, kName);
        c.text(QStringLiteral("sommelier"), 22, 102, {"Palatino Linotype", 8, grey, false, true}, kPosition);
        c.text(QStringLiteral("+48 512 330 771"), 22, 142, {"Arial", 7, ink}, kMobile);
        c.text(QStringLiteral("piotr@vinotekabordo.pl"), 22, 158, {"Arial", 7, ink}, kEmail);
        c.text(QStringLiteral("ul. Długa 27, Gdańsk"), 22, 174, {"Arial", 7, grey}, kAddress);
    }});

    // --- Kreatywne: bold colour, pictures, playful structure ---
    out.push_back({"Kreatywne", "Kropki", kCard90x50, [](Composer &c) {
        const TColor orange = rgb(222, 96, 34), ink = rgb(40, 40, 44), grey = rgb(112, 112, 118);
        c.background(QStringLiteral("kropki.jpg"));
        c.text(QStringLiteral("Studio Punkt"), 206, 26, {"Arial", 9, orange, true}, kCompany);
        c.text(QStringLiteral("Ola Wiśniewska"), 206, 62, {"Arial", 12, ink, true}, kName);
        c.text(QStringLiteral("projektantka graficzna"), 206, 88, {"Arial", 7, grey}, kPosition);
        c.text(QStringLiteral("+48 698 450 120"), 206, 126, {"Arial", 7, ink}, kMobile);
        c.text(QStringLiteral("ola@studiopunkt.pl"), 206, 141, {"Arial", 7, ink}, kEmail);
        c.text(QStringLiteral("studiopunkt.pl"), 206, 156, {"Arial", 7, orange, true}, kCompanyData);
    }});
    out.push_back({"Kreatywne", "Liscie", kCard90x50, [](Composer &c) {
        const TColor green = rgb(46, 110, 52), ink = rgb(44, 54, 44), grey = rgb(104, 118, 104);
        c.background(QStringLiteral("liscie.jpg"));
        c.text(QStringLiteral("Zielony Ogród"), 24, 24, {"Verdana", 8, green, true}, kCompany);
        c.text(QStringLiteral("Tomasz Lis"), 24, 62, {"Verdana", 14, ink, true}, kName);
        c.text(QStringLiteral("projektowanie ogrodów"), 24, 88, {"Verdana", 7, grey}, kPosition);
        c.text(QStringLiteral("+48 507 220 418"), 24, 128, {"Verdana", 7, ink}, kMobile);
        c.text(QStringLiteral("tomasz@zielonyogrod.pl"), 24, 143, {"Verdana", 7, ink}, kEmail);
    }});
    out.push_back({"Kreatywne", "Zachod", kCard85x54, [](Composer &c) {
        const TColor coral = rgb(238, 90, 82), amber = rgb(250, 176, 72), ink = rgb(48, 42, 46);
        // Gradient band over the top 84 pixels. The white name and position texts are placed
        // inside it.
        c.gradient({0, 0, c.w(), 84}, coral, amber, jgdLeft);
        c.text(QStringLiteral("Kasia Maj"), 22, 24, {"Arial", 16, clWhite, true}, kName);
        c.text(QStringLiteral("fotografia ślubna"), 22, 54, {"Arial", 8, clWhite}, kPosition);
        c.box({22, 108, 3, 40}, amber);
        c.text(QStringLiteral("+48 733 908 115"), 34, 110, {"Arial", 8, ink}, kMobile);
        c.text(QStringLiteral("kontakt@kasiamaj.pl"), 34, 130, {"Arial", 8, ink}, kEmail);
        c.text(QStringLiteral("kasiamaj.pl"), 22, 170, {"Arial", 8, coral, true}, kCompanyData);
        // Right-justified at w() - 22, which mirrors the 22-pixel left margin of the web address
        // on the same line.
        c.text(QStringLiteral("Poznań i okolice"), c.w() - 22, 170, {"Arial", 7, rgb(140, 130, 134), false, true, taRightJustify});
    }});
    out.push_back({"Kreatywne", "Gwiazda", kCard85x54, [](Composer &c) {
        const TColor navy = rgb(28, 36, 70), sun = rgb(244, 192, 52), pale = rgb(226, 230, 244);
        c.box({0, 0, c.w(), c.h()}, navy);
        // 56 × 56 picture whose right edge is at w() - 22, matching the left margin.
        c.picture(QStringLiteral("gwiazda.emf"), {c.w() - 78, 20, 56, 56});
        c.text(QStringLiteral("Szkoła Tańca"), 22, 28, {"Arial", 8, sun, true}, kCompany);
        c.text(QStringLiteral("GWIAZDA"), 22, 46, {"Arial", 16, clWhite, true});
        c.box({22, 92, 30, 3}, sun);
        c.text(QStringLiteral("Marta Gajewska"), 22, 112, {"Arial", 10, clWhite, true}, kName);
        c.text(QStringLiteral("instruktorka"), 22, 130, {"Arial", 7, pale}, kPosition);
        c.text(QStringLiteral("+48 691 540 300"), 22, 160, {"Arial", 7, pale}, kMobile);
        c.text(QStringLiteral("gwiazda-taniec.pl"), 22, 175, {"Arial", 7, sun}, kCompanyData);
    }});
    out.push_back({"Kreatywne", "Serca", kCard90x50, [](Composer &c) {
        const TColor rose = rgb(214, 70, 104), ink = rgb(60, 44, 52), grey = rgb(130, 110, 118);
        // 10-pixel rose band along the bottom edge, from c.h() - 10 to the bottom.
        c.box({0, c.h() - 10, c.w(), 10}, rose);
        c.picture(QStringLiteral("serca.jpg"), {24, 40, 80, 80});
        c.text(QStringLiteral("Pracownia Tortów"), 124, 34, {"Georgia", 8, rose, true}, kCompany);
        c.text(QStringLiteral("Julia Wrona"), 124, 62, {"Georgia", 15, ink}, kName);
        c.text(QStringLiteral("cukiernik"), 124, 90, {"Georgia", 8, grey, false, true}, kPosition);
        c.text(QStringLiteral("+48 600 410 220"), 124, 124, {"Arial", 7, ink}, kMobile);
        c.text(QStringLiteral("julia@slodkawrona.pl"), 124, 140, {"Arial", 7, ink}, kEmail);
    }});
    return out;
}

// All thumbnails on one sheet with their group and name, for looking at the set.
QImage contactSheet(const std::vector<std::pair<QString, QImage>> &thumbs)
{
    // Cells are sized for 272 × 151 thumbnails with 24 pixels of gap across and 40 below for the
    // shadow and caption. Rows round up: 13 designs give (13 + 3) / 4 = 4 rows, so the sheet is
    // 1208 × 788. An empty list gives 0 rows and a 1208 × 24 sheet.
    const int cols = 4, cellW = 272 + 24, cellH = 151 + 40;
    const int rows = int(thumbs.size() + cols - 1) / cols;
    QImage sheet(cols * cellW + 24, rows * cellH + 24, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 232));
    QPainter p(&sheet);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    p.setFont(f);
    for (int i = 0; i < int(thumbs.size()); ++i) {
        const int x = 24 + (i % cols) * cellW, y = 24 + (i / cols) * cellH;
        // The grey shadow is painted first, offset by 3 pixels, so the thumbnail drawn next covers
        // all of it except the bottom-right edges.
        p.fillRect(x + 3, y + 3, 272, 151, QColor(200, 200, 196));
        p.drawImage(x, y, thumbs[size_t(i)].second);
        p.setPen(QColor(60, 60, 60));
        // Caption in a 20-pixel strip that starts 4 pixels below the 151-high thumbnail area.
        p.drawText(QRect(x, y + 155, 272, 20), Qt::AlignLeft | Qt::AlignVCenter, thumbs[size_t(i)].first);
    }
    return sheet;
}
}  // namespace

// Exit codes: 2 for a usage error, 1 when a picture, template or sheet could not be read or
// written, and 0 otherwise.
static BatchCommandRegistration reg(
    "designs", {"designs ASSETS_DIR OUT_DIR [--sheet SHEET.png]", [](const QStringList &argsIn) {
                    QStringList args = argsIn;
                    QString sheet;
                    const int i = args.indexOf(QStringLiteral("--sheet"));
                    // --sheet and its value are taken out before the positional count is checked.
                    // A --sheet with nothing after it stays in args as an ordinary argument.
                    if (i >= 0 && i + 1 < args.size()) {
                        sheet = args[i + 1];
                        args.remove(i, 2);
                    }
                    if (args.size() != 2) {
                        batchError(QStringLiteral("designs needs the assets folder and an output folder"));
                        return 2;
                    }
                    std::vector<std::pair<QString, QImage>> thumbs;
                    try {
                        // Each design gets its own Composer, so no elements carry over between
                        // cards. The group folder is created before the template is saved into it.
                        for (const Design &d : designs()) {
                            Composer c(args[0], d.size);
                            d.compose(c);
                            const QString dir = QDir(args[1]).filePath(QString::fromUtf8(d.group));
                            QDir().mkpath(dir);
                            SaveTemplate(c.card(), QDir(dir).filePath(QString::fromUtf8(d.name)));
                            // Caption "group / name (format)". Only kCard85x54 is labelled "85 x
                            // 54", and every other size is labelled "90 x 50".
                            thumbs.emplace_back(QStringLiteral("%1 / %2 (%3)")
                                                    .arg(QString::fromUtf8(d.group), QString::fromUtf8(d.name),
                                                         d.size == kCard85x54 ? QStringLiteral("85 x 54")
                                                                              : QStringLiteral("90 x 50")),
                                                renderThumbnail(c.card()));
                        }
                        // The sheet is written only after every template has been saved. A failed
                        // save is turned into an IoError, so it goes through the same error path.
                        if (!sheet.isEmpty() && !contactSheet(thumbs).save(sheet, "PNG"))
                            throw IoError(0, sheet + QStringLiteral(": the sheet could not be written"));
                    } catch (const IoError &e) {
                        batchError(e.text());
                        return 1;
                    }
                    return 0;
                }});
