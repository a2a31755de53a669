/*
 * Lays a merge out over pages and draws them. The constructor fixes the sheet count, entryAt maps
 * a page and cell to a personal entry, and drawPage fills a copy of the card for each entry it
 * meets. With a back set, pages alternate between the front and back of each sheet. check() fills
 * every card ahead once; from then on drawPage draws those cards and stops encoding ahead. Until
 * then, codes for the next few sheets are encoded as pages are drawn.
 */
#include "printing/merge/MergeJob.h"

#include "contacts/binding/CodeBinding.h"
#include "printing/merge/CellFill.h"
#include "designer/model/Card.h"
#include "designer/qrcode/QrPrefetch.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "printing/page/PageComposer.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace tessaly {
namespace {
// Sheets whose codes are encoded ahead of the one drawn.
constexpr int kPagesAhead = 2;
}  // namespace

int mergePageCount(MergeMode mode, qsizetype entries, int cells)
{
    // An empty merge has no pages whatever the mode, while Off ignores the entries and gives one
    // page.
    if (mode != MergeMode::Off && entries <= 0)
        return 0;
    switch (mode) {
    case MergeMode::Off: return 1;
    case MergeMode::PerSheet: return int(std::min<qsizetype>(entries, INT_MAX));
    case MergeMode::PerCard:
        if (cells <= 0)
            return 1;
        // Rounds up: 25 entries on 8-cell sheets give (25 + 7) / 8 = 4 sheets.
        return int(std::min<qsizetype>((entries + cells - 1) / cells, INT_MAX));
    }
    return 0;
}

MergeJob::MergeJob(const Card &card, const SheetLayout &layout, PageMarks marks, MergeMode mode, MergeEntries entries)
    : card_(card), layout_(layout), marks_(marks), mode_(mode), entries_(std::move(entries)),
      cells_(cellCount(layout)), pages_(mergePageCount(mode, qsizetype(entries_.persons.size()), cells_)),
      printer_(std::make_unique<CellPrinter>())
{
    prepareCodes(card_);
}

void MergeJob::prepareCodes(const Card &side)
{
    // Made once per job, so a back with bound codes gets it even when the front has none. A
    // 10-cell sheet asks for 4 * 10 * 4 = 160, never under 64.
    if (!codes_ && mode_ != MergeMode::Off && hasBoundCodes(side))
        codes_ = std::make_unique<QrPrefetch>(std::max(64, 4 * cells_ * (kPagesAhead + 2)));
}

MergeJob::~MergeJob() = default;

void MergeJob::setBack(const Card *back, DuplexFlip flip, QSize paper)
{
    back_ = back;
    flip_ = flip;
    paper_ = paper;
    if (back_)
        backLayout_ = backLayout(layout_, paper, card_.size(), flip);
    if (back_)
        prepareCodes(*back_);
    // Page numbers change meaning when a back is added or removed, so encoding ahead starts over.
    prefetchedTo_ = -1;
}

void MergeJob::prefetchCodes(int page)
{
    // Sheets are drawn in order, front before back: both sides of the sheets ahead.
    const int last = std::min(pageCount() - 1, page + (back_ ? 2 : 1) * kPagesAhead + 1);
    // Pages up to prefetchedTo_ are not sent again, so going back to an earlier page sends nothing
    // new.
    for (int p = std::max(page, prefetchedTo_ + 1); p <= last; ++p) {
        const Card &side = isBackPage(p) ? *back_ : card_;
        for (int cell = 0; cell < cells_; ++cell) {
            const qsizetype entry = entryAt(p, cell);
            if (entry >= 0)
                prefetchBoundCodes(side, entries_.fieldsFor(size_t(entry)), *codes_);
        }
    }
    prefetchedTo_ = std::max(prefetchedTo_, last);
}

qsizetype MergeJob::entryAt(int page, int cell) const
{
    if (page < 0 || page >= pageCount() || cell < 0 || cell >= cells_)
        return -1;
    if (back_) {
        // A back cell shows the entry of the front cell it lies behind.
        if (page % 2 == 1)
            cell = backCellOf(layout_, cell, paper_, flip_);
        // Two-sided pages come in pairs, so page 5 is the back of sheet 2.
        page /= 2;
    }
    const qsizetype n = qsizetype(entries_.persons.size());
    switch (mode_) {
    case MergeMode::Off: return -1;
    case MergeMode::PerSheet: return page < n ? page : -1;
    case MergeMode::PerCard: {
        // On 8-cell sheets, cell 3 of sheet 2 shows entry 2 * 8 + 3 = 19.
        const qsizetype entry = qsizetype(page) * cells_ + cell;
        return entry < n ? entry : -1;
    }
    }
    return -1;
}

void MergeJob::drawPage(QPainter &painter, int page)
{
    const bool back = isBackPage(page);
    const Card &side = back ? *back_ : card_;
    const SheetLayout &layout = back ? backLayout_ : layout_;
    if (mode_ == MergeMode::Off) {
        tessaly::drawPage(painter, side, layout, marks_);
        return;
    }
    if (codes_ && !checked_)
        prefetchCodes(page);
    // One filled copy per entry on the page; a sheet of one entry fills one copy.
    std::vector<std::pair<qsizetype, std::unique_ptr<Card>>> filled;
    // The local copies live until printer_->drawPage returns, so every pointer given here stays
    // valid for the whole page. In PerSheet, all cells share one copy.
    auto cardFor = [&](qsizetype entry) -> const Card * {
        if (checked_) {
            // After check(), a card missing from filled_ gives the same null as an empty cell.
            const auto at = filled_.find({back, entry});
            return at == filled_.end() ? nullptr : at->second.get();
        }
        for (const auto &[e, card] : filled)
            if (e == entry)
                return card.get();
        filled.emplace_back(entry, fillCard(side, entries_.fieldsFor(size_t(entry)), QString(), codes_.get(), false).card);
        return filled.back().second.get();
    };
    printer_->drawPage(painter, layout, marks_, [&](int cell) -> const Card * {
        const qsizetype entry = entryAt(page, cell);
        return entry < 0 ? nullptr : cardFor(entry);
    });
}

QByteArray MergeJob::composePage(int page, const Paper &paper)
{
    PageRecorder recorder(paper);
    // Without a painter nothing is drawn, and the recorder's result is returned as it is.
    if (QPainter *p = recorder.painter())
        drawPage(*p, page);
    return recorder.finish();
}

const MergeReport &MergeJob::check()
{
    if (checked_)
        return report_;
    // Unmerged sides are checked once each, with no contact named.
    if (mode_ == MergeMode::Off) {
        report_.add(checkCard(card_, QString()));
        if (back_)
            report_.add(checkCard(*back_, QString()));
        checked_ = true;
        return report_;
    }
    for (int page = 0; page < pageCount(); ++page) {
        if (codes_)
            prefetchCodes(page);
        const bool back = isBackPage(page);
        for (int cell = 0; cell < cells_; ++cell) {
            const qsizetype entry = entryAt(page, cell);
            // Each entry is filled once per side: in PerSheet all cells of a sheet share it, and
            // its findings appear once in the report.
            if (entry < 0 || filled_.count({back, entry}))
                continue;
            const ContactFieldTexts fields = entries_.fieldsFor(size_t(entry));
            FilledCard f = fillCard(back ? *back_ : card_, fields, contactName(fields, entry), codes_.get(), true);
            report_.add(f.findings);
            filled_.emplace(std::make_pair(back, entry), std::move(f.card));
        }
    }
    // From here on, drawPage draws from filled_ and no longer encodes ahead.
    checked_ = true;
    return report_;
}

void checkJobFitsStore(qint64 firstPageBytes, int pages, qint64 storeCapacity)
{
    // A tenth is added: a first page of 1,000,000 bytes counts as 1,100,000 per page.
    const qint64 perPage = firstPageBytes + firstPageBytes / 10;
    // Comparing with capacity divided by pages avoids a multiplication that could overflow.
    if (pages > 0 && perPage > 0 && perPage > storeCapacity / pages)
        throw IoError(kNotEnoughMemory, uiText(UiText::MergeJobTooLarge).arg(pages));
}
}  // namespace tessaly
