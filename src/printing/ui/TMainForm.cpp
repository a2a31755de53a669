#include "printing/ui/TMainForm.h"

namespace tessaly {
TMainForm::TMainForm(const QString &programDir, QWidget *parent) : QWidget(parent, Qt::Window), programDir_(programDir)
{
    setObjectName(QStringLiteral("MainForm"));
}
}  // namespace tessaly
