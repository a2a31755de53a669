#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>

#include <limits>
#include <memory>

namespace tessaly {
class MetafileRenderer;

// The preview's pages: enhanced metafiles kept back to back in one byte stream, with the
// offset where each begins (the first at 0; a page runs to the next offset, the last to the
// end of the stream). Offsets are signed 32-bit, as print-job files store them, so the stream
// never grows past 2^31 - 1 bytes. One page is kept ready to draw, so showing the same page
// again reads nothing.
class TMetafileList : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxStreamBytes = std::numeric_limits<qint32>::max();

    explicit TMetafileList(QObject *parent = nullptr);
    ~TMetafileList() override;

    int count() const { return int(offsets_.size()); }
    // Appends a page. A page that would take the stream past the limit is refused with an
    // IoError and the store stays as it was.
    void add(const QByteArray &page);
    // Page i (from 0) ready to draw; null when i is out of range. The reference stays valid
    // until the store changes.
    const MetafileRenderer *page(int index);
    // The bytes of page i as stored; empty when out of range.
    QByteArray pageBytes(int index) const;
    // Which page the drawing cache holds, -1 for none.
    int cachedIndex() const { return cachedIndex_; }
    void clear();
    // Puts new bytes in place of page i; later pages move by the difference in length.
    void replace(int index, const QByteArray &page);

    // What a print-job file carries: the offsets and the stream as they stand.
    const QList<qint32> &offsets() const { return offsets_; }
    const QByteArray &stream() const { return stream_; }
    // Takes a page list as read from a print-job file, unchecked: a page whose offset leads
    // nowhere simply draws nothing.
    void setContent(const QList<qint32> &offsets, const QByteArray &stream);

    // Replaces every page by these, in one change; pages past the limit are refused with an
    // IoError and the store stays as it was.
    void setPages(const QList<QByteArray> &pages);
    // How many bytes the stream may hold.
    qint64 capacity() const { return capacity_; }

    // Tests lower the limit to reach it without gigabytes.
    void setCapacityForTesting(qint64 bytes) { capacity_ = bytes; }

signals:
    // Pages were added or removed.
    void listChanged();
    // The bytes of a stored page changed.
    void pageChanged(int index);

private:
    qint64 pageLength(int index) const;
    void dropCache();

    QList<qint32> offsets_;
    QByteArray stream_;
    qint64 capacity_ = kMaxStreamBytes;
    std::unique_ptr<MetafileRenderer> cached_;
    int cachedIndex_ = -1;
};
}  // namespace tessaly
