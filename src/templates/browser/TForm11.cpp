#include "templates/browser/TForm11.h"

namespace tessaly {
TForm11::TForm11(const QString &programDir, QWidget *parent) : QWidget(parent, Qt::Window), programDir_(programDir)
{
    setObjectName(QStringLiteral("Form11"));
}
}  // namespace tessaly
