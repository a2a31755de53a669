#include "printing/ui/TForm2.h"

#include "platform/core/Phrases.h"
#include "platform/core/UiTexts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Fonts.h"
#include "printing/page/DuplexChoices.h"
#include "printing/ui/SheetPicture.h"
#include "printing/ui/SpinEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

namespace tessaly {
namespace {
// The pictures sit centred on a grey panel of this size.
constexpr int kPanelWidth = 188, kPanelHeight = 184;
// Image1..Image7 stand for the typical sheets; the last one shows any other sheet.
constexpr int kPictures = 8;

const char *const kDesignedStocks[] = {
    "Avery L7413", "Avery L7414, L7415", "Avery C9362 or Similar", "Avery C9312,C32015,C32028",
    "APLI 1612,1620", "Avery 098 - 8373 or Similar", "Plain Paper - Letter", "Plain Paper - A4",
    "MAACO - ML-8550", "Avery 012 - 8371 or Similar",
};

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}
}  // namespace

TForm2::TForm2(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      programDir_(programDir)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowModality(Qt::ApplicationModal);
    setFont(interfaceFont());
    setFixedSize(630, 412);
    // FormCreate: no sheet is shown until a layout is chosen.
    buildControls();
}

void TForm2::buildControls()
{
    sLabel4_ = label(this, "sLabel4", QStringLiteral("Rodzaj papieru :"), 12, 10);

    // Finds a stock among many by any part of its name; the list keeps one row per block, the
    // rows the search leaves out are only hidden.
    sEdit1_ = new QLineEdit(this);
    sEdit1_->setObjectName(QStringLiteral("sEdit1"));
    sEdit1_->setGeometry(12, 28, 230, 22);
    sEdit1_->setPlaceholderText(uiText(UiText::LayoutSearch));
    sEdit1_->setClearButtonEnabled(true);
    connect(sEdit1_, &QLineEdit::textChanged, this, &TForm2::sEdit1Change);

    sListBox1_ = new QListWidget(this);
    sListBox1_->setObjectName(QStringLiteral("sListBox1"));
    sListBox1_->setGeometry(12, 54, 230, 160);
    // Until a layout file is read the list shows the stocks the window was designed for.
    for (const char *name : kDesignedStocks)
        sListBox1_->addItem(QLatin1String(name));
    connect(sListBox1_, &QListWidget::currentRowChanged, this, [this](int) {
        // A change by the mouse is followed by its click; run the selection once.
        clickHandledByChange_ = QApplication::mouseButtons() != Qt::NoButton;
        sListBox1Click();
    });
    connect(sListBox1_, &QListWidget::itemClicked, this, [this](QListWidgetItem *) {
        if (clickHandledByChange_)
            clickHandledByChange_ = false;
        else
            sListBox1Click();
    });

    picturePanel_ = new QFrame(this);
    picturePanel_->setObjectName(QStringLiteral("picturePanel"));
    picturePanel_->setGeometry(254, 28, kPanelWidth, kPanelHeight);
    picturePanel_->setStyleSheet(QStringLiteral("QFrame#picturePanel { background: #808080; border: 1px solid black; }"));
    for (int i = 0; i < kPictures; ++i) {
        auto *img = new SheetPicture(picturePanel_);
        img->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        img->hide();
        images_ << img;
    }

    sMemo1_ = new QPlainTextEdit(this);
    sMemo1_->setObjectName(QStringLiteral("sMemo1"));
    sMemo1_->setGeometry(12, 224, 430, 148);
    sMemo1_->setReadOnly(true);
    sMemo1_->setPlainText(uiText(UiText::LayoutDetails));

    const int rx = 456;
    sLabel3_ = label(this, "sLabel3", QStringLiteral("Korekta marginesów :"), rx, 10);
    QFont bold = sLabel3_->font();
    bold.setBold(true);
    sLabel3_->setFont(bold);
    sLabel3_->adjustSize();

    sLabel1_ = label(this, "sLabel1", QStringLiteral("Lewy margines"), rx, 36);
    splewym_ = new SpinEdit(this);
    splewym_->setObjectName(QStringLiteral("splewym"));
    splewym_->setGeometry(rx, 52, 90, 22);
    sLabel2_ = label(this, "sLabel2", QStringLiteral("Górny margines"), rx, 84);
    spgornym_ = new SpinEdit(this);
    spgornym_->setObjectName(QStringLiteral("spgornym"));
    spgornym_->setGeometry(rx, 100, 90, 22);
    // The fields hold screen pixels, as the composition measures the page.
    sLabel6_ = label(this, "sLabel6", QStringLiteral("px"), rx + 96, 55);
    sLabel7_ = label(this, "sLabel7", QStringLiteral("px"), rx + 96, 103);
    for (SpinEdit *s : {splewym_, spgornym_}) {
        connect(s, &SpinEdit::changed, this, &TForm2::splewymChange);
        connect(s, &SpinEdit::clicked, this, &TForm2::splewymChange);
    }

    auto *save = new BitBtn(Glyph::Save, QStringLiteral("Zapisz zmiany"), this);
    sBitBtn1_ = save;
    sBitBtn1_->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1_->setGeometry(rx, 134, 162, 28);
    sBitBtn1_->setEnabled(false);
    connect(sBitBtn1_, &QPushButton::clicked, this, &TForm2::sBitBtn1Click);

    // Merge: which contact entry fills the bound texts of each card.
    sLabel5_ = label(this, "sLabel5", QStringLiteral("Scalanie z kontaktami :"), rx, 176);
    sLabel5_->setFont(bold);
    sLabel5_->adjustSize();
    auto radio = [this](const char *name, const QString &text, const QString &hint, int y) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        r->setToolTip(hint);
        r->setGeometry(rx, y, 170, 20);
        return r;
    };
    scal0_ = radio("scal0", QStringLiteral("Bez scalania"), QStringLiteral("Każda wizytówka z wpisów wybranych w tabelach"), 196);
    scal1_ = radio("scal1", QStringLiteral("Kontakt na wizytówkę"),
                   QStringLiteral("Kolejne wizytówki arkusza dla kolejnych osób z listy"), 218);
    scal2_ = radio("scal2", QStringLiteral("Kontakt na arkusz"), QStringLiteral("Cały arkusz dla jednej osoby, arkusz po arkuszu"), 240);
    scal0_->setChecked(true);
    szazn_ = new QCheckBox(QStringLiteral("Tylko zaznaczone"), this);
    szazn_->setObjectName(QStringLiteral("szazn"));
    szazn_->setToolTip(QStringLiteral("Tylko osoby zaznaczone w tabeli (Ctrl + klik)"));
    szazn_->setGeometry(rx, 266, 170, 20);
    szazn_->setEnabled(false);
    for (QRadioButton *r : {scal0_, scal1_, scal2_})
        connect(r, &QRadioButton::toggled, this, [this] { szazn_->setEnabled(!scal0_->isChecked()); });

    // Two-sided cards: how the printed sheets are turned, so that each back meets its front.
    sLabel8_ = label(this, "sLabel8", QStringLiteral("Obracanie:"), 12, 381);
    sobr0_ = new QRadioButton(QStringLiteral("po dłuższej krawędzi"), this);
    sobr0_->setObjectName(QStringLiteral("sobr0"));
    sobr0_->setToolTip(QStringLiteral("Dla wizytówek dwustronnych: arkusz obracany jak strona książki"));
    sobr0_->setGeometry(96, 378, 170, 22);
    sobr1_ = new QRadioButton(QStringLiteral("po krótszej krawędzi"), this);
    sobr1_->setObjectName(QStringLiteral("sobr1"));
    sobr1_->setToolTip(QStringLiteral("Dla wizytówek dwustronnych: arkusz obracany jak kartka kalendarza"));
    sobr1_->setGeometry(272, 378, 170, 22);
    // A group of their own (joined before either is checked): the merge choices beside them
    // are a separate choice.
    auto *turn = new QButtonGroup(this);
    for (QRadioButton *r : {sobr0_, sobr1_}) {
        turn->addButton(r);
        connect(r, &QRadioButton::clicked, this, &TForm2::sobrClick);
    }
    sobr0_->setChecked(true);

    scznc_ = new QCheckBox(QStringLiteral("Pokaż znaczniki"), this);
    scznc_->setObjectName(QStringLiteral("scznc"));
    scznc_->setGeometry(rx, 318, 162, 20);
    scznm_ = new QCheckBox(QStringLiteral("Linie cięcia na marginesie"), this);
    scznm_->setObjectName(QStringLiteral("scznm"));
    scznm_->setToolTip(QStringLiteral("Czarne linie 5 mm na marginesie arkusza, na przedłużeniu każdej linii cięcia"));
    scznm_->setGeometry(rx, 337, 170, 18);

    auto *print = new BitBtn(Glyph::Print, QStringLiteral("Drukuj"), this);
    sBitBtn3_ = print;
    sBitBtn3_->setObjectName(QStringLiteral("sBitBtn3"));
    sBitBtn3_->setGeometry(rx, 356, 162, 44);
    QFont big = sBitBtn3_->font();
    big.setBold(true);
    sBitBtn3_->setFont(big);
    sBitBtn3_->setEnabled(false);
    connect(sBitBtn3_, &QPushButton::clicked, this, &TForm2::sBitBtn3Click);
}

bool TForm2::cutMarks() const { return scznc_->isChecked(); }
bool TForm2::marginMarks() const { return scznm_->isChecked(); }

MergeMode TForm2::mergeMode() const
{
    return scal1_->isChecked() ? MergeMode::PerCard : scal2_->isChecked() ? MergeMode::PerSheet : MergeMode::Off;
}

DuplexFlip TForm2::duplexFlip() const { return sobr1_->isChecked() ? DuplexFlip::ShortEdge : DuplexFlip::LongEdge; }

void TForm2::sobrClick()
{
    // Kept for the stock chosen in this showing; before that the choice holds for this run.
    if (!selectedSinceShow_)
        return;
    guarded(this, [&] {
        const QString path = DuplexChoices::pathIn(programDir_);
        DuplexChoices choices = DuplexChoices::load(path);
        if (choices.get(fileName_, currentLayout_.name) == duplexFlip())
            return;
        choices.set(fileName_, currentLayout_.name, duplexFlip());
        choices.save(path);
    });
}

bool TForm2::onlyMarked() const { return mergeMode() != MergeMode::Off && szazn_->isChecked(); }

void TForm2::showForCanvasWidth(int canvasWidth)
{
    canvasWidth_ = canvasWidth;
    if (isVisible()) {
        FormShow();
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    activateWindow();
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sEdit1_->setPlaceholderText(uiText(UiText::LayoutSearch));  // the language may have changed
    if (!event->spontaneous())
        FormShow();
}

void TForm2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    const QStringList stored = file_.names();
    for (int i = 0; i < sListBox1_->count() && i < stored.size(); ++i)
        sListBox1_->item(i)->setText(phrase(stored[i]));
    if (selectedSinceShow_ && sListBox1_->currentRow() >= 0) {
        try {
            sMemo1_->setPlainText(layoutDetails(file_.layout(sListBox1_->currentRow())).join(QLatin1Char('\n')));
        } catch (const LayoutError &) {
        }
    } else {
        sMemo1_->setPlainText(uiText(UiText::LayoutDetails));
    }
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window, as it does any dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TForm2::FormShow()
{
    selectedSinceShow_ = false;
    guarded(this, [&] {
        const QString name = layoutFileNameForCanvas(canvasWidth_);
        file_ = LayoutFile::load(QDir(programDir_).filePath(name));
        fileName_ = name;
        const QSignalBlocker block(sListBox1_);
        sListBox1_->clear();
        // Each stock by the name the language gives it; the row is what picks its layout.
        for (const QString &stored : file_.names())
            sListBox1_->addItem(phrase(stored));
        sEdit1Change();
        sListBox1_->setCurrentRow(-1);
        sBitBtn1_->setEnabled(false);
    });
    // The stock picked in this run shows as chosen again, with the margins it was printed
    // with: the fields and CurrentLayout stay as they are.
    if (selectedInRun_ && fileName_ == chosenFile_) {
        const int row = int(file_.names().indexOf(chosenStock_));
        if (row >= 0 && row < sListBox1_->count() && !sListBox1_->item(row)->isHidden()) {
            const QSignalBlocker block(sListBox1_);
            sListBox1_->setCurrentRow(row);
            blockStart_ = row * LayoutFile::kBlockLines;
            selectedSinceShow_ = true;
        }
    }
    // The stock of the last run, until one is picked in this run.
    if (!selectedInRun_ && !rememberedStock_.isEmpty()) {
        const QList<QListWidgetItem *> found = sListBox1_->findItems(rememberedStock_, Qt::MatchExactly);
        if (!found.isEmpty())
            sListBox1_->setCurrentItem(found.first());
    }
}

void TForm2::sListBox1Click()
{
    const int index = sListBox1_->currentRow();
    if (index < 0)
        return;
    SheetLayout raw, px;
    try {
        // Read and convert into a copy: a malformed value leaves CurrentLayout as it was.
        raw = file_.layout(index);
        px = toPixels(raw);
    } catch (const LayoutError &e) {
        Dialogs::instance().error(this, e.text());
        return;
    }
    blockStart_ = index * LayoutFile::kBlockLines;
    selectedSinceShow_ = true;
    selectedInRun_ = true;
    chosenStock_ = file_.names().value(index);
    chosenFile_ = fileName_;
    currentLayout_ = px;
    spgornym_->setValue(px.topMargin);
    splewym_->setValue(px.leftMargin);
    storedTop_ = px.topMargin;
    storedLeft_ = px.leftMargin;
    showPicture(sheetPictureFor(px), raw);
    const DuplexFlip flip = DuplexChoices::load(DuplexChoices::pathIn(programDir_)).get(fileName_, raw.name);
    (flip == DuplexFlip::ShortEdge ? sobr1_ : sobr0_)->setChecked(true);
    sMemo1_->setPlainText(layoutDetails(raw).join(QLatin1Char('\n')));
    sBitBtn1_->setEnabled(false);
    sBitBtn3_->setEnabled(true);
}

void TForm2::splewymChange()
{
    if (selectedSinceShow_)
        sBitBtn1_->setEnabled(true);
}

void TForm2::sBitBtn1Click()
{
    guarded(this, [&] {
        const int top = spgornym_->value(), left = splewym_->value();
        try {
            file_.setMargins(blockStart_ / LayoutFile::kBlockLines,
                             top != storedTop_ ? std::optional<int>(top) : std::nullopt,
                             left != storedLeft_ ? std::optional<int>(left) : std::nullopt);
        } catch (const LayoutError &e) {
            Dialogs::instance().error(this, e.text());
            return;
        }
        // Lines kept from a file of the other format (this showing could not read its own)
        // must not replace this format's file.
        const QString name = layoutSaveFileNameForCanvas(canvasWidth_);
        // The lines in memory hold the new margins even if writing fails below.
        storedTop_ = top;
        storedLeft_ = left;
        if (!name.isEmpty() && name == fileName_)
            file_.save(QDir(programDir_).filePath(name));
        sBitBtn1_->setEnabled(false);
    });
}

void TForm2::sBitBtn3Click()
{
    currentLayout_.topMargin = spgornym_->value();
    currentLayout_.leftMargin = splewym_->value();
    emit stockChosen(currentLayout_.name);
    emit printRequested();
    close();
}

void TForm2::sEdit1Change()
{
    const QString search = sEdit1_->text();
    for (int i = 0; i < sListBox1_->count(); ++i) {
        QListWidgetItem *item = sListBox1_->item(i);
        item->setHidden(!layoutNameMatches(item->text(), search));
    }
    // A stock the search hides is no longer shown as chosen; CurrentLayout keeps it, as it
    // does when the list is refilled.
    if (const QListWidgetItem *item = sListBox1_->currentItem(); item && item->isHidden()) {
        const QSignalBlocker block(sListBox1_);
        sListBox1_->setCurrentRow(-1);
    }
}

void TForm2::showPicture(int number, const SheetLayout &raw)
{
    for (SheetPicture *img : images_)
        img->hide();
    SheetPicture::Sheet sheet;
    if (!SheetPicture::sheetOf(raw, &sheet))
        return;
    // The typical sheets have pictures of their own; every other sheet is drawn all the same.
    SheetPicture *img = images_[number >= 1 && number < kPictures ? number - 1 : kPictures - 1];
    img->setSheet(sheet);
    const QSize size = SheetPicture::pictureSize(sheet).boundedTo(QSize(kPanelWidth - 2, kPanelHeight - 2));
    img->setGeometry((kPanelWidth - size.width()) / 2, (kPanelHeight - size.height()) / 2, size.width(), size.height());
    img->show();
}
}  // namespace tessaly
