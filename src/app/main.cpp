#include "app/Startup.h"
#include "app/install/OpenOnStart.h"
#include "app/install/ProgramDir.h"
#include "designer/ui/TForm1.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // Qt takes its platform options first; what remains is ours.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setFont(tessaly::interfaceFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Business card designer"));
    parser.addHelpOption();
    const QCommandLineOption printDir(QStringLiteral("program-dir"),
                                      QStringLiteral("Print the folder that holds your settings, contacts and templates, then exit."));
    const QCommandLineOption quitWhenShown(QStringLiteral("quit-when-shown"),
                                           QStringLiteral("Start, print the designer window's name once it is shown, then exit (a smoke check)."));
    parser.addOption(printDir);
    parser.addOption(quitWhenShown);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A template (.wzz) or print job (.ppv) to open."), QStringLiteral("[file]"));
    parser.process(app);

    const QString exeDir = QCoreApplication::applicationDirPath();
    const tessaly::ProgramDirChoice choice =
        tessaly::chooseProgramDir(exeDir, tessaly::defaultShippedDir(exeDir), tessaly::defaultUserDir());
    if (!choice.error.isEmpty())
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(choice.error));
    if (parser.isSet(printDir)) {
        std::printf("%s\n", qPrintable(choice.dir));
        return 0;
    }

    tessaly::Startup startup(choice.dir);
    startup.createWindows();
    // After the designer's first show, so the file opens into a translated, visible program.
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        QTimer::singleShot(0, &app, [&startup, file = files.first()] { tessaly::openOnStart(startup, file); });
    if (parser.isSet(quitWhenShown)) {
        QTimer::singleShot(0, &app, [&startup] {
            const QWidget *form = startup.form1();
            std::printf("%s shown: %s\n", qPrintable(form->objectName()), form->isVisible() ? "yes" : "no");
            std::printf("program directory: %s\n", qPrintable(startup.form1()->programDir()));
            std::fflush(stdout);
            QCoreApplication::exit(form->isVisible() ? 0 : 1);
        });
    }
    return startup.exec();
}
