#pragma once
#include "printing/page/Duplex.h"
#include "printing/page/Paper.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace tessaly {
struct Calibration;
class PageRecorder;
class TMetafileList;
class TPrintPreview;
struct SheetLayout;

// The sheet of paper inside the preview box: a navy border, a shadow and the current page,
// painted from an off-screen image that is rendered again only when the page, the size or the
// looks change.
class TPaperPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2, kShadow = 4;
    static constexpr int kFrame = 2 * kBorder + kShadow;

    explicit TPaperPreview(TPrintPreview &preview, QWidget *parent);

    // Drops the rendered image: the page or the looks changed.
    void invalidate();
    // Whether an off-screen image of this size can be had.
    static bool canRender(QSize size);
    // How often the page was rendered (the cache at work).
    int renderCount() const { return renders_; }
    // The current rendering, made now if due; null when it cannot be allocated.
    const QImage &rendering();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void render();

    TPrintPreview &preview_;
    QImage image_;
    bool valid_ = false;
    int renders_ = 0;
};

// How a two-sided job goes to the printer: its pages alternate front and back.
struct DuplexPrint {
    DuplexFlip flip = DuplexFlip::LongEdge;
    // Whether the printer prints both sides itself. If not, the fronts go as one job, then
    // `turnStack` asks for the printed sheets to be put back turned over (false stops there),
    // then the backs go as a second job.
    bool printerDuplex = true;
    std::function<bool()> turnStack;
};

// The preview box: a scrolling view of the current page at a zoom, with the page store and the
// document life cycle that page composition draws into.
class TPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomState { Other = 0, ToWidth = 1, ToHeight = 2, ToFit = 3 };
    enum class DocState { Idle, Composing, Printing };
    static constexpr int kZoomMin = 10, kZoomMax = 500, kZoomStep = 10;
    static constexpr int kScrollMargin = 10, kScrollStep = 8, kWheelNotch = 120;

    explicit TPrintPreview(QWidget *parent = nullptr);
    ~TPrintPreview() override;

    TMetafileList &pages() { return *store_; }
    int pageCount() const;
    // 0 with no pages, else 1..pageCount.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    DocState state() const { return state_; }

    const Paper &paper() const { return paper_; }
    // Paper and orientation from a layout, as page composition takes them. Ignored unless idle.
    void applyLayoutPaper(const SheetLayout &layout);
    // The paper as a print-job file gives it. Ignored unless idle.
    void setPaper(const Paper &paper);

    int zoom() const { return zoom_; }
    void setZoom(int percent);
    ZoomState zoomState() const { return zoomState_; }
    void setZoomState(ZoomState state);

    // Composes one page: empties the store, begins the page, lets `draw` paint it in page
    // units and ends it, also when drawing throws (the page then keeps what was drawn and the
    // error goes on to the caller). Throws when no page can be created; returns false when a
    // document is already in progress.
    bool compose(const std::function<void(QPainter &)> &draw);

    // Direct printing: the same drawing straight onto a printer's page of the given paper,
    // moved and scaled by the printer's calibration. The stored pages and the preview's own
    // paper stay as they are; the begin and end signals run as for a composition. A refused
    // job throws IoError after the preview is idle again; returns false when a document is
    // already in progress.
    bool printDirect(QPrinter &printer, const Paper &paper, const Calibration &calibration,
                     const std::function<void(QPainter &)> &draw);
    // A job of `count` pages (a merge): `draw(painter, page)` paints page `page` (from 0), and
    // after each page `progress(pagesDone)` may return false to cancel. The new pages replace
    // the stored ones only once all are composed, so a cancelled or failed job leaves the store
    // as it was. Returns false when cancelled or when a document is already in progress;
    // throws IoError when a page cannot be created or the pages do not fit the store.
    bool composePages(int count, const std::function<void(QPainter &, int)> &draw,
                      const std::function<bool(int)> &progress);
    // The same pages straight onto a printer, all in one job; a cancel drops the job. With
    // `duplex` the pages are fronts and backs by turns, printed on both sides of each sheet.
    bool printDirectPages(QPrinter &printer, const Paper &paper, const Calibration &calibration, int count,
                          const std::function<void(QPainter &, int)> &draw, const std::function<bool(int)> &progress,
                          const DuplexPrint *duplex = nullptr);
    // Pages sent to the printer by the running (or last) print job.
    int printedPages() const { return printedPages_; }

    TPaperPreview *paperView() const { return paperView_; }
    // Lays out the paper view by the zoom and the paper; called whenever either changes.
    void layoutPaper();
    bool canScroll() const { return hScroll_ || vScroll_; }

signals:
    void beginDoc();
    void endDoc();
    // Pages added or removed, the current page or a page's content changed.
    void changed();
    // Ctrl + wheel changed the zoom.
    void wheelZoomed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class TPaperPreview;
    void storeChanged();
    // One print job of the given pages; `done` counts the pages of the whole document.
    bool printJob(QPrinter &printer, const Paper &paper, const Calibration &calibration, const QList<int> &pages,
                  bool twoSided, const std::function<void(QPainter &, int)> &draw,
                  const std::function<bool(int)> &progress, int &done);
    void pageChanged(int index);
    QSize viewSize(QSize available) const;
    void placePaper();
    void pressOnPaper(QMouseEvent *event);
    void dragPaper(QMouseEvent *event);
    void releasePaper();

    TMetafileList *store_;
    TPaperPreview *paperView_;
    Paper paper_;
    int zoom_ = 100;
    ZoomState zoomState_ = ZoomState::ToFit;
    DocState state_ = DocState::Idle;
    int currentPage_ = 0;
    int printedPages_ = 0;
    std::unique_ptr<PageRecorder> recorder_;
    int wheelRest_ = 0;
    bool hScroll_ = false, vScroll_ = false;
    QPoint paperPos_;  // where the paper view lies when not scrolled
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint scrollAtDragStart_;
};
}  // namespace tessaly
