/*
 * Identifies the bytes as an EMF or a WMF by trying each header reader in turn, then keeps the
 * bytes and the parsed header so that render() can hand them to the matching player. load() must
 * succeed before render() draws anything. The two static helpers run the same header readers on
 * bytes without keeping them.
 */
#include "platform/metafile/MetafileRenderer.h"

#include "platform/metafile/GdiConstants.h"
#include "platform/metafile/Players.h"

#include <QPainter>

#include <cmath>

namespace tessaly {
using namespace metafile;

// Holds a copy of the loaded bytes. view() borrows them without copying, so they must stay
// unchanged while a player reads them. Only the header that matches `kind` is meaningful.
struct MetafileRenderer::Impl {
    enum class Kind { None, Emf, Wmf };
    QByteArray bytes;
    Kind kind = Kind::None;
    QString error;
    QSize size;
    EmfHeader emf;
    WmfHeader wmf;

    ByteView view() const { return ByteView(reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size())); }
};

MetafileRenderer::MetafileRenderer() : d(new Impl) {}
MetafileRenderer::~MetafileRenderer() { delete d; }

bool MetafileRenderer::load(const QByteArray &bytes)
{
    // Every field is reset first, so a failed load leaves nothing from an earlier picture.
    d->bytes = bytes;
    d->kind = Impl::Kind::None;
    d->size = {};
    d->error.clear();
    const ByteView v = d->view();
    // The EMF header is tried before the WMF one; the first reader that succeeds sets both the
    // kind and the default size.
    if (readEmfHeader(v, d->emf)) {
        d->kind = Impl::Kind::Emf;
        d->size = emfDefaultSize(d->emf);
    } else if (readWmfHeader(v, d->wmf)) {
        d->kind = Impl::Kind::Wmf;
        d->size = wmfDefaultSize(d->wmf);
    }
    // A header with an empty size also counts as a failure: kind returns to None, so isValid() is
    // false and render() draws nothing.
    if (d->kind == Impl::Kind::None || d->size.isEmpty()) {
        d->error = d->kind == Impl::Kind::None ? QStringLiteral("Not a metafile") : QStringLiteral("The metafile has no size");
        d->kind = Impl::Kind::None;
        d->bytes.clear();
        d->size = {};
        return false;
    }
    return true;
}

bool MetafileRenderer::isValid() const { return d->kind != Impl::Kind::None; }
QString MetafileRenderer::errorString() const { return d->error; }
QSize MetafileRenderer::defaultSize() const { return d->size; }

void MetafileRenderer::render(QPainter *painter, const QRectF &target) const
{
    // Does nothing for a null or inactive painter, when nothing is loaded, or when the target is
    // empty.
    if (!painter || !painter->isActive() || !isValid() || target.isEmpty())
        return;
    if (d->kind == Impl::Kind::Emf)
        playEmf(d->view(), d->emf, painter, target);
    else
        playWmf(d->view(), d->wmf, painter, target);
}

bool MetafileRenderer::looksLikeMetafile(const QByteArray &bytes)
{
    const ByteView v(reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()));
    EmfHeader e;
    WmfHeader w;
    return readEmfHeader(v, e) || readWmfHeader(v, w);
}

QByteArray MetafileRenderer::withPlaceableHeader(const QByteArray &bytes)
{
    const ByteView v(reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()));
    EmfHeader e;
    WmfHeader w;
    // Gives the bytes back unchanged for an EMF, for bytes no header reader accepts, and for a WMF
    // that already carries the placeable header.
    if (readEmfHeader(v, e) || !readWmfHeader(v, w) || w.placeable)
        return bytes;
    // The window the records set (or the extent of what they draw), in its own units, which
    // the plain form leaves at one unit per pixel. Readers expect left < right and top <
    // bottom; a flipped window is set again by its own records when played.
    auto coord = [](double c) { return qint16(qBound(-32768.0, std::round(c), 32767.0)); };
    // Rounds to the nearest integer and clamps to the 16-bit range, so a window edge of 40000.4
    // becomes 32767.
    const QRectF window = w.window.normalized();
    const qint16 box[4] = {coord(window.left()), coord(window.top()), coord(window.right()), coord(window.bottom())};
    // Word layout: key low and high, a zero handle, left, top, right and bottom, 96 units per
    // inch, two reserved zeros, and the checksum, which starts at zero.
    quint16 words[11] = {quint16(gdi::kPlaceableKey & 0xFFFF), quint16(gdi::kPlaceableKey >> 16), 0,
                         quint16(box[0]), quint16(box[1]), quint16(box[2]), quint16(box[3]),
                         96, 0, 0, 0};
    // The checksum is the XOR of the ten words before it.
    for (int i = 0; i < 10; ++i)
        words[10] ^= words[i];
    QByteArray out;
    out.reserve(22 + bytes.size());
    // Writes each word low byte first, giving exactly 22 bytes ahead of the original data.
    for (quint16 word : words) {
        out.append(char(word & 0xFF));
        out.append(char(word >> 8));
    }
    out.append(bytes);
    return out;
}

}  // namespace tessaly
