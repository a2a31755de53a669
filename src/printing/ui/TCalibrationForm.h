#pragma once
#include "printing/printer/PrinterCalibration.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tessaly {
// Printer calibration: per printer queue an offset and a scale in each direction, kept in
// drukarki.opt beside the settings and applied only when printing. The dialog prints a
// calibration page to measure them on. Its texts belong to the section of the window that
// opens it; the explanation follows the interface language of the messages.
class TCalibrationForm : public QDialog {
    Q_OBJECT
public:
    // `queues` are the installed printers; `current` is selected first (it may be missing
    // from the list, the box takes any typed name). The file is created when missing.
    TCalibrationForm(const QString &programDir, const QStringList &queues, const QString &current,
                     QWidget *parent = nullptr);

    // Prints the calibration page for a queue with the values shown; set by the preview window.
    std::function<void(const QString &queue, const Calibration &values)> printCalibrationPage;

    QString queue() const;
    // The values the edits show, in 0.1 mm and 0.1 %.
    Calibration values() const;

private:
    void PrinterComboBoxChange();
    void CalibrationPageButtonClick();
    void OkButtonClick();
    void keepEdits();
    void showValues(const Calibration &c);
    void showEvent(QShowEvent *event) override;

    QString path_;
    CalibrationFile file_;
    QString shownQueue_;
    QLabel *PrinterLabel_, *DxLabel_, *DyLabel_, *SxLabel_, *SyLabel_, *BdxLabel_, *BdyLabel_, *HelpLabel_;
    QLabel *CalibrationTitle_;  // hidden: the window title, so a language file can set it
    QComboBox *PrinterComboBox_;
    QDoubleSpinBox *DxEdit_, *DyEdit_, *SxEdit_, *SyEdit_, *BdxEdit_, *BdyEdit_;
    QPushButton *CalibrationPageButton_, *OkButton_, *CancelButton_;
};
}  // namespace tessaly
