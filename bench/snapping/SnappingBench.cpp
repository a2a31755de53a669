// Dragging one of 200 elements in the designer window: the time of one mouse-move event on
// the canvas with snapping on, next to the same drag with snapping off, in one run. Each event
// goes the whole way a mouse's does (the window's event filter, the selection tool, the
// snapping, the card's change, the position fields, the repaint request); the repaint itself
// waits for the event loop in both. The aim: under 1 ms a move, at most 2x the plain drag.
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tessaly;

namespace {
struct Window {
    QTemporaryDir dir;
    // Nothing may wait for a hand on a dialog.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<CardDocument> document;
    std::unique_ptr<DesignerController> ctl;
    Element *dragged = nullptr;

    Window()
    {
        QFile settings(dir.filePath(QStringLiteral("ustawienia.opt")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        settings.close();
        form = std::make_unique<TForm1>(dir.path(), TForm1::Hooks{});
        document = std::make_unique<CardDocument>(form->ScrollBox1->size());
        ctl = std::make_unique<DesignerController>(*form, *document);
        Card &card = document->card();
        // 200 small shapes and texts spread over the card, so many lines lie near the path.
        for (int i = 0; i < 200; ++i) {
            const QPoint at((i * 37) % 300, (i * 53) % 160);
            Element *e = i % 2 ? static_cast<Element *>(card.insertShape(at)) : card.insertText(at);
            e->width = 10 + i % 30;
            e->height = 8 + i % 20;
        }
        form->show();
        dragged = card.elementAt(100);
        ctl->select(dragged);
        ctl->sort1().showHandles();
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons held) const
    {
        CardCanvas *c = form->ScrollBox1;
        QMouseEvent e(type, QPointF(p), QPointF(c->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
};

// Made on first use, taken down before the application.
std::unique_ptr<Window> theWindow;
Window &window()
{
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

void drag(benchmark::State &state, bool snapping)
{
    Window &w = window();
    w.form->sAlignBar->sBtnSnap->setOn(snapping);
    const QPoint start = w.form->ScrollBox1->toView(QPointF(w.dragged->rect().center())).toPoint();
    w.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        // Back and forth across most of the card, one pixel at a time.
        const int step = i++ % 400;
        const int dx = step < 200 ? step : 400 - step;
        w.mouse(QEvent::MouseMove, start + QPoint(dx - 100, (dx / 3) % 40 - 20), Qt::LeftButton);
    }
    w.mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
    // The repaints the moves asked for, outside the measured time.
    QCoreApplication::processEvents();
}

void dragPlain(benchmark::State &state) { drag(state, false); }
void dragSnapping(benchmark::State &state) { drag(state, true); }

BENCHMARK(dragPlain)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(dragSnapping)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            (r.run_name.function_name.rfind("dragSnapping", 0) == 0 ? snapping : plain) = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (plain > 0 && snapping > 0)
            std::printf("\nper mouse move, 200 elements: snapping %.1f us, plain %.1f us, ratio %.2f "
                        "(aim: under 1000 us and at most 2)\n",
                        snapping, plain, snapping / plain);
    }
    double plain = 0, snapping = 0;
};
}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theWindow.reset();
}
