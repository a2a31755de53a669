// What the program says and keeps after files are written, in the program as Startup
// assembles it: the status lines, the preview's zoom box, the stock remembered between runs
// and the margin cut lines in every output.
#include "app/Startup.h"
#include "designer/model/CardDocument.h"
#include "designer/model/Elements.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "platform/widgets/StatusLine.h"
#include "printing/PrintCheck.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/SpinEdit.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"
#include "templates/ui/TemplateController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// The stock is found by exact match in the setup list (MatchExactly), and the same text appears
// verbatim in the settings line "papier=…" that the stock test expects, so it must match the
// layout's name character for character.
const QString kPlainA4 = QStringLiteral("Plain Paper - A4");

// Reads a file from the source tree's assets folder. When the file cannot be opened, the EXPECT
// fails the current test but the function still returns whatever readAll gives, so the caller
// carries on with empty bytes.
QByteArray asset(const char *relative)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return f.readAll();
}

// Sends one synchronous wheel event at the widget's centre with Ctrl held and a vertical angle
// delta; the zoom test expects one notch of 120 to move the zoom by 10 percent, e.g. 100 to 110.
void ctrlWheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // The same centre point serves as the local position and, mapped, as the global one; the pixel
    // delta stays empty so only the angle delta carries the step.
    QWheelEvent ev(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &ev);
}

// A program directory with the shipped language files and stocks, in the given language.
struct Program {
    // Members are destroyed in reverse order after the destructor body, so the Startup (already
    // reset by stop) goes first, then the scripted dialogs, then the temporary directory its
    // windows read from.
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;
    // Lines after the language line that the program must leave untouched; the stock test compares
    // the file before and after and expects only a "papier=" line added below them, and later
    // finds "czwarta linia" as the fourth line.
    static constexpr char kSettingsTail[] = "\r\nwyglad=Las\r\nczwarta linia\r\n";

    explicit Program(const QByteArray &language = "Polski")
    {
        // The language is spliced into the second line, so the same directory serves the Polish
        // and English cases.
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=" + language + kSettingsTail);
        // The skin folder matches the "wyglad=Las" line of the settings tail.
        dir.write("skins/Las/Options.dat", "[Palette]\nWindow=#203040\n");
        dir.write("lng/Polski.lng", asset("lng/Polski.lng"));
        dir.write("lng/English.lng", asset("lng/English.lng"));
        dir.write("ust90x50.opt", asset("ust90x50.opt"));
        // Empty database files; the program only needs them to exist here.
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        // Template folder that saveTemplate writes into.
        dir.mkdir("szablony");
        start();
    }
    // stop closes the windows and drops Startup; the plain look is put back afterwards because the
    // skin named in the settings changes the application-wide look, which outlives this Program.
    ~Program()
    {
        stop();
        SkinEngine::applyPlainLook();
    }
    // A new Startup reads the directory afresh, so stop followed by start behaves as a restart
    // that sees only what was written to disk. processEvents lets the first show run, and the
    // printer check is replaced with one that always answers true.
    void start()
    {
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form1()->show();
        QApplication::processEvents();
        preview()->setPrinterCheckForTesting([] { return true; });
    }
    // The preview and setup windows are closed before Startup is destroyed, so their close
    // handling runs while the windows still exist.
    void stop()
    {
        preview()->close();
        setup()->close();
        startup.reset();
    }
    TForm1 *form1() const { return startup->form1(); }
    TForm2 *setup() const { return startup->form2(); }
    TMainForm *preview() const { return startup->mainForm(); }
    // findChild looks up by object name and returns null when no child has it; callers dereference
    // the result directly.
    template <class T> T *inSetup(const char *name) const { return setup()->findChild<T *>(QLatin1String(name)); }
    template <class T> T *inPreview(const char *name) const { return preview()->findChild<T *>(QLatin1String(name)); }

    // A card that is black all over.
    void darkCard()
    {
        // A shape placed at the origin is stretched to the card's full size and filled black, so
        // every printed cell is dark; the margin test relies on this to hide the corner marks
        // inside the grid.
        Card &card = startup->document()->card();
        TKShape *box = card.insertShape(QPoint(0, 0));
        box->setRect(QRect(QPoint(0, 0), card.size()));
        box->setBrushColor(clBlack);
    }
    // "Podgląd wydruku", the stock, the margin lines, "Drukuj": the preview opens on the sheet.
    void print(const QString &stock, bool marginLines = false)
    {
        // Closing first makes qWaitForWindowActive below wait for a fresh activation rather than
        // return at once on an already active preview.
        preview()->close();
        form1()->sPanel2->sBitBtn19->click();
        auto *list = inSetup<QListWidget>("sListBox1");
        const QList<QListWidgetItem *> items = list->findItems(stock, Qt::MatchExactly);
        // An ASSERT in a void helper returns from print only; the calling test goes on and then
        // fails on the later checks.
        ASSERT_FALSE(items.isEmpty()) << stock.toStdString();
        list->setCurrentItem(items.first());
        // The margin-line box is set on every call, so a print without lines follows one with them
        // correctly.
        inSetup<QCheckBox>("scznm")->setChecked(marginLines);
        inSetup<QPushButton>("sBitBtn3")->click();
        // The first activation composes the page once more; let it pass.
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview()));
        // The short wait lets the extra composition triggered by the first activation finish
        // before the caller reads the page.
        QTest::qWait(20);
    }
    // The answer is queued before the click because the scripted dialog takes the next queued
    // answer when it opens. The save runs asynchronously, so the helper polls isSaving for up to
    // five seconds.
    void saveTemplate(const QString &chosen)
    {
        auto *templates = form1()->findChild<TemplateController *>();
        dialogs->fileAnswers.enqueue(chosen);
        form1()->sPanel2->sBitBtn20->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !templates->isSaving(); }, 5000));
    }
    // "Eksportuj do ..": the format box's entry, then the file.
    void exportAs(const char *format, const QString &file)
    {
        auto *formats = inPreview<QComboBox>("sComboBox1");
        // findText gives -1 for an unknown format, which clears the box's choice instead of
        // picking one.
        formats->setCurrentIndex(formats->findText(QLatin1String(format)));
        // An empty answer acts as a cancelled file dialog, as the status-line test uses it.
        dialogs->fileAnswers.enqueue(file);
        inPreview<QPushButton>("sButton1")->click();
    }
    void saveJob(const QString &file)
    {
        dialogs->fileAnswers.enqueue(file);
        inPreview<QPushButton>("SaveButton2")->click();
    }
    // "Drukuj...", the printer dialog set to print into a file.
    void printTo(const QString &pdf)
    {
        dialogs->printerAnswers.enqueue(true);
        // The path is captured by value, so the printer setup still has it when the dialog runs
        // after this helper's locals are gone.
        dialogs->printerChoice = [pdf](QPrinter &p) { p.setOutputFileName(pdf); };
        inPreview<QPushButton>("Printbutton")->click();
    }
};
}  // namespace

TEST(FeedbackGui, EveryFileWrittenAndEveryPrintJobIsToldInTheStatusLine)
{
    // Each "%1" is filled with StatusLine::sizeText of the written file's size on disk, so the
    // expected line follows whatever size the program actually wrote. The printer line carries no
    // size.
    const struct {
        QByteArray language;
        const char *saved, *job, *picture, *pdf, *printed;  // "%1" the size
    } cases[] = {
        {"Polski", "Zapisano szablon karta.wzz (%1)", "Zapisano plik wydruku arkusz.ppv – stron: 1, %1",
         "Zapisano obraz arkusz.jpg – stron: 1, %1", "Zapisano plik PDF arkusz.pdf – stron: 1, %1",
         "Wysłano do drukarki druk.pdf – stron: 1"},
        {"English", "Template karta.wzz saved (%1)", "Print job arkusz.ppv saved – pages: 1, %1",
         "Picture arkusz.jpg saved – pages: 1, %1", "PDF arkusz.pdf saved – pages: 1, %1", "Sent to printer druk.pdf – pages: 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        // A fresh Program per language, so both status lines start empty in every iteration.
        Program p(c.language);
        auto said = [&](const char *text, const char *file) {
            return QString::fromUtf8(text).arg(StatusLine::sizeText(QFileInfo(p.dir.file(QLatin1String(file))).size()));
        };
        EXPECT_TRUE(p.form1()->statusLine->text().isEmpty());
        // The name is given without an extension; the program adds ".wzz", which is where the size
        // is then read from.
        p.saveTemplate(p.dir.file("szablony/karta"));
        EXPECT_EQ(p.form1()->statusLine->text(), said(c.saved, "szablony/karta.wzz"));
        EXPECT_TRUE(p.form1()->statusLine->isVisible());

        p.print(kPlainA4);
        StatusLine *status = p.preview()->statusLine();
        // The preview has its own status line, which stays empty even though the designer just
        // reported the template.
        EXPECT_TRUE(status->text().isEmpty());
        p.saveJob(p.dir.file("arkusz.ppv"));
        EXPECT_EQ(status->text(), said(c.job, "arkusz.ppv"));
        p.exportAs("JPG", p.dir.file("arkusz.jpg"));
        EXPECT_EQ(status->text(), said(c.picture, "arkusz.jpg"));
        p.exportAs("PDF", p.dir.file("arkusz.pdf"));
        EXPECT_EQ(status->text(), said(c.pdf, "arkusz.pdf"));
        p.printTo(p.dir.file("druk.pdf"));
        // The file is checked before the message, so a missing print output fails here instead of
        // as a text mismatch.
        ASSERT_TRUE(QFile::exists(p.dir.file("druk.pdf")));
        EXPECT_EQ(status->text(), QString::fromUtf8(c.printed));
        EXPECT_TRUE(status->isVisible());

        // A cancelled dialog writes nothing and says nothing new; a failure says no success.
        status->clearMessage();
        p.exportAs("JPG", QString());
        p.saveJob(p.dir.file("brak/arkusz.ppv"));
        EXPECT_EQ(p.dialogs->texts("error").size(), 1);
        EXPECT_TRUE(status->text().isEmpty());
        p.dialogs->shown.clear();
    }
    // The line clears itself after about five seconds.
    Program p;
    p.print(kPlainA4);
    p.saveJob(p.dir.file("arkusz.ppv"));
    // The timer starts only after the save returns, so the measured time slightly understates how
    // long the line was shown; the line must clear between 4.5 and 8 seconds.
    QElapsedTimer shown;
    shown.start();
    ASSERT_FALSE(p.preview()->statusLine()->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.preview()->statusLine()->text().isEmpty(); }, 8000));
    EXPECT_GE(shown.elapsed(), 4500);
}

TEST(FeedbackGui, TheZoomBoxOffersEveryModeAndFollowsCtrlWheel)
{
    using ZoomState = TPrintPreview::ZoomState;
    const struct {
        QByteArray language;
        QStringList entries;
    } cases[] = {
        {"Polski", {"%100", "Cała strona", "Szerokość strony", "Wysokość strony", "%50", "%150", "%200", "%400"}},
        {"English", {"%100", "Whole page", "Page width", "Page height", "%50", "%150", "%200", "%400"}},
    };
    const struct {
        int zoom;
        ZoomState state;
    } chosen[] = {{100, ZoomState::Other}, {0, ZoomState::ToFit},    {0, ZoomState::ToWidth}, {0, ZoomState::ToHeight},
                  {50, ZoomState::Other},  {150, ZoomState::Other},  {200, ZoomState::Other}, {400, ZoomState::Other}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        Program p(c.language);
        p.print(kPlainA4);
        auto *box = p.inPreview<QComboBox>("ZoomComboBox");
        TPrintPreview *view = p.preview()->printPreview();
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(box->currentText(), c.entries[1]);  // the whole page, as the preview starts
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so
            // the test emits it to run the box's handler.
            emit box->activated(i);
            EXPECT_EQ(view->zoomState(), chosen[i].state) << i;
            if (chosen[i].zoom) {
                EXPECT_EQ(view->zoom(), chosen[i].zoom) << i;
            }
        }

        // Ctrl + wheel: a zoom between the entries shows as its percentage, an entry's as the entry.
        box->setCurrentIndex(0);
        emit box->activated(0);
        // From 100 percent, one notch gives 110, a value between entries, shown as the typed-style
        // "%110".
        ctrlWheel(view->viewport(), 120);
        EXPECT_EQ(view->zoom(), 110);
        EXPECT_EQ(box->currentText(), QStringLiteral("%110"));
        // Four more notches give 110 + 4 × 10 = 150, which equals the "%150" entry, so the box
        // selects that entry at index 5.
        for (int i = 0; i < 4; ++i)
            ctrlWheel(view->viewport(), 120);
        EXPECT_EQ(box->currentText(), QStringLiteral("%150"));
        EXPECT_EQ(box->currentIndex(), 5);
        // One notch down gives 140; the wheel updates the box's text, so re-applying the box's
        // choice through the format box keeps 140 with state Other.
        ctrlWheel(view->viewport(), -120);
        // The export format box re-applies the box's choice, which is now the wheel's.
        emit p.inPreview<QComboBox>("sComboBox1")->activated(1);
        EXPECT_EQ(view->zoom(), 140);
        EXPECT_EQ(view->zoomState(), ZoomState::Other);

        // A percentage typed into the box applies on Enter, within the preview's limits.
        box->lineEdit()->setText(QStringLiteral("250"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(view->zoom(), 250);
        EXPECT_EQ(box->currentText(), QStringLiteral("%250"));
        // 900 is above the limit, so the zoom is clamped to kZoomMax and the box shows "%500".
        box->lineEdit()->setText(QStringLiteral("%900"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(view->zoom(), TPrintPreview::kZoomMax);
        EXPECT_EQ(box->currentText(), QStringLiteral("%500"));
        // Text that is not a number leaves the clamped zoom as it was.
        box->lineEdit()->setText(QStringLiteral("duzo"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(view->zoom(), TPrintPreview::kZoomMax);
    }
}

TEST(FeedbackGui, TheLastStockIsSelectedAgainAfterARestart)
{
    Program p;
    // Read before anything is printed, so the comparison below shows exactly what printing
    // appended.
    const QByteArray settings = p.dir.read("ustawienia.opt");
    // Nothing remembered yet: the list shows no choice and printing waits for one.
    p.form1()->sPanel2->sBitBtn19->click();
    // With no "papier=" line yet, the list has no current row and the print button stays disabled
    // until a stock is picked.
    EXPECT_EQ(p.inSetup<QListWidget>("sListBox1")->currentRow(), -1);
    EXPECT_FALSE(p.inSetup<QPushButton>("sBitBtn3")->isEnabled());
    p.setup()->close();

    p.print(kPlainA4);
    // Below the three lines and whatever follows them, which stay as they were.
    EXPECT_EQ(p.dir.read("ustawienia.opt"), settings + "papier=Plain Paper - A4\r\n");

    // In the same run the window opens again on the stock chosen, with the margins printed with.
    auto *list = p.inSetup<QListWidget>("sListBox1");
    auto *top = p.inSetup<SpinEdit>("spgornym");
    // The first round prints with a top margin of 30; the second checks that reopening the setup
    // shows that 30 before changing it to 25, proving that margins last printed with are kept
    // within the run.
    for (const int margin : {30, 25}) {
        SCOPED_TRACE(margin);
        p.preview()->close();
        p.form1()->sPanel2->sBitBtn19->click();
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), kPlainA4);
        EXPECT_TRUE(p.inSetup<QPushButton>("sBitBtn3")->isEnabled());
        if (margin == 25) {
            EXPECT_EQ(top->value(), 30);  // what the sheet was last printed with
        }
        top->setValue(margin);
        p.inSetup<QPushButton>("sBitBtn3")->click();
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.preview()));
        // currentLayout reflects the margin that was just printed with.
        EXPECT_EQ(p.setup()->currentLayout().topMargin, margin);
    }

    p.stop();
    p.start();
    p.form1()->sPanel2->sBitBtn19->click();
    const QListWidgetItem *item = p.inSetup<QListWidget>("sListBox1")->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), kPlainA4);
    EXPECT_EQ(p.setup()->currentLayout().name, kPlainA4);
    EXPECT_TRUE(p.inSetup<QPushButton>("sBitBtn3")->isEnabled());
    // After the restart the margin is the stock's own 19, not the 25 last used, so in-run margin
    // changes are not carried across restarts; only the stock name is.
    EXPECT_EQ(p.inSetup<SpinEdit>("spgornym")->value(), 19);  // 5 mm
    EXPECT_FALSE(p.inSetup<QPushButton>("sBitBtn1")->isEnabled());

    // Another stock replaces the line; the settings panel's save keeps it.
    const QString other = p.inSetup<QListWidget>("sListBox1")->item(0)->text();
    p.print(other);
    // The settings panel's save rewrites the settings file and must keep the "papier=" line that
    // printing wrote.
    p.form1()->ustawinieniaclick();
    // The file ends in "\r\n", so splitting on '\n' yields five lines plus an empty last part: six
    // in all. The fourth and fifth show the untouched tail and a single replaced "papier=" line,
    // not a second one added.
    const QList<QByteArray> lines = p.dir.read("ustawienia.opt").split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3], "czwarta linia\r");
    EXPECT_EQ(lines[4], "papier=" + other.toLatin1() + "\r");
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
}

TEST(FeedbackGui, MarginLinesOnAPlainSheetReachTheExportThePdfAndThePrinter)
{
    // Rendering and reading the PDFs needs the poppler tools; without them the test stops here
    // with that message.
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils (pdftoppm, pdftotext, pdfinfo) are not installed";
    Program p;
    p.darkCard();
    // Two rounds, with and without margin lines, each writing a BMP export, a PDF export and a PDF
    // from the printer path, named "with…" or "without…".
    for (const bool lines : {true, false}) {
        p.print(kPlainA4, lines);
        const QString name = lines ? QStringLiteral("with") : QStringLiteral("without");
        p.exportAs("BMP", p.dir.file(name + ".bmp"));
        p.exportAs("PDF", p.dir.file(name + ".pdf"));
        p.printTo(p.dir.file(name + "-printed.pdf"));
    }
    ASSERT_TRUE(p.dialogs->texts("error").isEmpty()) << p.dialogs->texts("error").join(QStringLiteral("; ")).toStdString();
    const SheetLayout &layout = p.setup()->currentLayout();
    const QSize card = p.startup->document()->card().size();
    const QList<QRectF> lines = marginMarkRects(layout, card);
    // 18 rectangles: two for each of the 4 vertical edges of three touching columns and the 5
    // horizontal edges of four touching rows, as marginMarkRects gives them for this layout.
    ASSERT_EQ(lines.size(), 2 * (4 + 5));  // three touching columns, four touching rows

    // No line reaches into the grid, at 300 dpi either.
    QRectF grid;
    for (int c = 0; c < layout.columns; ++c)
        for (int r = 0; r < layout.rows; ++r)
            grid |= QRectF(cellOrigin(layout, c, r), card);
    // From 96 to 300 dpi is a factor of 3.125; toAlignedRect rounds outward to whole pixels, so a
    // mark that only grazes a grid pixel at 300 dpi still counts as intersecting.
    const double scale = 300 / 96.0;
    const QRect gridAt300 = QRectF(grid.topLeft() * scale, grid.size() * scale).toAlignedRect();
    for (const QRectF &l : lines)
        EXPECT_FALSE(QRectF(l.topLeft() * scale, l.size() * scale).toAlignedRect().intersects(gridAt300));

    const struct {
        const char *output;
        QImage with, without;
    } outputs[] = {
        {"export", QImage(p.dir.file("with.bmp")), QImage(p.dir.file("without.bmp"))},
        {"pdf", printcheck::renderPdf(p.dir.file("with.pdf"), 300), printcheck::renderPdf(p.dir.file("without.pdf"), 300)},
        {"printer", printcheck::renderPdf(p.dir.file("with-printed.pdf"), 300),
         printcheck::renderPdf(p.dir.file("without-printed.pdf"), 300)},
    };
    for (const auto &o : outputs) {
        // A null image means the file was missing or unreadable, which would make the pixel checks
        // meaningless.
        ASSERT_FALSE(o.with.isNull()) << o.output;
        const QStringList problems = printcheck::marginLineProblems(o.with, o.without, lines, 300);
        EXPECT_TRUE(problems.isEmpty()) << o.output << ": " << problems.join(QStringLiteral("; ")).toStdString();
        // The dark cards hide the corner marks; the grid itself is the same with the lines.
        EXPECT_EQ(o.with.copy(gridAt300), o.without.copy(gridAt300)) << o.output;
    }
}
