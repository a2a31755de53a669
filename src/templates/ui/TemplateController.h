#pragma once
#include <QObject>
#include <QString>

namespace tessaly {
class TForm1;
class TForm11;
class CardDocument;
class DesignerController;

// The designer's template buttons: "Zapisz szablon" (the save dialog, then the delayed save
// with its progress run on pgb2), "Wczytaj szablon" and "Nowy szablon" (the browser on the
// user's templates or on the ready-made designs), and the opening of the template chosen in
// the browser into the card document.
class TemplateController : public QObject {
    Q_OBJECT
public:
    TemplateController(TForm1 &form, DesignerController &designer, TForm11 &browser, QObject *parent = nullptr);
    ~TemplateController() override;

    void sButton10Click();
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
    void setSaving(bool on);

    TForm1 &form_;
    DesignerController &designer_;
    CardDocument &document_;
    TForm11 &browser_;
    QString saveFileName_;
    QString templateName_;
    bool saving_ = false;
    // The card was opened from a template whose back could not be read: saving asks first.
    bool backNotRead_ = false;
};
}  // namespace tessaly
