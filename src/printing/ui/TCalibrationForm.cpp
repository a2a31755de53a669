/*
 * Edits the calibration of each printer queue: an offset and a scale in each direction, plus extra
 * offsets for the backs of two-sided sheets. The constructor creates the calibration file under
 * the program directory if it is missing, loads it into file_, builds the form and shows the
 * values of the queue selected first. Switching queues stores the shown queue's edited values in
 * file_ only. Save writes the file to disk. The edits show millimetres and percent with one
 * decimal, while Calibration holds whole tenths; tenths() and showValues() convert between the
 * two.
 */
#include "printing/ui/TCalibrationForm.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "shell/language/Translatable.h"
#include "printing/printer/CalibrationPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace tessaly {
namespace {
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// One decimal and a step of 0.1 match the tenths a Calibration holds, so any value the edit shows
// converts to a whole number of tenths.
QDoubleSpinBox *valueEdit(QWidget *parent, const char *name, double low, double high, const QString &suffix)
{
    auto *e = named(new QDoubleSpinBox(parent), name);
    e->setDecimals(1);
    e->setSingleStep(0.1);
    e->setRange(low, high);
    e->setSuffix(suffix);
    e->setFixedWidth(110);
    return e;
}

// Tenths as the edits hold them (one decimal) and back.
int tenths(const QDoubleSpinBox *e) { return int(std::lround(e->value() * 10)); }
}  // namespace

TCalibrationForm::TCalibrationForm(const QString &programDir, const QStringList &queues, const QString &current,
                                   QWidget *parent)
    : QDialog(parent), path_(CalibrationFile::pathIn(programDir))
{
    setObjectName(QStringLiteral("CalibrationForm"));
    CalibrationTitle_ = named(new QLabel(QStringLiteral("Kalibracja drukarki"), this), "CalibrationTitle");
    CalibrationTitle_->hide();
    setWindowTitle(CalibrationTitle_->text());
    setFont(interfaceFont());
    guarded(this, [&] {
        CalibrationFile::createIfMissing(path_);
        file_ = CalibrationFile::load(path_);
    });

    PrinterLabel_ = named(new QLabel(QStringLiteral("Drukarka:"), this), "PrinterLabel");
    PrinterComboBox_ = named(new QComboBox(this), "PrinterComboBox");
    PrinterComboBox_->setEditable(true);
    PrinterComboBox_->addItems(queues);
    PrinterComboBox_->setMinimumWidth(240);
    DxLabel_ = named(new QLabel(QStringLiteral("Przesunięcie w prawo:"), this), "DxLabel");
    DyLabel_ = named(new QLabel(QStringLiteral("Przesunięcie w dół:"), this), "DyLabel");
    SxLabel_ = named(new QLabel(QStringLiteral("Skala w poziomie:"), this), "SxLabel");
    SyLabel_ = named(new QLabel(QStringLiteral("Skala w pionie:"), this), "SyLabel");
    // Backs of two-sided sheets: moved by this much more than the fronts.
    BdxLabel_ = named(new QLabel(QStringLiteral("Tył: przesunięcie w prawo:"), this), "BdxLabel");
    BdyLabel_ = named(new QLabel(QStringLiteral("Tył: przesunięcie w dół:"), this), "BdyLabel");
    // The limits are kept in tenths, so dividing by 10.0 gives the edit's range in its own unit.
    // For example, a limit of 150 would allow -15.0 to 15.0 mm.
    const double off = Calibration::kOffsetLimit / 10.0;
    DxEdit_ = valueEdit(this, "DxEdit", -off, off, QStringLiteral(" mm"));
    DyEdit_ = valueEdit(this, "DyEdit", -off, off, QStringLiteral(" mm"));
    SxEdit_ = valueEdit(this, "SxEdit", Calibration::kScaleMin / 10.0, Calibration::kScaleMax / 10.0, QStringLiteral(" %"));
    SyEdit_ = valueEdit(this, "SyEdit", Calibration::kScaleMin / 10.0, Calibration::kScaleMax / 10.0, QStringLiteral(" %"));
    BdxEdit_ = valueEdit(this, "BdxEdit", -off, off, QStringLiteral(" mm"));
    BdyEdit_ = valueEdit(this, "BdyEdit", -off, off, QStringLiteral(" mm"));
    // The explanation comes with the messages (the printed page shows it too), not from this
    // window's keys: a language file value cannot hold its paragraphs.
    HelpLabel_ = named(new QLabel(calibrationHelpLines().join(QLatin1Char('\n')), this), "HelpLabel");
    // Clearing this property keeps a loaded language file from replacing the help text with a
    // caption of its own.
    HelpLabel_->setProperty(kTranslatableProperty, false);
    HelpLabel_->setWordWrap(true);
    HelpLabel_->setMaximumWidth(520);
    CalibrationPageButton_ = named(new QPushButton(QStringLiteral("Drukuj stronę kalibracji"), this), "CalibrationPageButton");
    OkButton_ = named(new QPushButton(QStringLiteral("Zapisz"), this), "OkButton");
    CancelButton_ = named(new QPushButton(QStringLiteral("Anuluj"), this), "CancelButton");
    OkButton_->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(PrinterLabel_, PrinterComboBox_);
    form->addRow(DxLabel_, DxEdit_);
    form->addRow(DyLabel_, DyEdit_);
    form->addRow(SxLabel_, SxEdit_);
    form->addRow(SyLabel_, SyEdit_);
    form->addRow(BdxLabel_, BdxEdit_);
    form->addRow(BdyLabel_, BdyEdit_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CalibrationPageButton_);
    buttons->addStretch(1);
    buttons->addWidget(OkButton_);
    buttons->addWidget(CancelButton_);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(HelpLabel_);
    main->addLayout(buttons);

    // MatchFixedString matches case-insensitively. A name that is not in the list is put into the
    // editable box as typed, so a queue that is not installed can still be calibrated.
    const int at = PrinterComboBox_->findText(current, Qt::MatchFixedString);
    if (at >= 0)
        PrinterComboBox_->setCurrentIndex(at);
    else
        PrinterComboBox_->setEditText(current);
    // This runs before the signals are connected below, so selecting the first queue above does
    // not call PrinterComboBoxChange and keepEdits.
    shownQueue_ = queue();
    showValues(file_.get(shownQueue_));

    // In the editable box, currentTextChanged also fires on every typed character, so each change
    // of the text switches the shown queue.
    connect(PrinterComboBox_, &QComboBox::currentTextChanged, this, &TCalibrationForm::PrinterComboBoxChange);
    connect(CalibrationPageButton_, &QPushButton::clicked, this, &TCalibrationForm::CalibrationPageButtonClick);
    connect(OkButton_, &QPushButton::clicked, this, &TCalibrationForm::OkButtonClick);
    connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TCalibrationForm::showEvent(QShowEvent *event)
{
    // A language loaded after the dialog was made may have changed the title's label.
    setWindowTitle(CalibrationTitle_->text());
    QDialog::showEvent(event);
}

// Trimming makes a name padded with spaces the same queue, and makes an all-space name count as
// empty.
QString TCalibrationForm::queue() const { return PrinterComboBox_->currentText().trimmed(); }

Calibration TCalibrationForm::values() const
{
    // std::lround makes an edit value such as 2.3, which times 10 may come out just under 23, give
    // 23 rather than 22. clamped() then keeps each field inside Calibration's limits.
    return Calibration{tenths(DxEdit_), tenths(DyEdit_), tenths(SxEdit_), tenths(SyEdit_), tenths(BdxEdit_), tenths(BdyEdit_)}
        .clamped();
}

void TCalibrationForm::showValues(const Calibration &c)
{
    // Stored tenths back to the edit's unit; for example, dx = 25 shows as 2.5 mm.
    DxEdit_->setValue(c.dx / 10.0);
    DyEdit_->setValue(c.dy / 10.0);
    SxEdit_->setValue(c.sx / 10.0);
    SyEdit_->setValue(c.sy / 10.0);
    BdxEdit_->setValue(c.bdx / 10.0);
    BdyEdit_->setValue(c.bdy / 10.0);
}

void TCalibrationForm::keepEdits()
{
    // The values of the printer shown so far go with it, unless they are still the file's.
    if (!shownQueue_.isEmpty() && values() != file_.get(shownQueue_))
        file_.set(shownQueue_, values());
}

void TCalibrationForm::PrinterComboBoxChange()
{
    // This must run before shownQueue_ changes, because keepEdits stores the shown values under
    // the previous queue.
    guarded(this, [&] { keepEdits(); });
    shownQueue_ = queue();
    showValues(file_.get(shownQueue_));
}

void TCalibrationForm::CalibrationPageButtonClick()
{
    // Without a queue name, or without a printing callback set by the opener, the button does
    // nothing.
    if (queue().isEmpty() || !printCalibrationPage)
        return;
    printCalibrationPage(queue(), values());
}

void TCalibrationForm::OkButtonClick()
{
    guarded(this, [&] {
        // Save uses the queue in the box now. With an empty name nothing is stored and the dialog
        // stays open.
        shownQueue_ = queue();
        if (shownQueue_.isEmpty())
            return;
        file_.set(shownQueue_, values());
        file_.save(path_);
        // accept() comes after save(), so if saving throws, accept() is never reached and the
        // dialog stays open.
        accept();
    });
}
}  // namespace tessaly
