#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessaly {
// The check of a job before it is shown, printed or written: one line for each thing its cards
// cannot show as designed, and the choice to go on ("Drukuj mimo to", accepted), to stop
// ("Anuluj", rejected) or to keep the list in a text file ("Zapisz listę...", the window stays).
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow(const QStringList &lines, QWidget *parent = nullptr);

    QLabel *LabelReport;
    QListWidget *ListReport;
    QPushButton *ButtonPrintAnyway;
    QPushButton *ButtonCancel;
    QPushButton *ButtonSaveList;

    // Asks for a file and writes the lines there, one a line, UTF-8; errors are shown.
    void ButtonSaveListClick();

private:
    QStringList lines_;
};
}  // namespace tessaly
