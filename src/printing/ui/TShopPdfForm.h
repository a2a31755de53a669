#pragma once
#include "printing/output/ShopPdf.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaly {
// The options of the print-shop PDF: the bleed, crop marks, and CMYK with its output profile.
// "Zapisz PDF..." hands them to the window that opened it, which asks for the file; the dialog
// closes once the file is written and stays open after a refusal, so the choice can be mended.
// Its texts belong to the section of the window that opens it.
class TShopPdfForm : public QDialog {
    Q_OBJECT
public:
    explicit TShopPdfForm(QWidget *parent = nullptr);

    // Writes the PDF with the options; true when it was written.
    std::function<bool(const ShopPdfOptions &options)> saveShopPdf;
    // The pictures that print below the resolution a print shop asks for; shown above the
    // buttons, hidden when there are none.
    void setWarnings(const QStringList &warnings);

    ShopPdfOptions options() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ProfileButtonClick();
    void ShopSaveButtonClick();
    void enableProfile();

    QLabel *ShopPdfTitle_, *BleedLabel_, *ProfileLabel_, *ShopWarningLabel_;
    QDoubleSpinBox *BleedEdit_;
    QCheckBox *CropMarksBox_, *CmykBox_;
    QLineEdit *ProfileEdit_;
    QPushButton *ProfileButton_, *ShopSaveButton_, *ShopCancelButton_;
};
}  // namespace tessaly
