// Takes the window pictures of the documentation from the program as its start-up assembles
// it: the windows, the hooks and the contact lists of a real run on a copy of the data tree,
// a card composed through the designer's own controls, then each window grabbed to a PNG.
//
//   tessaly-docshots OUTPUT_DIR      (tools/docshots.sh runs it under Xvfb)
#include "app/Startup.h"
#include "app/Tspls.h"
#include "contacts/ContactList.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/Enums.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/widgets/Fonts.h"
#include "printing/ui/TForm2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>

using namespace tessaly;

namespace {
// Errors travel as exceptions, so main's single catch prints them and returns 1 after unwinding
// the temporary directory and the windows.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Keeps the event loop running for ms milliseconds, so queued paints, layouts and timers finish
// before the next step or grab; the 5 ms sleep avoids a busy spin.
void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

void copyTree(const QString &from, const QString &to)
{
    // Lists files only, recursively; directories are made from each file's path, so empty
    // directories are not reproduced.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The file's path relative to from is rebased onto to, e.g. from/a/b.txt becomes
        // to/a/b.txt.
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        QDir().mkpath(QFileInfo(dst).path());
        // QFile::copy does not overwrite an existing file, so the destination tree must be fresh,
        // as the new temporary directory is.
        if (!QFile::copy(src, dst))
            fail(QStringLiteral("cannot copy %1").arg(src));
    }
}

void writeContacts(const QString &dir)
{
    // Builds a ContactList from rows of seven texts each, one record per row, in the given order.
    const auto list = [](std::initializer_list<QStringList> rows) {
        ContactList l;
        for (const QStringList &r : rows)
            AppendContact(l, ContactRecord::fromTexts(r));
        return l;
    };
    // Both lists are written into the copied tree before Startup is built from the same directory.
    SaveContactList(list({{"Nowak Anna", "projektantka wnętrz", "+48 22 123 45 67", "+48 601 234 567",
                           "anna.nowak@przyklad.pl", "", ""},
                          {"Kowalski Jan", "kierownik projektu", "+48 22 765 43 21", "+48 602 345 678",
                           "jan.kowalski@przyklad.pl", "", ""},
                          {"Wiśniewska Ewa", "grafik", "", "+48 603 456 789", "ewa@przyklad.pl", "", ""}}),
                    QDir(dir).filePath(QLatin1String(kPersonFileName)));
    SaveContactList(list({{"Pracownia Nowak", "ul. Ogrodowa 12", "00-001 Warszawa", "+48 22 123 45 60",
                           "NIP 123-456-78-90", "", ""},
                          {"Studio Kowalski", "ul. Lipowa 3", "30-002 Kraków", "+48 12 555 01 02", "", "", ""}}),
                    QDir(dir).filePath(QLatin1String(kCompanyFileName)));
}

// Holds the started windows and the scripted dialogs. compose must run before takeAll, because
// takeAll selects the elements that compose records in shape_, icon_ and name_.
class Shots {
public:
    Shots(Startup &startup, ScriptedDialogs &dialogs, QString out)
        : form_(*startup.form1()), form2_(*startup.form2()), dialogs_(dialogs), out_(std::move(out))
    {
        // Without the controller no card state can be read or checked, so the run stops here.
        ctl_ = form_.findChild<DesignerController *>();
        if (!ctl_)
            fail(QStringLiteral("the designer has no editing attached"));
    }

    // Looks a control up by object name among all descendants; a missing name stops the run
    // instead of returning null.
    template <class T> T *find(QWidget &in, const char *name)
    {
        T *w = in.findChild<T *>(QLatin1String(name));
        if (!w)
            fail(QStringLiteral("no control %1").arg(QLatin1String(name)));
        return w;
    }
    void clickButton(const char *name) { find<QAbstractButton>(form_, name)->click(); }
    void mouse(QEvent::Type type, QPoint p)
    {
        CardCanvas *c = form_.ScrollBox1;
        // Positions are canvas-local and the global one is derived with mapToGlobal. A press
        // carries LeftButton as the held button and a release carries none, as a real click
        // reports them.
        QMouseEvent e(type, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the canvas has handled it when mouse
        // returns.
        QApplication::sendEvent(c, &e);
    }
    void click(QPoint p)
    {
        mouse(QEvent::MouseButtonPress, p);
        mouse(QEvent::MouseButtonRelease, p);
    }
    // The topmost element in stacking order; right after a click that places an element, this is
    // the element just added.
    Element *last() const { return ctl_->card().stacking().last(); }
    // Queues the path the next scripted file dialog returns, inside the directory named by
    // TESSALY_ASSETS.
    void answer(const char *assetPath) { dialogs_.fileAnswers.enqueue(QStringLiteral(TESSALY_ASSETS "/") + QLatin1String(assetPath)); }
    void checkNoErrors(const char *step)
    {
        // Scans every dialog shown so far, not only those since the last check, so one error or
        // warning fails every later check too.
        for (const ScriptedDialogs::Shown &s : dialogs_.shown)
            if (s.kind == QLatin1String("error") || s.kind == QLatin1String("warning"))
                fail(QStringLiteral("%1: %2").arg(QLatin1String(step), s.text));
    }

    // The card of the documentation, made as a user makes it.
    void compose()
    {
        // The answer is queued before the button that opens the file dialog is clicked, so the
        // dialog finds it waiting.
        answer("backgrounds/fale.jpg");
        clickButton("sBitBtn14");

        clickButton("sBitBtn4");
        click(QPoint(14, 14));
        // The shape is placed by the click, then given an exact rectangle, so the picture does not
        // depend on the tool's default size.
        shape_ = last();
        // Emitting the panel controls' own signals runs the same handlers that a user's choice
        // would.
        emit form_.sPanel3->colorbox->activated(int(jstRoundRect));
        shape_->setRect(QRect(14, 14, 58, 58));
        form_.sPanel3->scgrad->click();
        emit form_.sPanel3->Shape5->pressed(Qt::LeftButton);
        emit form_.sPanel3->HexaColorPicker1->colorPicked(QColor(255, 214, 90));
        emit form_.sPanel3->comboboxgr1->activated(int(jgdCircIn));

        // Each picture is inserted and sized the same way; icon_ ends up as the second one.
        for (auto [file, top] : {std::pair{"clipart/telefon.emf", 104}, std::pair{"clipart/koperta.emf", 136}}) {
            answer(file);
            clickButton("sBitBtn5");
            click(QPoint(22, top));
            last()->setRect(QRect(22, top, 26, 26));
            icon_ = last();
        }

        struct {
            QPoint at;
            const char *text, *size;
        } texts[] = {{{56, 110}, "+48 601 234 567", "10"},
                     {{56, 142}, "anna.nowak@przyklad.pl", "10"},
                     {{92, 56}, "projektantka wnętrz", "11"},
                     {{90, 22}, "Anna Nowak", "20"}};
        // For each text element: choose the tool, click its spot, then type its text and size into
        // the edit fields.
        for (const auto &t : texts) {
            clickButton("sBitBtn3");
            click(t.at);
            find<QLineEdit>(form_, "sEdit2")->setText(QString::fromUtf8(t.text));
            find<QLineEdit>(form_, "sEdit1")->setText(QLatin1String(t.size));
        }
        // After the loop, last() is the final text placed, the size-20 line.
        name_ = last();
        clickButton("sBitBtn8");
        emit form_.sPanel1->HexaColorPicker2->colorPicked(QColor(20, 50, 110));
        emit form_.sPanel1->Shape1->pressed(Qt::LeftButton);
        emit form_.sPanel1->HexaColorPicker2->colorPicked(QColor(150, 170, 200));
        clickButton("sdownright");
        checkNoErrors("composing the card");
    }

    void save(QWidget &window, const char *file)
    {
        // Lets pending paints finish, so the grab shows the current state.
        settle();
        const QString path = QDir(out_).filePath(QLatin1String(file));
        // A failed write stops the run; each written path is printed on stdout.
        if (!window.grab().toImage().save(path, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(path));
        std::printf("%s\n", qPrintable(path));
    }

    // An element selected with its handles showing, its panel beside the card.
    void elementShot(const Element &e, QPoint inside, const char *file)
    {
        // A click at (330, 186) comes first, then two on the element. The check below confirms
        // that the element ended up current with its handles shown.
        click(QPoint(330, 186));
        click(inside);
        click(inside);
        if (ctl_->currentElement() != &e || !ctl_->sort1().handlesVisible())
            fail(QStringLiteral("%1: the element did not take the selection").arg(QLatin1String(file)));
        save(form_, file);
    }

    void takeAll()
    {
        // Each click lands a few pixels inside the element's top-left corner; e.g. the shape at
        // (14, 14) is clicked at (34, 34).
        elementShot(*name_, QPoint(name_->left + 10, name_->top + 8), "designer-text.png");
        elementShot(*shape_, QPoint(shape_->left + 20, shape_->top + 20), "designer-shape.png");
        elementShot(*icon_, QPoint(icon_->left + 8, icon_->top + 8), "designer-picture.png");

        // The whole designer with the settings and help panel, as after an element is deleted.
        click(QPoint(330, 186));
        ctl_->showSettingsPanel();
        save(form_, "designer.png");

        clickButton("sBitBtn19");
        settle(100);
        // The sheet setup window must be visible after the settle, or the grab would not show it.
        if (!form2_.isVisible())
            fail(QStringLiteral("the sheet setup did not open"));
        auto *list = find<QListWidget>(form2_, "sListBox1");
        // Row 3 is the fourth entry of the list.
        list->setCurrentRow(3);
        save(form2_, "form2.png");
        form2_.close();
        checkNoErrors("taking the pictures");
    }

private:
    TForm1 &form_;
    TForm2 &form2_;
    ScriptedDialogs &dialogs_;
    QString out_;
    DesignerController *ctl_ = nullptr;
    Element *shape_ = nullptr, *icon_ = nullptr, *name_ = nullptr;
};
}  // namespace

int main(int argc, char **argv)
{
    // As the program itself starts.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setFont(interfaceFont());
    const QStringList args = QApplication::arguments();
    // Expects exactly one argument, the output directory; args[0] is the program path.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tessaly-docshots OUTPUT_DIR\n");
        return 2;
    }
    try {
        // The directory is removed when programDir goes out of scope, on the failure path as well.
        QTemporaryDir programDir;
        if (!programDir.isValid())
            fail(QStringLiteral("no temporary directory"));
        copyTree(QStringLiteral(TESSALY_ASSETS), programDir.path());
        writeContacts(programDir.path());

        // Created before the windows are, so the check after starting can cover dialogs raised
        // while they are built.
        ScopedScriptedDialogs dialogs;
        Startup startup(programDir.path());
        startup.createWindows();
        startup.form1()->show();
        // Gives the first paint and start-up timers time to run before the splash is closed.
        settle(300);
        startup.splash()->close();
        startup.form1()->activateWindow();
        settle(100);
        // The output directory is used as given and not created here, so each save fails if it
        // does not exist.
        Shots shots(startup, dialogs.get(), args[1]);
        shots.checkNoErrors("starting");
        shots.compose();
        shots.takeAll();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tessaly-docshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
