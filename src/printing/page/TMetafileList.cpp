/*
 * Stores preview pages as one byte stream plus offsets. add, replace and setPages check capacity
 * before changing anything, so an IoError leaves the store as it was. page keeps one loaded
 * renderer, keyed by index, which clear, setContent and replace of that index discard. listChanged
 * follows add, clear and setContent (and through it setPages); pageChanged follows replace.
 */
#include "printing/page/TMetafileList.h"
#include "platform/core/UiTexts.h"

#include "platform/core/IoError.h"
#include "platform/metafile/MetafileRenderer.h"

namespace tessaly {
namespace {
IoError storeFull()
{
    return IoError(kNotEnoughMemory, uiText(UiText::PagesTooLarge));
}
}  // namespace

TMetafileList::TMetafileList(QObject *parent) : QObject(parent) {}
TMetafileList::~TMetafileList() = default;

void TMetafileList::add(const QByteArray &page)
{
    // Checked before anything changes. The new page's offset is the old end of the stream.
    if (stream_.size() + qint64(page.size()) > capacity_)
        throw storeFull();
    offsets_.append(qint32(stream_.size()));
    stream_.append(page);
    emit listChanged();
}

qint64 TMetafileList::pageLength(int index) const
{
    const qint64 start = offsets_[index];
    // The index must be valid. With offsets taken unchecked from setContent, the result may be
    // negative or run past the stream.
    const qint64 end = index + 1 < offsets_.size() ? offsets_[index + 1] : stream_.size();
    return end - start;
}

QByteArray TMetafileList::pageBytes(int index) const
{
    if (index < 0 || index >= offsets_.size())
        return {};
    // Offsets from a file are taken as they stand; read only what lies in the stream.
    const qint64 start = offsets_[index];
    const qint64 length = pageLength(index);
    if (start < 0 || start >= stream_.size() || length <= 0)
        return {};
    // The length is cut at the stream's end, so a too-large length reads only what exists.
    return stream_.mid(qsizetype(start), qsizetype(std::min<qint64>(length, stream_.size() - start)));
}

const MetafileRenderer *TMetafileList::page(int index)
{
    if (index < 0 || index >= offsets_.size())
        return nullptr;
    // Asking for the same index again returns the loaded renderer. A different index replaces it,
    // so any pointer returned earlier no longer holds.
    if (index != cachedIndex_) {
        auto renderer = std::make_unique<MetafileRenderer>();
        renderer->load(pageBytes(index));
        cached_ = std::move(renderer);
        cachedIndex_ = index;
    }
    return cached_.get();
}

void TMetafileList::dropCache()
{
    cached_.reset();
    cachedIndex_ = -1;
}

void TMetafileList::clear()
{
    dropCache();
    offsets_.clear();
    stream_.clear();
    emit listChanged();
}

void TMetafileList::replace(int index, const QByteArray &page)
{
    if (index < 0 || index >= offsets_.size())
        return;
    const qint64 start = offsets_[index];
    const qint64 oldLength = pageLength(index);
    // For example, an old page of 100 bytes replaced by 120 gives delta 20, and every later offset
    // moves up by 20.
    const qint64 delta = qint64(page.size()) - oldLength;
    if (start < 0 || start > stream_.size() || oldLength < 0)
        return;  // a page list from a file that does not fit its stream: nothing sound to rewrite
    if (stream_.size() + delta > capacity_)
        throw storeFull();
    // The following pages are set aside, the page is written at its offset, and the rest
    // comes right after it; their offsets move by the difference.
    const QByteArray following = stream_.mid(qsizetype(start + oldLength));
    stream_.truncate(qsizetype(start));
    stream_.append(page);
    stream_.append(following);
    if (delta != 0)
        for (int i = index + 1; i < offsets_.size(); ++i)
            offsets_[i] = qint32(offsets_[i] + delta);
    // Other cached pages keep their renderer: their bytes only moved and did not change.
    if (cachedIndex_ == index)
        dropCache();
    emit pageChanged(index);
}

void TMetafileList::setPages(const QList<QByteArray> &pages)
{
    // Summed in qint64 so that many pages cannot overflow the total before it is compared with the
    // capacity.
    qint64 total = 0;
    for (const QByteArray &page : pages)
        total += page.size();
    if (total > capacity_)
        throw storeFull();
    QList<qint32> offsets;
    offsets.reserve(pages.size());
    QByteArray stream;
    stream.reserve(qsizetype(total));
    for (const QByteArray &page : pages) {
        offsets.append(qint32(stream.size()));
        stream.append(page);
    }
    // setContent drops the cache and emits listChanged once for the whole set.
    setContent(offsets, stream);
}

void TMetafileList::setContent(const QList<qint32> &offsets, const QByteArray &stream)
{
    dropCache();
    offsets_ = offsets;
    stream_ = stream;
    emit listChanged();
}
}  // namespace tessaly
