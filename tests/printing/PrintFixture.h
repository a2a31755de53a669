#pragma once
// The preview window as the program has it, with a sheet setup on two stocks (A4 landscape,
// Letter portrait) and a card holding a black box and a 20-point text, for the printing tests.
#include "designer/model/CardDocument.h"
#include "designer/model/Elements.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/TCalibrationForm.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"
#include "LayoutBlock.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace printfixture {
enum Stock { A4Landscape = 0, LetterPortrait = 1 };

class PrintWindow {
public:
    PrintWindow()
    {
        dir.write(QStringLiteral("ust90x50.opt"),
                  layoutBlock("A4 poziomo", 9000, 5000, 3, 3, 1500, 1350, "A4", "1")
                      + layoutBlock("Letter pionowo", 8890, 5080, 5, 2, 1270, 1905, "Letter", "0") + "end\r\n");
        form.setSources(&document, &setup);
        form.setPrinterCheckForTesting([this] { return printerInstalled; });
        tessaly::Card &card = document.card();
        tessaly::TKShape *box = card.insertShape(QPoint(20, 20));
        box->setRect(QRect(20, 20, 100, 50));
        box->setBrushColor(tessaly::clBlack);
        text = card.insertText(QPoint(150, 80));
        tessaly::CardFont font = text->font();
        font.name = QStringLiteral("Liberation Sans");
        font.setSize(20);
        text->setFont(font);
        text->setCaption(QStringLiteral("Karta"));
    }
    ~PrintWindow()
    {
        if (form.calibrationForm())
            form.calibrationForm()->close();
        setup.close();
        form.close();
    }

    template <typename T> T *child(const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Picks the stock in the sheet setup, with cut marks, and composes the preview page.
    void compose(Stock stock)
    {
        setup.showForCanvasWidth(340);
        setup.findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(int(stock));
        setup.findChild<QCheckBox *>(QStringLiteral("scznc"))->setChecked(true);
        setup.close();
        form.CreatePages();
    }
    tessaly::TPrintPreview *preview() { return form.printPreview(); }
    const tessaly::SheetLayout &layout() const { return setup.currentLayout(); }
    void clickPrint() { child<QPushButton>("Printbutton")->click(); }

    TempDir dir;
    tessaly::ScopedScriptedDialogs dialogs;
    bool printerInstalled = true;
    tessaly::CardDocument document{tessaly::kCard90x50};
    tessaly::TKLabel *text = nullptr;
    tessaly::TForm2 setup{dir.path()};
    tessaly::TMainForm form{dir.path()};
};

// The areas of the cards' contents (inside the cut marks) on a page at `dpi`, moved by `shift`
// device pixels.
inline QList<QRect> cellAreas(const tessaly::SheetLayout &layout, QSize card, int dpi, QPoint shift = {})
{
    QList<QRect> out;
    for (int c = 0; c < layout.columns; ++c)
        for (int r = 0; r < layout.rows; ++r) {
            const QPoint o = tessaly::cellOrigin(layout, c, r);
            const QRect units(o + QPoint(3, 3), card - QSize(6, 6));
            out.append(QRect(units.topLeft() * dpi / 96, units.size() * dpi / 96).translated(shift));
        }
    return out;
}
}  // namespace printfixture
