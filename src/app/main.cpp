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
#include <cstring>

namespace {
const char kProgramDirOption[] = "program-dir";

// The folder in use, with a complaint on standard error when the chosen one is not usable.
QString chooseProgramDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const tessaly::ProgramDirChoice choice =
        tessaly::chooseProgramDir(exeDir, tessaly::defaultShippedDir(exeDir), tessaly::defaultUserDir());
    if (!choice.error.isEmpty())
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(choice.error));
    return choice.dir;
}

bool asksForProgramDir(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i] + 2, kProgramDirOption) == 0)
            return true;
    }
    return false;
}
}  // namespace

int main(int argc, char **argv)
{
    // Answered before any window system is asked for: scripts and a shell without a display
    // (over ssh, in a package's scripts) can ask where the user's files are.
    if (asksForProgramDir(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tessaly"));
        std::printf("%s\n", qPrintable(chooseProgramDir()));
        return 0;
    }

    // Qt takes its platform options first; what remains is ours.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setFont(tessaly::interfaceFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Business card designer"));
    parser.addHelpOption();
    // Listed by --help; answered above, before the application needed a display.
    const QCommandLineOption printDir(QLatin1String(kProgramDirOption),
                                      QStringLiteral("Print the folder that holds your settings, contacts and templates, then exit."));
    const QCommandLineOption quitWhenShown(QStringLiteral("quit-when-shown"),
                                           QStringLiteral("Start, print the designer window's name once it is shown, then exit (a smoke check)."));
    parser.addOption(printDir);
    parser.addOption(quitWhenShown);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A template (.wzz) or print job (.ppv) to open."), QStringLiteral("[file]"));
    parser.process(app);

    tessaly::Startup startup(chooseProgramDir());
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
