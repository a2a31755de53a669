#include "printing/ui/TForm2.h"

namespace tessaly {
TForm2::TForm2(const QString &programDir, QWidget *parent) : QWidget(parent, Qt::Window), programDir_(programDir)
{
    setObjectName(QStringLiteral("Form2"));
}
}  // namespace tessaly
