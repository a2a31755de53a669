/*
 * Dialog for saving a print-shop PDF: it collects a bleed in millimetres, crop marks, CMYK output
 * and an optional ICC profile. options() reads the controls into ShopPdfOptions. Save hands them
 * to the saveShopPdf callback and closes only when that returns true, while Cancel rejects. The
 * profile controls are enabled only while CMYK is checked, and warnings appear one per line in a
 * label that hides when there are none.
 */
#include "printing/ui/TShopPdfForm.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "shell/language/Translatable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {
namespace {
// Names the widget and returns the same pointer, so creating and naming fit in one expression.
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace

TShopPdfForm::TShopPdfForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShopPdfForm"));
    setFont(interfaceFont());
    // The title is kept as a hidden label's text; the window title is copied from it here and
    // again on showing.
    ShopPdfTitle_ = named(new QLabel(QStringLiteral("PDF do drukarni"), this), "ShopPdfTitle");
    ShopPdfTitle_->hide();
    setWindowTitle(ShopPdfTitle_->text());

    BleedLabel_ = named(new QLabel(QStringLiteral("Spad:"), this), "BleedLabel");
    BleedEdit_ = named(new QDoubleSpinBox(this), "BleedEdit");
    BleedEdit_->setDecimals(1);
    BleedEdit_->setSingleStep(0.5);
    // 0 to kShopBleedMaxMm in steps of 0.5, shown with one decimal.
    BleedEdit_->setRange(0, kShopBleedMaxMm);
    BleedEdit_->setValue(kShopBleedDefaultMm);
    BleedEdit_->setSuffix(QStringLiteral(" mm"));
    BleedEdit_->setFixedWidth(110);
    CropMarksBox_ = named(new QCheckBox(QStringLiteral("Znaczniki cięcia i opis"), this), "CropMarksBox");
    CmykBox_ = named(new QCheckBox(QStringLiteral("Kolory CMYK"), this), "CmykBox");
    ProfileLabel_ = named(new QLabel(QStringLiteral("Profil ICC:"), this), "ProfileLabel");
    ProfileEdit_ = named(new QLineEdit(this), "ProfileEdit");
    // Empty: Ghostscript's own CMYK profile. Shown as a hint, so it is no language text.
    ProfileEdit_->setPlaceholderText(QStringLiteral("Ghostscript: default_cmyk.icc"));
    ProfileEdit_->setMinimumWidth(260);
    ProfileButton_ = named(new QPushButton(QStringLiteral("Wybierz..."), this), "ProfileButton");
    ShopWarningLabel_ = named(new QLabel(this), "ShopWarningLabel");
    // The picture names and numbers come with the messages, in the interface language.
    ShopWarningLabel_->setProperty(kTranslatableProperty, false);
    ShopWarningLabel_->setWordWrap(true);
    ShopWarningLabel_->setStyleSheet(QStringLiteral("color: #a03000;"));
    ShopWarningLabel_->hide();
    ShopSaveButton_ = named(new QPushButton(QStringLiteral("Zapisz PDF..."), this), "ShopSaveButton");
    ShopCancelButton_ = named(new QPushButton(QStringLiteral("Anuluj"), this), "ShopCancelButton");
    ShopSaveButton_->setDefault(true);

    auto *profile = new QHBoxLayout;
    profile->addWidget(ProfileEdit_, 1);
    profile->addWidget(ProfileButton_);
    auto *form = new QFormLayout;
    form->addRow(BleedLabel_, BleedEdit_);
    form->addRow(QString(), CropMarksBox_);
    form->addRow(QString(), CmykBox_);
    form->addRow(ProfileLabel_, profile);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ShopSaveButton_);
    buttons->addWidget(ShopCancelButton_);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(ShopWarningLabel_);
    main->addLayout(buttons);
    // Sets the starting state before the toggle is connected: a fresh check box is unchecked, so
    // the profile controls start disabled.
    enableProfile();

    connect(CmykBox_, &QCheckBox::toggled, this, &TShopPdfForm::enableProfile);
    connect(ProfileButton_, &QPushButton::clicked, this, &TShopPdfForm::ProfileButtonClick);
    connect(ShopSaveButton_, &QPushButton::clicked, this, &TShopPdfForm::ShopSaveButtonClick);
    connect(ShopCancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TShopPdfForm::setWarnings(const QStringList &warnings)
{
    // One warning per line; an empty list hides the label.
    ShopWarningLabel_->setText(warnings.join(QLatin1Char('\n')));
    ShopWarningLabel_->setVisible(!warnings.isEmpty());
}

void TShopPdfForm::showEvent(QShowEvent *event)
{
    // The language is applied after the dialog is made: the title follows its label then.
    setWindowTitle(ShopPdfTitle_->text());
    QDialog::showEvent(event);
}

ShopPdfOptions TShopPdfForm::options() const
{
    ShopPdfOptions o;
    o.bleedMm = BleedEdit_->value();
    o.marks = CropMarksBox_->isChecked();
    o.cmyk = CmykBox_->isChecked();
    // The profile is passed only with CMYK; otherwise it is empty, whatever the edit holds.
    o.profile = o.cmyk ? ProfileEdit_->text().trimmed() : QString();
    return o;
}

void TShopPdfForm::enableProfile()
{
    for (QWidget *w : {static_cast<QWidget *>(ProfileLabel_), static_cast<QWidget *>(ProfileEdit_),
                       static_cast<QWidget *>(ProfileButton_)})
        w->setEnabled(CmykBox_->isChecked());
}

void TShopPdfForm::ProfileButtonClick()
{
    // The label's text serves as the dialog title. A cancelled dialog returns empty and leaves the
    // edit unchanged.
    const QString file = Dialogs::instance().openFile(this, ProfileLabel_->text(), QString(),
                                                      QStringLiteral("ICC (*.icc *.icm);;* (*)"));
    if (!file.isEmpty())
        ProfileEdit_->setText(file);
}

void TShopPdfForm::ShopSaveButtonClick()
{
    // With no callback set, or a failed save, the dialog stays open so the options can be changed.
    if (saveShopPdf && saveShopPdf(options()))
        accept();
}
}  // namespace tessaly
