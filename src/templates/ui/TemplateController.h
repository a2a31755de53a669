#pragma once
#include <QObject>
#include <QString>

namespace tessaly {
class TForm1;
class TForm11;
class CardDocument;
class DesignerController;

// The designer's template buttons: "Zapisz szablon" (into the template's own file, or through
// the save dialog when it has none; then the delayed save with its progress run on pgb2),
// "Zapisz jako..." (always the dialog), "Wczytaj szablon" and "Nowy szablon" (the browser on
// the user's templates or on the ready-made designs), the opening of the template chosen in
// the browser into the card document, and the window title naming the template.
class TemplateController : public QObject {
    Q_OBJECT
public:
    TemplateController(TForm1 &form, DesignerController &designer, TForm11 &browser, QObject *parent = nullptr);
    ~TemplateController() override;

    // "Zapisz szablon" (Ctrl+S): into the template's file when it has one, else as "Zapisz jako...".
    void sButton10Click();
    // "Zapisz jako..." (Ctrl+Shift+S): the save dialog for a new name.
    void sBitBtnSaveAsClick();
    void Timer1Timer();
    void SaveTemplate();
    void sButton11Click();
    void sButton12Click();
    // Replaces the document's card by the template's, normalised and, when convert is set,
    // converted to the document's card format, its back with it. A missing file changes
    // nothing; a file that cannot be read whole is reported and the card stays as it was; a
    // back that cannot be read is reported and the front opens alone.
    void OpenTemplate(const QString &fileName, bool convert);
    // Replaces the document's card by a blank card of the document's card format, the way a
    // template is opened.
    void OpenBlankCard();

    // Before the card is closed or replaced: when it changed since it was started, opened or
    // saved, asks whether to save it (Yes saves through the save dialog at once). False when
    // the user cancelled, at the question or in the dialog, or the save failed.
    bool maySetCardAside();

    // The name chosen in the save dialog, as it will be written (with ".wzz").
    QString saveFileName() const { return saveFileName_; }
    // The template the card was last opened from or saved to, without folder and ".wzz"; empty
    // for a card started blank.
    QString templateName() const { return templateName_; }
    // The file "Zapisz szablon" writes without asking: the one the card was opened from (a
    // ready-made design excepted) or last saved to; empty otherwise.
    QString templateFile() const { return file_; }
    // True from the save dialog's close until the progress run ends: the designer takes no input.
    bool isSaving() const { return saving_; }

signals:
    // In the middle of the progress run, right after the template and its thumbnail were written.
    void templateSaved(const QString &templateFile);
    // OpenTemplate has begun (the sheet setup's print button is disabled on it).
    void openingTemplate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openBrowser(const QString &mode);
    // The save dialog; the name that will be written, after asking before replacing it, or
    // empty when the user cancelled.
    QString askSaveName();
    // The template's own file for "Zapisz szablon", after asking about a back left unread;
    // empty when the user would rather not.
    QString saveHereName();
    void setSaving(bool on);
    // The save progress run into saveFileName_.
    void startSaving();
    // The template's name and file, and the window title that names it.
    void setTemplate(const QString &name, const QString &file);

    TForm1 &form_;
    DesignerController &designer_;
    CardDocument &document_;
    TForm11 &browser_;
    QString saveFileName_;
    QString templateName_;
    QString file_;
    bool saving_ = false;
    // The card was opened from a template whose back could not be read: saving asks first.
    bool backNotRead_ = false;
};
}  // namespace tessaly
