#include "platform/metafile/MetafileRenderer.h"

#include "platform/metafile/Players.h"

#include <QPainter>

namespace tessaly {
using namespace metafile;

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
    d->bytes = bytes;
    d->kind = Impl::Kind::None;
    d->size = {};
    d->error.clear();
    const ByteView v = d->view();
    if (readEmfHeader(v, d->emf)) {
        d->kind = Impl::Kind::Emf;
        d->size = emfDefaultSize(d->emf);
    } else if (readWmfHeader(v, d->wmf)) {
        d->kind = Impl::Kind::Wmf;
        d->size = wmfDefaultSize(d->wmf);
    }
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

}  // namespace tessaly
