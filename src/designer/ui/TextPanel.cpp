/*
 * Builds the text-element panel as a fixed layout: the constructor creates each control at
 * absolute coordinates inside a 185×481 panel using the ui builders, and keeps it in a public
 * member pointer. Every control has the panel as its Qt parent, so the panel deletes them all when
 * it is destroyed. The numeric edits and their UpDown spinners are set up as separate widgets with
 * matching starting values: sEdit1 "8" with UpDown2 at 8, and sEdit4 "2" with UpDown3 at 2. Only
 * UpDown3 is tied to its edit here. Connecting any control to the card is left to the code that
 * holds the panel.
 */
#include "designer/ui/TextPanel.h"

#include "designer/ui/UiBuild.h"

namespace tessaly {
using namespace ui;

TextPanel::TextPanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel1"));
    setGeometry(576, 64, 185, 481);

    // An empty caption leaves a glyph-only button, so the tooltip is its only name.
    sBitBtn1 = bitBtn(this, "sBitBtn1", 8, 8, 25, 25, Glyph::BringToFront, QString(), QStringLiteral("Przesuń na wierzch"));
    sBitBtn2 = bitBtn(this, "sBitBtn2", 36, 8, 25, 25, Glyph::SendToBack, QString(), QStringLiteral("Przesuń na spód"));

    // The 111-pixel width leaves the check box to the right of the two 25-pixel layer buttons at x
    // 8 and 36.
    dopasuj = checkBox(this, "dopasuj", 66, 12, 111, 17, QStringLiteral("Dopasuj do karty"),
                       QStringLiteral("Zmniejsz czcionkę, aż tekst zmieści się na wizytówce"));
    sLabel5 = label(this, "sLabel5", 8, 40, QStringLiteral("Tekst :"));
    // The card cuts a text wider than itself at its edge: the panel says so beside the text.
    zaszeroki = label(this, "zaszeroki", 52, 40, QStringLiteral("Szerszy niż wizytówka"),
                      QStringLiteral("Tekst jest szerszy niż wizytówka: część poza jej brzegiem nie będzie "
                                     "widoczna ani wydrukowana."));
    // The red text makes the warning stand apart from the black captions around it.
    zaszeroki->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Starts hidden; nothing in the constructor shows it.
    zaszeroki->setVisible(false);
    // The edit starts with placeholder text rather than empty.
    sEdit2 = edit(this, "sEdit2", 8, 54, 169, 21, QStringLiteral("tekst"), QStringLiteral("Wprowadź tekst"));
    sLabel6 = label(this, "sLabel6", 8, 80, QStringLiteral("Czcionka :"));
    jvFontComboBox1 = make<QFontComboBox>(this, "jvFontComboBox1", 8, 94, 169, 21);
    jvFontComboBox1->setToolTip(QStringLiteral("Wybierz czcionke"));
    // Only scalable fonts are listed, so any size the spinner allows can be drawn.
    jvFontComboBox1->setFontFilters(QFontComboBox::ScalableFonts);
    jvFontComboBox1->setMaxVisibleItems(12);

    sEdit1 = edit(this, "sEdit1", 8, 122, 33, 21, QStringLiteral("8"), QStringLiteral("Rozmiar czcionki"));
    UpDown2 = make<UpDown>(this, "UpDown2", 41, 122, 15, 21);
    // The range 6 to 72 with an increment of 2 keeps sizes even when stepping up from the default
    // 8: 8, 10, … 72.
    UpDown2->setRange(6, 72);
    UpDown2->setIncrement(2);
    // Must equal the "8" in sEdit1 above; change both together.
    UpDown2->setPosition(8);
    sBitBtn8 = toggleBtn(this, "sBitBtn8", 64, 121, 23, 23, Glyph::Bold, QStringLiteral("Pogrubienie"));
    sBitBtn9 = toggleBtn(this, "sBitBtn9", 88, 121, 23, 23, Glyph::Italic, QStringLiteral("Nachylenie"));
    sBitBtn10 = toggleBtn(this, "sBitBtn10", 112, 121, 23, 23, Glyph::Underline, QStringLiteral("Podkreślenie"));
    // Unlike its neighbours, the outline toggle has no tooltip, and it sits after a 19-pixel gap
    // from the underline button.
    sBitBtn23 = toggleBtn(this, "sBitBtn23", 154, 121, 23, 23, Glyph::Outline);

    // The three alignment toggles all start unpressed.
    sBitBtn11 = toggleBtn(this, "sBitBtn11", 64, 148, 23, 23, Glyph::AlignLeft, QStringLiteral("Wyrównanie do lewej"));
    sBitBtn12 = toggleBtn(this, "sBitBtn12", 88, 148, 23, 23, Glyph::AlignCenter, QStringLiteral("Centrowanie"));
    sBitBtn13 = toggleBtn(this, "sBitBtn13", 112, 148, 23, 23, Glyph::AlignRight, QStringLiteral("Wyrównanie do prawej"));

    sLabel8 = label(this, "sLabel8", 8, 180, QStringLiteral("Kolor tekstu :"));
    Shape2 = make<ColorSwatch>(this, "Shape2", 96, 178, 81, 17);
    Shape2->setToolTip(QStringLiteral("Kolor tekstu"));
    Shape2->setColor(Qt::black);
    // The two swatches start with different borders: a 2-pixel red one here and a 1-pixel black
    // one on the shadow swatch.
    Shape2->setBorder(Qt::red, 2);
    sLabel9 = label(this, "sLabel9", 8, 200, QStringLiteral("Kolor cienia :"));
    Shape1 = make<ColorSwatch>(this, "Shape1", 96, 198, 81, 17);
    Shape1->setToolTip(QStringLiteral("Kolor cienia"));
    Shape1->setColor(QColor(128, 128, 128));
    Shape1->setBorder(Qt::black, 1);

    // Sits under both swatches and spans the panel's inner width, 8 to 177.
    HexaColorPicker2 = make<HexaColorPicker>(this, "HexaColorPicker2", 8, 220, 169, 118);
    HexaColorPicker2->setHintFormat(QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex"));

    // The eight shadow directions ring the distance field, each where its shadow falls.
    sLabel10 = label(this, "sLabel10", 8, 368, QStringLiteral("Cień :"));
    // The buttons form a 3×3 grid from x 56 to 152 and y 344 to 410. sup and sdown are 48 wide, so
    // they cover the middle column above and below the distance edit and its spinner (x 81 to
    // 127).
    supleft = toggleBtn(this, "supleft", 56, 344, 24, 22, Glyph::ShadowUpLeft);
    sup = toggleBtn(this, "sup", 80, 344, 48, 22, Glyph::ShadowUp);
    supright = toggleBtn(this, "supright", 128, 344, 24, 22, Glyph::ShadowUpRight);
    sleft = toggleBtn(this, "sleft", 56, 366, 24, 22, Glyph::ShadowLeft);
    // The centred distance edit starts at "2", which matches UpDown3's starting position.
    sEdit4 = edit(this, "sEdit4", 81, 366, 32, 22, QStringLiteral("2"), QStringLiteral("Przesunięcie"));
    sEdit4->setAlignment(Qt::AlignCenter);
    UpDown3 = make<UpDown>(this, "UpDown3", 113, 366, 14, 22);
    // Offsets run from 0 to 25. No increment is set, unlike the font-size spinner.
    UpDown3->setRange(0, 25);
    UpDown3->setPosition(2);
    sright = toggleBtn(this, "sright", 128, 366, 24, 22, Glyph::ShadowRight);
    sdownleft = toggleBtn(this, "sdownleft", 56, 388, 24, 22, Glyph::ShadowDownLeft);
    sdown = toggleBtn(this, "sdown", 80, 388, 48, 22, Glyph::ShadowDown);
    sdownright = toggleBtn(this, "sdownright", 128, 388, 24, 22, Glyph::ShadowDownRight);
    // The association needs both widgets to exist first, so it comes after the ring is built.
    UpDown3->associate(sEdit4);

    // Pairs with the "Wskaż" button beside it; the two are independent widgets.
    ztab = checkBox(this, "ztab", 8, 418, 118, 17, QStringLiteral("Dane z tabeli"), QStringLiteral("Pobierz dane z tabeli"));
    sButton7 = button(this, "sButton7", 130, 416, 49, 25, QStringLiteral("Wskaż"),
                      QStringLiteral("Wskaż które dane maja byc pobierane ( Kliknij na przycisk wskaż a następnie na "
                                     "wybrane pole formularza danych osobowych lub firmy)"));
    // The delete button spans the full inner width at the bottom of the 481-pixel panel.
    sButton2 = button(this, "sButton2", 8, 448, 169, 25, QStringLiteral("Usuń"), QStringLiteral("Usuń element z wizytówki"));
}
}  // namespace tessaly
