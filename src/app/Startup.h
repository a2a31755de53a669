#pragma once
#include <QObject>
#include <QString>
#include <memory>

namespace tessaly {
class Tspls;
class TForm1;
class TMainForm;
class TForm11;
class TForm2;
class CardDocument;
class DesignerController;
class FileFolders;
class TemplateController;

// The start-up of the program: the splash, then the designer, the print preview, the template
// browser and the sheet setup in this order while the splash bar fills. The windows live as
// long as this object; closing the designer ends the program.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(const QString &programDir);
    ~Startup() override;

    // Steps 2 to 13: everything before the message loop.
    void createWindows();
    // Shows the designer (its first show translates every window) and runs the message loop
    // until the designer closes.
    int exec();

    Tspls *splash() const { return splash_.get(); }
    TForm1 *form1() const { return form1_.get(); }
    TMainForm *mainForm() const { return mainForm_.get(); }
    TForm11 *form11() const { return form11_.get(); }
    TForm2 *form2() const { return form2_.get(); }
    TemplateController *templates() const { return templates_; }
    // The card on the designer's canvas.
    CardDocument *document() const { return document_.get(); }

protected:
    // The buttons of one window that open another.
    void connectWindows();
    // Field binding between the contact panel and the card, and the contacts' import and export.
    void connectFieldBinding(DesignerController &designer);
    // Merged sheets: the preview takes the personal entries (all, or those marked in the
    // grid) and the chosen company entry; their messages speak the interface language.
    void connectMerge();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString programDir_;
    // Outlives every window: they all may hold on to it.
    std::unique_ptr<CardDocument> document_;
    // The file dialogs' folders, kept in the designer's settings lines.
    std::unique_ptr<FileFolders> folders_;
    std::unique_ptr<Tspls> splash_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TForm11> form11_;
    std::unique_ptr<TForm2> form2_;
    // Owned by the designer's controller; asked before the designer closes.
    TemplateController *templates_ = nullptr;
};
}  // namespace tessaly
