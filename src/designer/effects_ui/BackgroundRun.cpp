#include "designer/effects_ui/BackgroundRun.h"
#include "platform/core/UiTexts.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <memory>

namespace tessaly {

namespace {
std::atomic<int> g_workers{0};
}

int backgroundWorkers()
{
    return g_workers.load();
}

bool runInBackground(QWidget *parent, std::function<void()> work, int delayMs)
{
    // Shared with the worker, which may outlive this call when cancelled.
    struct Shared {
        std::function<void()> work;
        std::exception_ptr error;
    };
    auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    ++g_workers;
    QThread *thread = QThread::create([shared] {
        try {
            shared->work();
        } catch (...) {
            shared->error = std::current_exception();
        }
        --g_workers;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    QEventLoop loop;
    bool finished = false, cancelled = false;
    // Connected through `loop`: gone when this call returns, even if the worker is not.
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });

    QDialog dialog(parent ? parent->window() : nullptr);
    dialog.setObjectName(QStringLiteral("EffectProgress"));
    dialog.setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(uiText(UiText::EffectsRunning), &dialog));
    auto *bar = new QProgressBar(&dialog);
    bar->setObjectName(QStringLiteral("EffectProgressBar"));
    bar->setRange(0, 0);  // how far an effect has got is not known: a moving bar
    bar->setMinimumWidth(260);
    layout->addWidget(bar);
    auto *cancel = new QPushButton(uiText(UiText::EffectsCancel), &dialog);
    cancel->setObjectName(QStringLiteral("EffectCancel"));
    layout->addWidget(cancel, 0, Qt::AlignRight);
    auto stop = [&] {
        cancelled = true;
        loop.quit();
    };
    QObject::connect(cancel, &QPushButton::clicked, &loop, stop);
    QObject::connect(&dialog, &QDialog::rejected, &loop, stop);  // Esc or the close box
    QTimer::singleShot(delayMs, &loop, [&] {
        if (finished || cancelled)
            return;
        dialog.show();
        loop.quit();  // again, now with the user's input for the cancel button
    });

    thread->start();
    while (!finished && !cancelled)
        loop.exec(dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    dialog.hide();
    if (cancelled)
        return false;
    if (shared->error)
        std::rethrow_exception(shared->error);
    return true;
}

}  // namespace tessaly
