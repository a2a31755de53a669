#pragma once
#include "printing/layout/LayoutFile.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/page/Duplex.h"
#include "printing/page/PageComposer.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tessaly {
class SheetPicture;
class SpinEdit;

// The sheet setup window: the user picks the label stock, sees its sheet, corrects the grid's
// position and starts printing. The selected layout (CurrentLayout) stays here, in screen
// pixels, for page composition to read.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(const QString &programDir, QWidget *parent = nullptr);

    // Shows the window modally for a card canvas of this width (340 for 90 x 50 cards,
    // 321 for 85 x 54); the width picks the layout file.
    void showForCanvasWidth(int canvasWidth);
    int canvasWidth() const { return canvasWidth_; }

    // The layout page composition reads, in screen pixels.
    const SheetLayout &currentLayout() const { return currentLayout_; }
    // "Pokaż znaczniki": whether cut marks are drawn.
    bool cutMarks() const;
    // "Linie cięcia na marginesie": whether the grid's cut lines are marked in the margin.
    bool marginMarks() const;
    // Both kinds of marks, as page composition takes them.
    PageMarks pageMarks() const { return PageMarks(cutMarks(), marginMarks()); }
    // How bound texts are filled: off (the entries chosen in the grids), one personal entry
    // per card, or one per sheet.
    MergeMode mergeMode() const;
    // "Obracanie": how the sheets of a two-sided card are turned over; each stock keeps its own.
    DuplexFlip duplexFlip() const;
    // Whether a merge takes only the entries marked in the personal grid.
    bool onlyMarked() const;
    // The first line of the selected block in the layout file.
    int blockStart() const { return blockStart_; }
    const LayoutFile &layoutFile() const { return file_; }
    // The stock printed on last (kept by the program between runs): the first showing in a
    // run selects it when the list holds it, until a stock has been selected.
    void setRememberedStock(const QString &name) { rememberedStock_ = name; }

signals:
    // "Drukuj" was pressed: CurrentLayout holds the margins to compose with.
    void printRequested();
    // "Drukuj" was pressed on this stock: the program remembers it for the next run.
    void stockChosen(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    void sListBox1Click();
    void splewymChange();
    void sBitBtn1Click();
    void sBitBtn3Click();
    void sEdit1Change();
    void sobrClick();
    void buildControls();
    // Shows the picture of a sheet: number is its typical sheet (1..7), 0 for any other.
    void showPicture(int number, const SheetLayout &raw);

    QString programDir_;
    int canvasWidth_ = 340;
    LayoutFile file_;
    QString fileName_;  // the file the lines in memory came from
    SheetLayout currentLayout_;
    int blockStart_ = 0;
    // Margins are saved only into the block chosen since the window was last shown, so edited
    // margins never land in a block the user did not pick (or in the other format's file).
    bool selectedSinceShow_ = false;
    QString rememberedStock_;
    bool selectedInRun_ = false;
    // The stock last picked in this run, by its stored name, and the layout file it is in.
    QString chosenStock_, chosenFile_;
    bool clickHandledByChange_ = false;
    // The margins as the fields were last given them from the file: saving writes only a field
    // the user changed, so an untouched margin keeps its stored 1/100 mm (a value that does
    // not come back the same through pixels).
    int storedTop_ = 0, storedLeft_ = 0;

    QLabel *sLabel4_, *sLabel3_, *sLabel1_, *sLabel2_;
    QLineEdit *sEdit1_;  // search in the list of stocks
    QListWidget *sListBox1_;
    QPlainTextEdit *sMemo1_;
    QFrame *picturePanel_;
    QList<SheetPicture *> images_;
    SpinEdit *splewym_, *spgornym_;
    QPushButton *sBitBtn1_, *sBitBtn3_;
    QCheckBox *scznc_, *scznm_;
    QLabel *sLabel6_, *sLabel7_;  // the unit of the margin fields
    QLabel *sLabel5_;
    QRadioButton *scal0_, *scal1_, *scal2_;
    QCheckBox *szazn_;
    QLabel *sLabel8_;
    QRadioButton *sobr0_, *sobr1_;
};
}  // namespace tessaly
