/*
 * A small window that reports the page progress of a long job and gathers a cancel request into
 * cancelled_, which the job polls through step(). start() resets the flag and shows the window
 * only for long jobs; step() lets queued events run while it is shown, so the button, Escape and
 * the close box can set the flag; finish() hides it.
 */
#include "printing/ui/MergeProgress.h"

#include "platform/widgets/Fonts.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace tessaly {
MergeProgress::MergeProgress(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MergeProgress"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowModality(Qt::ApplicationModal);
    setFont(interfaceFont());
    setFixedSize(360, 112);

    postepLabel_ = new QLabel(QString::fromUtf8("Składanie stron..."), this);
    postepLabel_->setObjectName(QStringLiteral("postepLabel"));
    postep_ = new QProgressBar(this);
    postep_->setObjectName(QStringLiteral("postep"));
    postep_->setFormat(QStringLiteral("%v / %m"));
    przerwij_ = new QPushButton(QStringLiteral("Przerwij"), this);
    przerwij_->setObjectName(QStringLiteral("przerwij"));
    przerwij_->setMinimumWidth(96);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(postepLabel_);
    layout->addWidget(postep_);
    layout->addWidget(przerwij_, 0, Qt::AlignRight);
    // The button only sets the flag; the job stops when its next step() returns false.
    connect(przerwij_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void MergeProgress::start(int total)
{
    cancelled_ = false;
    postep_->setRange(0, total);
    postep_->setValue(0);
    // Three pages or fewer never show the window, so step() then runs no events; four or more do.
    if (total <= kShownAbove)
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // Lets the window paint before the first page is made.
    QCoreApplication::processEvents();
}

bool MergeProgress::step(int done)
{
    postep_->setValue(done);
    if (isVisible())
        QCoreApplication::processEvents();
    return !cancelled_;
}

void MergeProgress::finish() { hide(); }

void MergeProgress::closeEvent(QCloseEvent *event)
{
    // Closing the window is cancelling the job; the window goes when the job has stopped.
    cancelled_ = true;
    event->ignore();
}

void MergeProgress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancelled_ = true;
    else
        QWidget::keyPressEvent(event);
}
}  // namespace tessaly
