#include "designer/ui/TForm1.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/ui/UiBuild.h"
#include "platform/core/AppInfo.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/Phrases.h"
#include "platform/core/UiTexts.h"
#include "platform/rtf/RtfReader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/StringGrid.h"
#include "platform/skins/SkinFile.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/StatusLine.h"
#include "shell/language/Translatable.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScreen>

namespace tessaly {
using namespace ui;

namespace {
// Names written for lines the settings file lacks.
const QByteArray kHeaderName = "Tessaly";
const QByteArray kLanguageName = "jezyk";
const QByteArray kSkinName = "wyglad";
// The built-in texts are Polish; English is the language file shipped for everyone else.
const char *kBuiltInLanguage = "Polski";
const char *kOtherLanguage = "English";

QPixmap bannerPicture(QSize size)
{
    const qreal dpr = 2.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(22, 58, 104));
    g.setColorAt(0.55, QColor(44, 104, 170));
    g.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(QRect(QPoint(), size), g);
    // A row of small cards fading to the right: the program at a glance.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 200 + i * 54;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 26 + i * 6));
        p.drawRoundedRect(QRectF(x, 5, 30, 16), 2, 2);
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(11, 1, 200, size.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tessaly"));
    p.setPen(Qt::white);
    p.drawText(QRectF(10, 0, 200, size.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tessaly"));
    f.setPixelSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(210, 226, 246));
    p.drawText(QRectF(86, 1, 200, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               uiText(UiText::BannerSubtitle));
    return pm;
}
}  // namespace

TForm1::Hooks &TForm1::defaultHooks()
{
    static Hooks hooks;
    return hooks;
}

TForm1::TForm1(const QString &programDir, QWidget *parent) : TForm1(programDir, defaultHooks(), parent) {}

TForm1::TForm1(const QString &programDir, const Hooks &hooks, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      programDir_(programDir),
      hooks_(hooks)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(kAppTitle));
    setFont(interfaceFont());
    // The window may grow (the card's area grows with it), never shrink below its layout.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    buildControls();
    connectSettingsPanel();
    setUp();
}

TForm1::~TForm1()
{
    // The message texts follow the language of this window; without it they are the built-in ones.
    for (int i = 0; i < int(UiText::Count); ++i)
        setUiText(UiText(i), QString());
    // The window hides as its base class takes it down, and a field that had the focus then
    // reports its editing finished: no handler may run on a window no longer whole.
    for (QLineEdit *field : {scox, scoy, scow, scoh})
        field->blockSignals(true);
}

QString TForm1::programFile(const QString &relative) const
{
    return QDir(programDir_).filePath(relative);
}

void TForm1::buildControls()
{
    Image2 = make<QLabel>(this, "Image2", 0, 0, 761, 25);
    Image2->setPixmap(bannerPicture(QSize(761, 25)));
    sPanel2 = new Toolbar(this);
    sBitBtn18 = bitBtn(this, "sBitBtn18", 736, 0, 24, 25, Glyph::Settings, QString(),
                       QStringLiteral("Ustawienia , informacje"));
    // The side of the card shown, on the banner left of the settings button.
    sideSwitch = new SideSwitch(this);
    sideSwitch->move(736 - 4 - sideSwitch->width(), 2);

    sPanel8 = make<Panel>(this, "sPanel8", 0, 64, 47, 209);
    main_stringgrid = make<StringGrid>(this, "main_stringgrid", 48, 64, 135, 121);
    main_stringgrid1 = make<StringGrid>(this, "main_stringgrid1", 48, 189, 135, 80);

    sPanel5 = make<Panel>(this, "sPanel5", 184, 64, 47, 209);
    cox = label(sPanel5, "cox", 6, 8, QStringLiteral("X:"));
    scox = edit(sPanel5, "scox", 4, 24, 39, 21);
    coy = label(sPanel5, "coy", 6, 56, QStringLiteral("Y:"));
    scoy = edit(sPanel5, "scoy", 4, 72, 39, 21);
    // The size of the element, under its position.
    cow = label(sPanel5, "cow", 6, 104, QStringLiteral("Szer.:"), QStringLiteral("Szerokość"));
    scow = edit(sPanel5, "scow", 4, 120, 39, 21);
    coh = label(sPanel5, "coh", 6, 152, QStringLiteral("Wys.:"), QStringLiteral("Wysokość"));
    scoh = edit(sPanel5, "scoh", 4, 168, 39, 21);
    // The panel's whole width: the interface font may still grow after they are made.
    for (QLabel *l : {cox, coy, cow, coh})
        l->resize(40, l->height());
    for (QWidget *w : std::initializer_list<QWidget *>{cox, coy, scox, scoy, cow, coh, scow, scoh})
        w->setVisible(false);

    ScrollBox1 = new CardCanvas(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(233, 73, 340, 189);

    sPanel6 = new ContactPanel(this);
    // The one free strip of the fixed layout: the top of the contact panel, under the save
    // gauge, which covers it only while a template is being saved.
    statusLine = new StatusLine(sPanel6);
    statusLine->setObjectName(QStringLiteral("StatusLine"));
    statusLine->setGeometry(8, 8, 553, 22);
    statusLine->stackUnder(sPanel6->pgb2);
    // Its texts are messages of the program, not captions of a language file.
    statusLine->setProperty(kTranslatableProperty, false);
    sPanel1 = new TextPanel(this);
    sPanel3 = new ShapePanel(this);
    sPanel4 = new PicturePanel(this);
    sPanel7 = new SettingsPanel(this);
    sPanel1->setVisible(false);
    sPanel3->setVisible(false);
    sPanel4->setVisible(false);
    sPanelQr = new CodePanel(this);
    sPanelQr->setVisible(false);

    red1 = make<QTextBrowser>(this, "red1", 0, 63, 576, 481);
    red1->setReadOnly(true);
    red1->setOpenLinks(false);
    red1->setVisible(false);
    // Left of the view's scroll bar, so it never covers the bar's arrow.
    sBitBtnZamknij = bitBtn(this, "sBitBtnZamknij", 576 - 44, 63 + 4, 22, 22, Glyph::Close, QString(),
                            QStringLiteral("Zamknij pomoc"));
    sBitBtnZamknij->setVisible(false);
    connect(sBitBtnZamknij, &QAbstractButton::clicked, red1, &QWidget::hide);
    // The button follows the view, whoever shows or hides it.
    red1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(false);

    OpenPictureDialog1 = new FileDialog(QStringLiteral("OpenPictureDialog1"), this);
    SaveDialog1 = new FileDialog(QStringLiteral("SaveDialog1"), this);
    SaveDialog1->setTitle(QStringLiteral("Zapisz szablon"));
    buildDesignAids();
}

void TForm1::buildDesignAids()
{
    // The status line leaves the right of its strip, under the card, to the align row.
    sAlignBar = new AlignBar(sPanel6);
    sAlignBar->move(sPanel6->width() - 8 - AlignBar::kWidth, 8);
    sAlignBar->stackUnder(sPanel6->pgb2);
    statusLine->resize(sAlignBar->x() - 16, statusLine->height());
    connect(sPanel7->scMargines, &QCheckBox::toggled, this, [this](bool on) {
        settings_.setKeyedValue(kSafeMarginName, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(sAlignBar->sBtnSnap, &QAbstractButton::clicked, this, [this] {
        const bool on = !sAlignBar->sBtnSnap->isOn();
        sAlignBar->sBtnSnap->setOn(on);
        settings_.setKeyedValue(kSnappingName, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    layoutForSize();
}

bool TForm1::safeMarginShown() const
{
    return settings_.keyedValue(kSafeMarginName) == QLatin1String("1");
}

void TForm1::layoutForSize()
{
    // At the default size every control keeps its place; more room goes to the card and the
    // contact grids: a third of the width gained (at most 200 pixels) and all of the height
    // gained go to the grids, three fifths of that height to the personal one.
    const int dw = std::max(0, width() - kClientWidth), dh = std::max(0, height() - kClientHeight);
    const int gw = std::min(dw / 3, 200), dh1 = dh * 3 / 5;
    sPanel8->resize(47, 209 + dh);
    main_stringgrid->setGeometry(48, 64, 135 + gw, 121 + dh1);
    main_stringgrid1->setGeometry(48, 189 + dh1, 135 + gw, 80 + dh - dh1);
    // The one column fills the grid's width.
    for (StringGrid *grid : {main_stringgrid, main_stringgrid1})
        grid->setDefaultColWidth(131 + gw);
    sPanel5->setGeometry(184 + gw, 64, 47, 209 + dh);
    // Every side panel, the code's too, stands right of the card's area.
    for (QWidget *w : std::initializer_list<QWidget *>{sPanel1, sPanel3, sPanel4, sPanelQr, sPanel7})
        w->move(576 + dw, 64);
    sBitBtn18->move(736 + dw, 0);
    Image2->resize(761 + dw, 25);
    sPanel2->resize(761 + dw, 39);
    sPanel6->setGeometry(0, 272 + dh, 577 + dw, 273);
    sAlignBar->move(sPanel6->width() - 8 - AlignBar::kWidth, 8);
    red1->resize(576 + dw, 481 + dh);
    sBitBtnZamknij->move(red1->width() - 44, 63 + 4);
    ScrollBox1->setArea(kCanvasArea.adjusted(gw, 0, dw, dh), kCanvasArea);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (sAlignBar)
        layoutForSize();
}

void TForm1::connectSettingsPanel()
{
    connect(sBitBtn18, &QAbstractButton::clicked, this, &TForm1::sBitBtn18Click);
    connect(sPanel7->sButton9, &QAbstractButton::clicked, this, &TForm1::sButton9Click);
    connect(sPanel7->sButton10, &QAbstractButton::clicked, this, &TForm1::Buttonpomoc);
    connect(sPanel7->sButton12, &QAbstractButton::clicked, this, &TForm1::edobrazu);
    connect(sPanel7->sButton13, &QAbstractButton::clicked, this, &TForm1::edinfo);
    connect(sPanel7->slng, &QComboBox::activated, this, &TForm1::slngChange);
    connect(sPanel7->swgl, &QComboBox::activated, this, &TForm1::swglChange);
    connect(sPanel7->sButton11, &QAbstractButton::clicked, this, &TForm1::ustawinieniaclick);
}

void TForm1::sBitBtn18Click()
{
    // The click mode ends in the editing controller, which listens to the same button.
    sPanel1->hide();
    sPanel3->hide();
    sPanel4->hide();
    sPanelQr->hide();
    sPanel7->show();
}

void TForm1::showHelp(int labelNumber)
{
    red1->setVisible(!red1->isVisible());
    guarded(this, [this, labelNumber] {
        // The name comes from a language file: it may only name a file inside pomoc.
        const QString name = languageString(labelNumber);
        if (!isPlainEntryName(name))
            throw IoError(kInvalidFilename, uiText(UiText::HelpNotReadable).arg(name));
        const QByteArray bytes = readWholeFile(programDir_ + QStringLiteral("/pomoc/") + name);
        readRichOrPlainText(bytes, red1->document());
    });
}

QString TForm1::languageFile(const QString &language) const
{
    if (!isPlainEntryName(language))
        return QString();
    const QString dir = programFile(QStringLiteral("lng"));
    const QString exact = QDir(dir).filePath(language + QStringLiteral(".lng"));
    if (QFileInfo::exists(exact))
        return exact;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString entry = it.fileName();
        if (entry.size() == language.size() + 4 && entry.startsWith(language) &&
            entry.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            return it.filePath();
    }
    return exact;
}

void TForm1::slngChange(int index)
{
    QComboBox *box = sPanel7->slng;
    // The entry that was found in lng, whatever the case of its extension.
    QString file = index >= 0 && index < box->count() ? box->itemData(index).toString() : QString();
    if (file.isEmpty())
        file = languageFile(box->currentText());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    loadLanguage(file);
    refreshAfterLanguage();
}

void TForm1::swglChange(int index)
{
    Q_UNUSED(index);
    skins_.applySkin(chosenSkin());
}

QString TForm1::chosenSkin() const
{
    // An item shows the skin by the language's name for it and keeps its folder's name; a
    // typed name is taken as it stands.
    const QComboBox *box = sPanel7->swgl;
    const int i = box->findText(box->currentText());
    return i >= 0 ? box->itemData(i).toString() : box->currentText();
}

void TForm1::showSkin(const QString &name)
{
    QComboBox *box = sPanel7->swgl;
    const int i = box->findData(name);
    box->setEditText(i >= 0 ? box->itemText(i) : name);
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    QComboBox *box = sPanel7->swgl;
    const QString chosen = chosenSkin();
    for (int i = 0; i < box->count(); ++i)
        box->setItemText(i, phrase(box->itemData(i).toString()));
    showSkin(chosen);
    sAlignBar->refreshFitText();
}

void TForm1::ustawinieniaclick()
{
    settings_.setValue(SettingsLines::kHeaderLine, QStringLiteral(" ustawienia"));
    settings_.setValue(SettingsLines::kLanguageLine, sPanel7->slng->currentText());
    settings_.setValue(SettingsLines::kSkinLine, chosenSkin());
    guarded(this, [this] { writeFileAtomic(programFile(QStringLiteral("ustawienia.opt")), settings_.toBytes()); });
    sPanel7->setFocus();
}

void TForm1::runStep(const std::function<void()> &step)
{
    // A failed step is reported and the next one runs: a contact list left unread must not
    // keep the language list or the canvas from being set up.
    guarded(this, step);
}

void TForm1::setUp()
{
    // 1. One entry per shape kind and gradient layout.
    runStep([this] { sPanel3->fillLists(); });
    // 2. Widgets are drawn off screen first anyway (Qt's backing store), so moving elements on
    //    the canvas does not flicker; nothing to switch on.
    // 3, 4. The skin engine: its directory, the list of skins, the first skin found.
    runStep([this] {
        skins_.setSkinDirectory(programFile(QStringLiteral("skins")));
        QString first;
        const QStringList names = skins_.skinNames(&first);
        skins_.applySkin(first);
        sPanel7->swgl->clear();
        for (const QString &name : names)
            sPanel7->swgl->addItem(phrase(name), name);
    });
    // 5. The settings lines.
    readSettings();
    sPanel7->scMargines->setChecked(safeMarginShown());
    sAlignBar->sBtnSnap->setOn(settings_.keyedValue(kSnappingName) == QLatin1String("1"));
    // 6. The saved skin, and the name the engine now holds.
    runStep([this] {
        skins_.applySkin(settings_.value(SettingsLines::kSkinLine));
        showSkin(skins_.skinName());
    });
    // 7. The saved language, loaded at first show.
    runStep([this] { sPanel7->slng->setEditText(settings_.value(SettingsLines::kLanguageLine)); });
    // 8. Contact grids: 131-pixel column, 18-pixel rows.
    runStep([this] {
        for (StringGrid *grid : {main_stringgrid, main_stringgrid1}) {
            grid->horizontalHeader()->setDefaultSectionSize(131);
            grid->verticalHeader()->setDefaultSectionSize(18);
        }
    });
    // 9-11. Contact lists and grids.
    if (hooks_.loadContacts)
        runStep([this] { hooks_.loadContacts(*this); });
    // 12. The languages found in lng.
    runStep([this] { fillLanguageList(); });
    // 13. The fresh canvas in the 90 x 50 format, and the shape preview.
    ScrollBox1->setGeometry(233, 73, 340, 189);
    sPanel3->jvShape1->setKind(ShapePreview::kSquare);
    sPanel3->jvShape1->setFillDirection(ShapePreview::kFillDown);
    sPanel3->jvShape1->update();
}

void TForm1::readSettings()
{
    runStep([this] { settings_ = SettingsLines::fromBytes(readWholeFile(programFile(QStringLiteral("ustawienia.opt")))); });
    // A missing or short file still leaves three lines in memory, so the settings panel can
    // save a complete file; the skin line takes the skin the engine holds.
    const int found = settings_.count();
    if (found > 0 && found < SettingsLines::kRequiredLines)
        Dialogs::instance().error(this, sPanel7->messageString(UiText::SettingsIncomplete));
    else if (found == 0 && QFileInfo::exists(programFile(QStringLiteral("ustawienia.opt"))))
        Dialogs::instance().error(this, sPanel7->messageString(UiText::SettingsEmpty));
    settings_.ensureLine(SettingsLines::kHeaderLine, kHeaderName, QStringLiteral(" ustawienia"));
    // No language chosen yet (no line, or an empty one as shipped): the locale's, for this
    // run; saving the settings keeps it.
    settings_.ensureLine(SettingsLines::kLanguageLine, kLanguageName, QString());
    if (settings_.value(SettingsLines::kLanguageLine).isEmpty())
        settings_.setValue(SettingsLines::kLanguageLine, localeLanguage());
    settings_.ensureLine(SettingsLines::kSkinLine, kSkinName, skins_.skinName());
}

QString TForm1::localeLanguage() const
{
    // Polish locales get the built-in texts; any other the English file, when it is there.
    if (QLocale().language() != QLocale::Polish) {
        const QString english = languageFile(QLatin1String(kOtherLanguage));
        if (QFileInfo(english).isFile())
            return QLatin1String(kOtherLanguage);
    }
    return QLatin1String(kBuiltInLanguage);
}

void TForm1::fillLanguageList()
{
    QComboBox *box = sPanel7->slng;
    const QString text = box->currentText();
    box->clear();
    // Directory order, files and directories alike, hidden ones included, the extension in
    // any case. Each item keeps the entry it was found as, so picking it loads that entry.
    QDirIterator anyCase(programFile(QStringLiteral("lng")),
                         QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (anyCase.hasNext()) {
        anyCase.next();
        const QString entry = anyCase.fileName();
        if (entry.size() > 4 && entry.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            box->addItem(entry.chopped(4), anyCase.filePath());
    }
    box->setEditText(text);
}

void TForm1::refreshWebLink()
{
    sPanel7->sWebLabel1->setText(languageString(42));
    sPanel7->sWebLabel1->setUrl(languageString(43));
}

void TForm1::firstShow()
{
    if (firstShown_)
        return;
    firstShown_ = true;
    // 1. The up/down controls take their fields.
    sPanel3->UpDown1->associate(sPanel3->sEdit3);
    sPanel1->UpDown2->associate(sPanel1->sEdit1);
    // 2. The saved language. Only a plain name inside lng is loaded: a settings file cannot
    //    make the program read or create a file elsewhere.
    const QString file = languageFile(settings_.value(SettingsLines::kLanguageLine));
    if (!file.isEmpty())
        loadLanguage(file);
    // 3-5. The effects list, the web link, the grid headings.
    refreshAfterLanguage();
}

void TForm1::refreshAfterLanguage()
{
    if (hooks_.refreshEffects)
        runStep([this] { hooks_.refreshEffects(*this); });
    refreshWebLink();
    if (hooks_.refreshGridHeadings)
        runStep([this] { hooks_.refreshGridHeadings(*this); });
}

void TForm1::loadLanguage(const QString &file)
{
    if (!hooks_.loadLanguage)
        return;
    runStep([this, file] { hooks_.loadLanguage(*this, file); });
    // The messages outside the windows speak the language just loaded.
    for (int i = 0; i < int(UiText::Count); ++i) {
        const QString text = sPanel7->messageString(UiText(i));
        setUiText(UiText(i), text == uiTextKey(UiText(i)) ? QString() : text);
    }
    // The pictures that carry words.
    Image2->setPixmap(bannerPicture(QSize(761, 25)));
    sPanel7->refreshEmblem();
    // Texts that controls make from messages or data (the colour picker's label, stock notes,
    // skin and design names) follow now, wherever they are.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == red1 && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        sBitBtnZamknij->setVisible(event->type() == QEvent::Show);
        if (event->type() == QEvent::Show)
            sBitBtnZamknij->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    firstShow();
}
}  // namespace tessaly
