#include "app/Startup.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    // The program reads no arguments of its own; Qt still takes its platform options.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setFont(tessaly::interfaceFont());

    const QString programDir = QCoreApplication::applicationDirPath();
    tessaly::Startup startup(programDir);
    startup.createWindows();
    return startup.exec();
}
