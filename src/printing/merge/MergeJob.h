#pragma once
#include "printing/merge/MergeEntries.h"
#include "printing/merge/MergeReport.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/Duplex.h"
#include "printing/page/PageComposer.h"
#include "printing/page/Paper.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

class QPainter;

namespace tessaly {
class Card;
class QrPrefetch;

// How the bound texts of a sheet are filled. Off: every card as it stands (the entries chosen
// in the grids). PerCard: cell after cell in drawing order, one personal entry each, so a job
// has as many pages as the entries need. PerSheet: every card of page k shows entry k.
enum class MergeMode { Off, PerCard, PerSheet };

// The pages a job needs for `entries` on a sheet of `cells` cards: always 1 without a merge;
// with one, 0 when there are no entries, and a sheet without cells gives one empty page per
// card merge, as an unmerged sheet without cells does.
int mergePageCount(MergeMode mode, qsizetype entries, int cells);

// A merged job: the card drawn from a copy whose bound texts hold each entry's fields, with
// the same rules as the field binding (re-centring, fitting into the canvas). The card given
// is never touched.
class MergeJob {
public:
    MergeJob(const Card &card, const SheetLayout &layout, PageMarks marks, MergeMode mode, MergeEntries entries);
    ~MergeJob();
    MergeJob(const MergeJob &) = delete;
    MergeJob &operator=(const MergeJob &) = delete;

    // Makes the job two-sided: every sheet's page is followed by its back page, where the
    // back card (filled from the same entry as the front it lies behind) sits behind each
    // front cell for a sheet of the given size turned as `flip` says. Null: one-sided.
    void setBack(const Card *back, DuplexFlip flip, QSize paper);
    bool twoSided() const { return back_ != nullptr; }
    // Whether page `page` (from 0) is the back of a sheet.
    bool isBackPage(int page) const { return back_ && page % 2 == 1; }

    // Front and back pages together.
    int pageCount() const { return back_ ? 2 * std::min(pages_, INT_MAX / 2) : pages_; }
    // The entry cell `cell` of page `page` (both from 0) shows, or -1 for an empty cell.
    qsizetype entryAt(int page, int cell) const;
    // Draws page `page` (from 0) in page units, as drawPage draws a sheet.
    void drawPage(QPainter &painter, int page);
    // Page `page` as a page picture on the paper; empty when no surface could be made.
    QByteArray composePage(int page, const Paper &paper);

    // Fills every card of the job (both sides) ahead and lists what they cannot show as
    // designed; the pages then draw these very cards. Without a merge, the sides as they stand.
    // Done once; later calls give the same report.
    const MergeReport &check();

private:
    // Sets up encoding ahead when the side has codes that follow the contact.
    void prepareCodes(const Card &side);
    void prefetchCodes(int page);

    const Card &card_;
    SheetLayout layout_;
    PageMarks marks_;
    MergeMode mode_;
    MergeEntries entries_;
    int cells_;
    int pages_;  // sheets
    std::unique_ptr<CellPrinter> printer_;
    const Card *back_ = nullptr;
    SheetLayout backLayout_;
    DuplexFlip flip_ = DuplexFlip::LongEdge;
    QSize paper_;
    // Codes that follow the contact, encoded ahead on worker threads; null without such codes.
    std::unique_ptr<QrPrefetch> codes_;
    int prefetchedTo_ = -1;
    // After check(): every filled card by (back side, entry), and what they cannot show.
    bool checked_ = false;
    std::map<std::pair<bool, qsizetype>, std::unique_ptr<Card>> filled_;
    MergeReport report_;
};

// Refuses, before a job is composed, one whose pages would take the page store past the bytes
// its 32-bit offsets reach: `firstPage` is the size of the job's first page, and every page
// is taken to be as large, with a tenth more for longer texts. Throws IoError.
void checkJobFitsStore(qint64 firstPageBytes, int pages, qint64 storeCapacity);
}  // namespace tessaly
