#pragma once
#include "shell/settings/SettingsLines.h"
#include "designer/ui/AlignBar.h"
#include "designer/ui/CodePanel.h"
#include "designer/ui/ContactPanel.h"
#include "designer/ui/PicturePanel.h"
#include "designer/ui/SettingsPanel.h"
#include "designer/ui/SideSwitch.h"
#include "designer/ui/ShapePanel.h"
#include "designer/ui/TextPanel.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/skins/SkinEngine.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessaly {
class CardCanvas;
class StatusLine;
class StringGrid;

// The designer window "Form1", the main window. Construction lays out every control and runs
// the set-up (skins, settings, contact lists, language list, canvas); the first show binds
// the up/down controls and has the interface translated.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Steps that other parts of the program contribute. Each runs guarded: a failure is shown
    // in the error display and the steps after it still run.
    struct Hooks {
        // Set-up: create and load the two contact lists, fill their grids, choose a row.
        std::function<void(TForm1 &)> loadContacts;
        // First show: load the language file at this path (it may not exist).
        std::function<void(TForm1 &, const QString &file)> loadLanguage;
        // First show, after the language: refill the effects list from Label14..Label34.
        std::function<void(TForm1 &)> refreshEffects;
        // First show, after the language: the grid headings from Label38 and Label39.
        std::function<void(TForm1 &)> refreshGridHeadings;
    };
    // The hooks every new designer window starts with; main() fills them in.
    static Hooks &defaultHooks();

    static constexpr int kClientWidth = 760;
    static constexpr int kClientHeight = 543;
    // The room the card has at the default size, between the position panel, the side panels
    // and the contact panel; it grows with the window.
    static constexpr QRect kCanvasArea{232, 64, 344, 208};

    explicit TForm1(const QString &programDir, QWidget *parent = nullptr);
    TForm1(const QString &programDir, const Hooks &hooks, QWidget *parent = nullptr);
    ~TForm1() override;

    QString programDir() const { return programDir_; }
    // programDir + relative name.
    QString programFile(const QString &relative) const;
    SettingsLines &settingsLines() { return settings_; }
    const SettingsLines &settingsLines() const { return settings_; }
    SkinEngine &skins() { return skins_; }
    // The text of the language string LabelN.
    QString languageString(int n) const { return sPanel7->languageString(n); }

    // The first-show steps; runs once, on the first show or when called before it.
    void firstShow();
    bool firstShowDone() const { return firstShown_; }

    // The language a first start shows: the system locale's (English outside Polish locales,
    // when its file is in lng), else the built-in Polish.
    QString localeLanguage() const;
    // Refill the language box from the lng directory, keeping the box's text.
    void fillLanguageList();
    // The web link from the language strings Label42 and Label43.
    void refreshWebLink();
    // The copies of language strings the program keeps elsewhere, taken again after a language
    // file was loaded: the effects list, the web link, the grid headings.
    void refreshAfterLanguage();
    // The file of a language in lng: "<name>.lng", or the entry whose extension differs only in
    // case; empty when the name is not a plain file name.
    QString languageFile(const QString &language) const;

    // Settings and help panel.
    void sBitBtn18Click();
    void sButton9Click() { showHelp(13); }
    void Buttonpomoc() { showHelp(12); }
    void edobrazu() { showHelp(11); }
    void edinfo() { showHelp(10); }
    void slngChange(int index);
    void swglChange(int index);
    // The skin chosen in swgl (a folder name), and the box showing a skin by its name.
    QString chosenSkin() const;
    void showSkin(const QString &name);
    void ustawinieniaclick();

    QLabel *Image2;
    Toolbar *sPanel2;
    BitBtn *sBitBtn18;
    SideSwitch *sideSwitch;  // Przód / Tył
    Panel *sPanel8;
    StringGrid *main_stringgrid;
    StringGrid *main_stringgrid1;
    Panel *sPanel5;
    QLabel *cox, *coy, *cow, *coh;
    QLineEdit *scox, *scoy, *scow, *scoh;
    CardCanvas *ScrollBox1;
    ContactPanel *sPanel6;
    TextPanel *sPanel1;
    ShapePanel *sPanel3;
    PicturePanel *sPanel4;
    CodePanel *sPanelQr;
    SettingsPanel *sPanel7;
    QTextBrowser *red1;
    // Closes the help view; lies over its top-right corner while the view is shown.
    BitBtn *sBitBtnZamknij;
    QTimer *Timer1;
    FileDialog *OpenPictureDialog1;
    FileDialog *SaveDialog1;
    // Says for a few seconds what was just written (a saved template).
    StatusLine *statusLine;
    // Alignment buttons and the zoom box, under the card.
    AlignBar *sAlignBar = nullptr;
    // The safe margin line on the card (kept in the settings file).
    bool safeMarginShown() const;
    // Snapping while dragging (kept in the settings file too).
    bool snappingOn() const { return sAlignBar->sBtnSnap->isOn(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The align row and the safe margin box; the canvas area that grows with the window.
    void buildDesignAids();
    void layoutForSize();
    void setUp();
    void readSettings();
    void runStep(const std::function<void()> &step);
    // Shows or hides the help view and loads the help file named by language string LabelN.
    void showHelp(int labelNumber);
    void connectSettingsPanel();
    // Loads a language file over every window; the message texts follow it.
    void loadLanguage(const QString &file);

    QString programDir_;
    Hooks hooks_;
    SettingsLines settings_;
    SkinEngine skins_;
    bool firstShown_ = false;
};
}  // namespace tessaly
