// "Dopasuj do karty" on the text panel of the program as start-up assembles it.
#include "app/Startup.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/render/CardPainter.h"
#include "designer/render/TextFit.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/TextPanel.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

// The rightmost dark column of the card's own drawing, in card pixels.
int inkRight(const Card &card)
{
    const QImage img = renderCard(card);
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}
}  // namespace

TEST(ShrinkToFitGui, TickingShrinksTheTextAndOneUndoRestoresIt)
{
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
    dir.write("baza.adb", "");
    dir.write("bazaf.adb", "");
    dir.mkdir("szablony");
    Startup startup(dir.path());
    startup.createWindows();
    TForm1 *form = startup.form1();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto *designer = form->findChild<DesignerController *>();
    ASSERT_TRUE(designer);
    TextPanel *panel = form->sPanel1;
    QCheckBox *box = panel->findChild<QCheckBox *>(QStringLiteral("dopasuj"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Dopasuj do karty"));

    TKLabel *text = designer->card().insertText({40, 80});
    designer->document().notifyChanged();
    QTest::mouseClick(form->ScrollBox1, Qt::LeftButton, {}, QPoint(45, 85));
    ASSERT_EQ(designer->currentElement(), text);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(box->isChecked());
    // Typed as a person types it: its own undo step, before the box is ticked.
    panel->sEdit2->setFocus();
    panel->sEdit2->selectAll();
    QTest::keyClicks(panel->sEdit2, QStringLiteral("Konstancja Wielkopolska-Zoltowska-Przybyszewska i Synowie Spolka Jawna"));
    QApplication::processEvents();  // the typing becomes its step, as between a person's keys and clicks
    const Card &card = designer->card();
    ASSERT_GE(inkRight(card), card.width() - 2) << "the long text runs to the card's edge";
    EXPECT_TRUE(panel->zaszeroki->isVisible());

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(text->shrinkToFit());
    const TextFit fit = fitText(card, *text);
    EXPECT_TRUE(fit.shrunk);
    EXPECT_LT(fit.pointSize, 8);
    EXPECT_LE(inkRight(card), card.width() - safeMarginPx() + 1);
    EXPECT_FALSE(panel->zaszeroki->isVisible());

    QApplication::processEvents();

    // One Ctrl+Z puts the text back at its own size, cut at the edge, and keeps the typing.
    QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
    const auto *back = static_cast<const TKLabel *>(designer->card().findByName(QStringLiteral("KLabel1")));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->shrinkToFit());
    EXPECT_EQ(back->caption(), QStringLiteral("Konstancja Wielkopolska-Zoltowska-Przybyszewska i Synowie Spolka Jawna"));
    EXPECT_GE(inkRight(designer->card()), designer->card().width() - 2);
    EXPECT_FALSE(box->isChecked());
}
