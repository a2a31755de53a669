/*
 * Builds the dialog that shows the result of checking a job: a label, a list holding each report
 * line, and three buttons. "Print anyway" accepts the dialog and "Cancel" rejects it. "Save list"
 * asks for a .txt file through Dialogs and writes the lines there while the dialog stays open. The
 * lines are kept in lines_, so the saved file holds exactly what the list shows.
 */
#include "platform/dialogs/ReportWindow.h"

#include "platform/core/FileIo.h"
#include "platform/core/UiTexts.h"
#include "platform/dialogs/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly {

namespace {
// Creates a widget with the given constructor arguments and sets its object name, which findChild
// and similar lookups use; the widget has no parent until a layout installed on the dialog takes
// it.
template <typename T, typename... Args>
T *named(const char *name, Args &&...args)
{
    T *w = new T(std::forward<Args>(args)...);
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace

ReportWindow::ReportWindow(const QStringList &lines, QWidget *parent) : QDialog(parent), lines_(lines)
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(uiText(UiText::MergeReportTitle));
    LabelReport = named<QLabel>("LabelReport", uiText(UiText::MergeReportIntro));
    ListReport = named<QListWidget>("ListReport");
    ListReport->addItems(lines_);
    ButtonPrintAnyway = named<QPushButton>("ButtonPrintAnyway", uiText(UiText::MergeReportPrintAnyway));
    ButtonCancel = named<QPushButton>("ButtonCancel", uiText(UiText::MergeReportCancel));
    ButtonSaveList = named<QPushButton>("ButtonSaveList", uiText(UiText::MergeReportSaveList));
    // Stopping is the safe answer to a key press.
    ButtonCancel->setDefault(true);

    // Save list goes on the left; the stretch pushes the two answers to the right edge.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSaveList);
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrintAnyway);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelReport);
    // Stretch factor 1 gives the list all the height gained when the dialog is resized.
    layout->addWidget(ListReport, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(ButtonPrintAnyway, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonSaveList, &QPushButton::clicked, this, &ReportWindow::ButtonSaveListClick);
}

void ReportWindow::ButtonSaveListClick()
{
    // The title is the button's own text with its dots removed, so a label ending in "..." becomes
    // a title without them; there is no start directory, the filter is *.txt and the default
    // suffix is txt.
    const QString file = Dialogs::instance().saveFile(this, ButtonSaveList->text().remove(QLatin1Char('.')),
                                                      QString(), QStringLiteral("*.txt"), QStringLiteral("txt"));
    // An empty path means the person cancelled, so nothing is written.
    if (file.isEmpty())
        return;
    // Each line, the last one included, ends with '\n': {"a","b"} is written as "a\nb\n".
    guarded(this, [&] { writeFileAtomic(file, (lines_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()); });
}

}  // namespace tessaly
