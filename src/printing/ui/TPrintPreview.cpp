/*
 * Shows one stored page as a sheet of paper on a grey box that can be zoomed and scrolled, and
 * runs the document life cycle that composition and direct printing go through. TPaperPreview
 * paints the current page from an off-screen image, which it renders again only after
 * invalidate(), and hands mouse presses, moves and releases back to TPrintPreview for dragging.
 * TPrintPreview owns the page store and follows its signals to keep the current page in range and
 * the image fresh. layoutPaper() sizes the paper view from the zoom state, switches the scroll
 * bars and centres or offsets the paper, and scroll values move the view through placePaper().
 * state_ allows one composition or print at a time, and beginDoc comes before endDoc.
 */
#include "printing/ui/TPrintPreview.h"

#include "platform/core/IoError.h"
#include "platform/core/MulDiv.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "printing/printer/PrinterPage.h"
#include "printing/ui/HandCursors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace tessaly {
namespace {
// Grey of the box around the paper. The constructor also uses it for the viewport's background.
const QColor kBoxColour(171, 171, 171);  // clAppWorkSpace
const QColor kShadowColour(128, 128, 128);  // clBtnShadow
const QColor kBorderColour(0, 0, 128);  // clNavy
// Larger off-screen images are not attempted: the zoom that asks for one is refused.
constexpr qint64 kMaxRenderBytes = qint64(1) << 30;
}  // namespace

// ---- the paper view ------------------------------------------------------------------------

TPaperPreview::TPaperPreview(TPrintPreview &preview, QWidget *parent) : QWidget(parent), preview_(preview)
{
    // paintEvent draws the image at full widget size, so Qt is not asked to erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Stays hidden until the store gets its first page; storeChanged() shows it.
    hide();
}

void TPaperPreview::invalidate()
{
    // Rendering is lazy: the next rendering() call, made by the paintEvent that update()
    // schedules, builds the image again.
    valid_ = false;
    image_ = QImage();
    update();
}

bool TPaperPreview::canRender(QSize size)
{
    // Format_RGB32 takes 4 bytes a pixel, and qint64 keeps the product from overflowing int. For
    // example, 16384 × 16384 × 4 is exactly 2^30 and is allowed, while any larger area is refused.
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() * 4 <= kMaxRenderBytes;
}

const QImage &TPaperPreview::rendering()
{
    if (!valid_)
        render();
    return image_;
}

void TPaperPreview::render()
{
    // Marked valid before any early return, so a size that cannot be rendered is not tried again
    // on every paint; the image then stays null and nothing is drawn.
    valid_ = true;
    image_ = QImage();
    const QSize s = size();
    if (!canRender(s))
        return;
    QImage img(s, QImage::Format_RGB32);
    // A failed allocation gives a null image.
    if (img.isNull())
        return;
    ++renders_;
    const int w = s.width(), h = s.height();
    // The whole image starts in the box colour, so whatever the rectangles below leave uncovered
    // keeps it.
    img.fill(kBoxColour);
    QPainter p(&img);
    // Shadow along the right edge from y = 4 down and along the bottom from x = 4 across; the
    // two corner squares keep the box's colour.
    p.fillRect(QRect(w - kShadow, kShadow, kShadow, h - kShadow), kShadowColour);
    p.fillRect(QRect(kShadow, h - kShadow, w - kShadow, kShadow), kShadowColour);
    // The navy rectangle covers everything but the shadow strips, and the paper lies kBorder
    // inside it. With kFrame = 2·2 + 4 = 8 and w = 208, the paper spans x 2..201, the border
    // 202..203 and the shadow 204..207.
    p.fillRect(QRect(0, 0, w - kShadow, h - kShadow), kBorderColour);
    const QRect paper(kBorder, kBorder, w - kFrame, h - kFrame);
    p.fillRect(paper, Qt::white);
    // currentPage() counts from 1 and the store from 0.
    if (const MetafileRenderer *page = preview_.pages().page(preview_.currentPage() - 1)) {
        // Drawing that runs past the page stays off the border.
        p.setClipRect(paper);
        // The page is played anti-aliased, so the sheet looks as it will print.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        page->render(&p, QRectF(paper));
    }
    p.end();
    image_ = img;
}

void TPaperPreview::paintEvent(QPaintEvent *)
{
    const QImage &img = rendering();
    if (img.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void TPaperPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any new size needs a new image.
    invalidate();
}

// The box handles the mouse because it owns the scroll bars and the drag state.
void TPaperPreview::mousePressEvent(QMouseEvent *event) { preview_.pressOnPaper(event); }
void TPaperPreview::mouseMoveEvent(QMouseEvent *event) { preview_.dragPaper(event); }
void TPaperPreview::mouseReleaseEvent(QMouseEvent *) { preview_.releasePaper(); }

// ---- the preview box -----------------------------------------------------------------------

TPrintPreview::TPrintPreview(QWidget *parent)
    : QAbstractScrollArea(parent), store_(new TMetafileList(this)), paperView_(new TPaperPreview(*this, viewport()))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll bars start off; layoutPaper() switches them on when the paper overflows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport gets the same colour as the paper image's background, so the area round the
    // sheet looks continuous.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, kBoxColour);
    pal.setColor(QPalette::Base, kBoxColour);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    connect(store_, &TMetafileList::listChanged, this, &TPrintPreview::storeChanged);
    connect(store_, &TMetafileList::pageChanged, this, &TPrintPreview::pageChanged);
}

TPrintPreview::~TPrintPreview() = default;

int TPrintPreview::pageCount() const { return store_->count(); }

void TPrintPreview::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    // With 3 pages, asking for page 5 gives page 3. Asking for the page already shown returns
    // without emitting changed().
    page = std::clamp(page, 1, pageCount());
    if (page == currentPage_)
        return;
    currentPage_ = page;
    paperView_->invalidate();
    emit changed();
}

void TPrintPreview::storeChanged()
{
    // The three cases: the store empties and the view hides; the first pages arrive and the view
    // is laid out and shown at page 1; or the store shrinks below the current page, which is then
    // clamped to the last page.
    if (pageCount() == 0) {
        currentPage_ = 0;
        paperView_->hide();
    } else if (currentPage_ == 0) {
        // Run while the view is still hidden, so no earlier scroll position is carried over.
        layoutPaper();
        currentPage_ = 1;
        paperView_->show();
    } else if (currentPage_ > pageCount()) {
        currentPage_ = pageCount();
    }
    paperView_->invalidate();
    emit changed();
}

void TPrintPreview::pageChanged(int index)
{
    // index counts from 0; only the page on show needs rendering again, but listeners hear of any
    // change.
    if (index == currentPage_ - 1)
        paperView_->invalidate();
    emit changed();
}

void TPrintPreview::applyLayoutPaper(const SheetLayout &layout)
{
    // A copy is passed on, so setPaper() can compare the result with the current paper.
    Paper next = paper_;
    tessaly::applyLayoutPaper(next, layout);
    setPaper(next);
}

void TPrintPreview::setPaper(const Paper &paper)
{
    // While composing or printing, the running document keeps its paper. Equal paper skips a
    // needless layout.
    if (state_ != DocState::Idle || paper == paper_)
        return;
    paper_ = paper;
    layoutPaper();
}

void TPrintPreview::setZoom(int percent)
{
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    // Returns early only if the zoom is already fixed at this percent; a fit mode asked for its
    // own current percent still switches to a fixed zoom.
    if (percent == zoom_ && zoomState_ == ZoomState::Other)
        return;
    const int previous = zoom_;
    zoom_ = percent;
    zoomState_ = ZoomState::Other;
    layoutPaper();
    // If the view at the new zoom is too large to render, the previous percent is laid out again,
    // and the state stays Other.
    if (pageCount() > 0 && !TPaperPreview::canRender(paperView_->size())) {
        zoom_ = previous;
        layoutPaper();
    }
}

void TPrintPreview::setZoomState(ZoomState state)
{
    zoomState_ = state;
    // No early exit: for the fit modes, layoutPaper() works out zoom_ again from the room
    // available.
    layoutPaper();
}

// Gives the paper view's outer size, the frame included. For example, paper 210 × 297 in ToFit
// with 500 × 400 available: 400·210 = 84000 is not more than 297·500 = 148500, so the height
// decides, giving about 277 + 8 by 400.
QSize TPrintPreview::viewSize(QSize available) const
{
    const QSize p = paper_.size;
    const int f = TPaperPreview::kFrame;
    // Paper with no size gives just the frame.
    if (p.isEmpty())
        return QSize(f, f);
    auto toWidth = [&] {
        const int w = available.width();
        return QSize(w, mulDiv(w - f, p.height(), p.width()) + f);
    };
    auto toHeight = [&] {
        const int h = available.height();
        return QSize(mulDiv(h - f, p.width(), p.height()) + f, h);
    };
    switch (zoomState_) {
    case ZoomState::Other: return QSize(mulDiv(p.width(), zoom_, 100) + f, mulDiv(p.height(), zoom_, 100) + f);
    case ZoomState::ToWidth: return toWidth();
    case ZoomState::ToHeight: return toHeight();
    case ZoomState::ToFit:
        // Taller room than the paper's proportion: the width decides.
        return qint64(available.height()) * p.width() > qint64(p.height()) * available.width() ? toWidth() : toHeight();
    }
    return {};
}

void TPrintPreview::layoutPaper()
{
    // Does nothing while the store is empty; the view is hidden then.
    if (pageCount() == 0)
        return;
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    const QSize client = contentsRect().size();
    // Room for the paper with a margin on every side.
    int aw = client.width() - 2 * kScrollMargin, ah = client.height() - 2 * kScrollMargin;
    // Where the user had scrolled to, as a share of the way, to come back to after the zoom.
    int hShare = 0, vShare = 0;
    // For example, h at 150 of a maximum of 300 gives 50%; if the new maximum is 500, the value
    // becomes 250. A hidden view starts at the top left.
    if (paperView_->isVisible()) {
        if (h->maximum() > 0)
            hShare = std::max(0, mulDiv(h->value(), 100, h->maximum()));
        if (v->maximum() > 0)
            vShare = std::max(0, mulDiv(v->value(), 100, v->maximum()));
    }
    h->setValue(0);
    v->setValue(0);
    QSize view = viewSize(QSize(aw, ah));
    const int barH = h->sizeHint().height(), barW = v->sizeHint().width();
    // A horizontal bar takes height, which may in turn call for a vertical bar, and the other way
    // round. The view is then sized again because the fit modes depend on the room.
    const bool needH = view.width() > aw, needV = view.height() > ah;
    if (needH) {
        ah -= barH;
        if (view.height() > ah)
            aw -= barW;
    } else if (needV) {
        aw -= barW;
        if (view.width() > aw)
            ah -= barH;
    }
    if (needH || needV)
        view = viewSize(QSize(aw, ah));
    // In the fit modes the zoom shown follows the height laid out. For example, height 400 on
    // paper 297 high gives (400 − 8)·100/297 ≈ 132.
    if (zoomState_ != ZoomState::Other && paper_.size.height() > 0)
        zoom_ = qRound((view.height() - TPaperPreview::kFrame) * 100.0 / paper_.size.height());
    hScroll_ = view.width() > aw;
    vScroll_ = view.height() > ah;

    setHorizontalScrollBarPolicy(hScroll_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vScroll_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The visible port once the bars take their room.
    const int portW = client.width() - (vScroll_ ? barW : 0), portH = client.height() - (hScroll_ ? barH : 0);
    // Range = view plus both margins minus the port. For example, 1000 + 20 − 600 = 420.
    h->setRange(0, hScroll_ ? std::max(0, view.width() + 2 * kScrollMargin - portW) : 0);
    v->setRange(0, vScroll_ ? std::max(0, view.height() + 2 * kScrollMargin - portH) : 0);
    h->setPageStep(std::max(1, portW));
    v->setPageStep(std::max(1, portH));
    // When scrolled, the paper starts one margin in; otherwise it is centred in the room.
    paperPos_ = QPoint(hScroll_ ? kScrollMargin : kScrollMargin + (aw - view.width()) / 2,
                       vScroll_ ? kScrollMargin : kScrollMargin + (ah - view.height()) / 2);
    // A changed size reaches TPaperPreview::resizeEvent, which drops the image.
    paperView_->resize(view);
    if (hScroll_)
        h->setValue(mulDiv(hShare, h->maximum(), 100));
    if (vScroll_)
        v->setValue(mulDiv(vShare, v->maximum(), 100));
    placePaper();
    paperView_->setCursor(canScroll() ? handCursor() : QCursor(Qt::ArrowCursor));
}

void TPrintPreview::placePaper()
{
    // The view moves opposite to the scroll values, so the position is worked out from scratch
    // each time.
    paperView_->move(paperPos_ - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// dx and dy are not needed because placePaper() positions from the absolute values.
void TPrintPreview::scrollContentsBy(int, int) { placePaper(); }

void TPrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes and the bars depend on the box size.
    layoutPaper();
}

bool TPrintPreview::viewportEvent(QEvent *event)
{
    // The viewport's own resizes follow the scroll bars this layout switches; laying out again
    // there would undo the layout's choice.
    if (event->type() == QEvent::Resize)
        return false;
    return QAbstractScrollArea::viewportEvent(event);
}

bool TPrintPreview::compose(const std::function<void(QPainter &)> &draw)
{
    // Refuses without emitting any signal.
    if (state_ != DocState::Idle)
        return false;
    store_->clear();
    state_ = DocState::Composing;
    emit beginDoc();
    recorder_ = std::make_unique<PageRecorder>(paper_);
    // Ends the page and stores it, then goes idle and emits endDoc. If storing throws, the same
    // happens and the error goes on.
    auto finish = [this] {
        const QByteArray page = recorder_->finish();
        recorder_.reset();
        try {
            store_->add(page);
        } catch (...) {
            state_ = DocState::Idle;
            emit endDoc();
            throw;
        }
        state_ = DocState::Idle;
        emit endDoc();
    };
    // Without a painter no page was begun; the document is closed before throwing.
    if (!recorder_->painter()) {
        recorder_.reset();
        state_ = DocState::Idle;
        emit endDoc();
        throw IoError(kNotEnoughMemory, QStringLiteral("Not enough memory to create a new page"));
    }
    try {
        draw(*recorder_->painter());
    } catch (...) {
        // Drawing failed: the partly drawn page is still stored, then the error goes on.
        finish();
        throw;
    }
    finish();
    return true;
}

bool TPrintPreview::printDirect(QPrinter &printer, const Paper &paper, const Calibration &calibration,
                                const std::function<void(QPainter &)> &draw)
{
    // One page, no progress callback and no duplex.
    return printDirectPages(printer, paper, calibration, 1, [&draw](QPainter &p, int) { draw(p); }, {});
}

bool TPrintPreview::composePages(int count, const std::function<void(QPainter &, int)> &draw,
                                 const std::function<bool(int)> &progress)
{
    if (state_ != DocState::Idle)
        return false;
    // Unlike compose(), the store is not cleared; pages gather locally and replace it only at the
    // end.
    state_ = DocState::Composing;
    emit beginDoc();
    // Back to idle however the document ends, also by an exception.
    const auto idle = qScopeGuard([this] {
        state_ = DocState::Idle;
        emit endDoc();
    });
    QList<QByteArray> pages;
    for (int i = 0; i < count; ++i) {
        PageRecorder recorder(paper_);
        if (!recorder.painter())
            throw IoError(kNotEnoughMemory, QStringLiteral("Not enough memory to create a new page"));
        draw(*recorder.painter(), i);
        pages.append(recorder.finish());
        // progress gets the count of pages done, from 1. Returning false drops everything
        // composed.
        if (progress && !progress(i + 1))
            return false;
    }
    store_->setPages(pages);
    return true;
}

bool TPrintPreview::printDirectPages(QPrinter &printer, const Paper &paper, const Calibration &calibration, int count,
                                     const std::function<void(QPainter &, int)> &draw,
                                     const std::function<bool(int)> &progress, const DuplexPrint *duplex)
{
    if (state_ != DocState::Idle)
        return false;
    // Counts anew for each job run.
    printedPages_ = 0;
    state_ = DocState::Printing;
    emit beginDoc();
    // Back to idle however the document ends, also by an exception.
    const auto idle = qScopeGuard([this] {
        state_ = DocState::Idle;
        emit endDoc();
    });
    // For example, count 5 with manual duplex gives jobs {0,2,4} and {1,3}; otherwise a single job
    // {0..4}.
    QList<QList<int>> jobs(1);
    if (duplex && !duplex->printerDuplex)
        jobs.append(QList<int>());
    for (int i = 0; i < count; ++i)
        jobs[jobs.size() == 2 ? i % 2 : 0].append(i);
    // Sets the printer's own duplex with its flip, or turns it off for manual turning. Without
    // duplex, the printer's settings are left as they are.
    if (duplex)
        applyPrinterDuplex(printer, duplex->printerDuplex ? std::optional(duplex->flip) : std::nullopt);
    int done = 0;
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        // For example, one page with manual duplex leaves the second job empty, so no turn is
        // asked for.
        if (jobs[j].isEmpty())
            continue;
        // The printed fronts go back into the printer before their backs.
        if (j > 0 && !(duplex->turnStack && duplex->turnStack()))
            return false;
        // done runs across both jobs, so progress counts the whole document.
        if (!printJob(printer, paper, calibration, jobs[j], duplex != nullptr, draw, progress, done))
            return false;
    }
    return true;
}

bool TPrintPreview::printJob(QPrinter &printer, const Paper &paper, const Calibration &calibration,
                             const QList<int> &pages, bool twoSided, const std::function<void(QPainter &, int)> &draw,
                             const std::function<bool(int)> &progress, int &done)
{
    // One PrinterPage per job: begin() starts it and end() or abort() finishes it.
    PrinterPage job(printer, paper, calibration);
    QPainter *painter = &job.begin();
    // A page counts as printed once the printer has taken it.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The previous page is handed over by nextPage(), so it counts then. For example, 3 pages
        // give 2 here plus 1 at the end.
        if (i > 0) {
            job.nextPage();
            ++printedPages_;
        }
        // Odd page indexes are backs in two-sided printing, also within the second manual job
        // {1,3}.
        job.setBackPage(twoSided && pages[i] % 2 == 1);
        try {
            draw(*painter, pages[i]);
        } catch (...) {
            // The job is ended even when drawing failed: the page keeps what was drawn.
            job.end();
            ++printedPages_;
            throw;
        }
        // abort() drops the job; the current page is not counted as printed.
        if (progress && !progress(++done)) {
            job.abort();
            return false;
        }
    }
    job.end();
    ++printedPages_;
    return true;
}

// ---- keyboard, wheel and dragging --------------------------------------------------------

void TPrintPreview::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is stripped so keypad arrows act as unmodified; it is kept apart for + and
    // −.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool none = mods == Qt::NoModifier, shift = mods == Qt::ShiftModifier, ctrl = mods == Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    // QScrollBar::setValue clamps to the range, so steps past either end stop there.
    auto scrollBy = [](QScrollBar *bar, int d) { bar->setValue(bar->value() + d); };
    const int pageW = viewport()->width(), pageH = viewport()->height();
    switch (event->key()) {
    case Qt::Key_Home:
        if (none)
            return h->setValue(0);
        if (ctrl)
            return v->setValue(0);
        break;
    case Qt::Key_End:
        if (none)
            return h->setValue(h->maximum());
        if (ctrl)
            return v->setValue(v->maximum());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int sign = event->key() == Qt::Key_Left ? -1 : 1;
        // No modifier moves 8 px, Shift 1 px and Ctrl a full viewport width.
        if (none || shift || ctrl)
            return scrollBy(h, sign * (none ? kScrollStep : shift ? 1 : pageW));
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int sign = event->key() == Qt::Key_Up ? -1 : 1;
        if (none || shift || ctrl)
            return scrollBy(v, sign * (none ? kScrollStep : shift ? 1 : pageH));
        break;
    }
    case Qt::Key_PageUp:
        if (none)
            return setCurrentPage(currentPage_ - 1);
        if (ctrl)
            return setCurrentPage(1);
        break;
    case Qt::Key_PageDown:
        if (none)
            return setCurrentPage(currentPage_ + 1);
        if (ctrl)
            return setCurrentPage(pageCount());
        break;
    case Qt::Key_Plus:
        // Only the keypad's + and − zoom.
        if (keypad && none)
            return setZoom(zoom_ + kZoomStep);
        break;
    case Qt::Key_Minus:
        if (keypad && none)
            return setZoom(zoom_ - kZoomStep);
        break;
    default: break;
    }
    // Keys and modifier combinations not handled above go to the base class.
    QAbstractScrollArea::keyPressEvent(event);
}

void TPrintPreview::wheelEvent(QWheelEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool middle = event->buttons() & Qt::MiddleButton;
    // Wheel alone scrolls. Shift or a held middle button turns pages. Ctrl zooms. Any other
    // combination is ignored so a parent can take it.
    enum class Action { Scroll, Page, Zoom } action;
    if (mods == Qt::NoModifier && !middle)
        action = Action::Scroll;
    else if ((mods == Qt::ShiftModifier && !middle) || (mods == Qt::NoModifier && middle))
        action = Action::Page;
    else if (mods == Qt::ControlModifier && !middle)
        action = Action::Zoom;
    else
        return event->ignore();
    // Some systems turn a shifted wheel sideways.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Part notches add up: two deltas of 60 give 0 steps and then 1. A delta of −180 gives −1 step
    // and leaves −60.
    wheelRest_ += delta;
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    // A negative delta, wheel toward the user, scrolls down, goes to the next page or zooms out.
    const bool towardUser = steps < 0;
    for (int i = 0; i < std::abs(steps); ++i) {
        switch (action) {
        case Action::Scroll:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + (towardUser ? kScrollStep : -kScrollStep));
            break;
        case Action::Page: setCurrentPage(currentPage_ + (towardUser ? 1 : -1)); break;
        case Action::Zoom: setZoom(zoom_ + (towardUser ? -kZoomStep : kZoomStep)); break;
        }
    }
    event->accept();
    // Emitted whenever zoom steps came, even if the zoom was already at a limit.
    if (action == Action::Zoom && steps != 0)
        emit wheelZoomed();
}

void TPrintPreview::pressOnPaper(QMouseEvent *event)
{
    // Clicking the paper gives the box focus, so the keys work afterwards.
    setFocus(Qt::MouseFocusReason);
    if (canScroll())
        paperView_->setCursor(grabCursor());
    // Only the left button drags. Positions are global, so moving the paper view during the drag
    // does not shift the reference point.
    dragging_ = event->button() == Qt::LeftButton;
    dragStart_ = event->globalPosition().toPoint();
    scrollAtDragStart_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TPrintPreview::dragPaper(QMouseEvent *event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    // The paper follows the pointer.
    const QPoint moved = event->globalPosition().toPoint() - dragStart_;
    // Only axes that have a bar follow. For example, the pointer 30 px to the right lowers h by
    // 30, clamped to its range.
    if (hScroll_)
        horizontalScrollBar()->setValue(scrollAtDragStart_.x() - moved.x());
    if (vScroll_)
        verticalScrollBar()->setValue(scrollAtDragStart_.y() - moved.y());
}

void TPrintPreview::releasePaper()
{
    dragging_ = false;
    // Ends the grab: the hand returns only when there is something to scroll.
    paperView_->setCursor(canScroll() ? handCursor() : QCursor(Qt::ArrowCursor));
}
}  // namespace tessaly
