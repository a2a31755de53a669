#pragma once
#include "designer/qrcode/QrCode.h"
#include "designer/qrcode/QrPrefetch.h"
#include "designer/model/Card.h"

#include <QStringList>

#include <memory>

namespace tessaly {

// A code element is a picture element (TKImage) with a live code: it draws its modules, and its
// picture is the same symbol recorded as a metafile, so a reader of templates that knows
// nothing of codes shows it. What it encodes travels in its Hint, a property every reader of
// the form keeps.

// The Hint of a code element: a first line naming the form, then the settings and, last,
// the bytes encoded ("data=", running to the end).
QString qrHint(const QrCode &code);
enum class QrHintRead { NotACode, Code, Damaged };
// Reads a Hint. A hint that does not begin as a code's is NotACode (another program's hint); one
// that does but cannot be read whole, or whose data no symbol holds, is Damaged. One without data
// is a blank code (no modules) of its settings.
QrHintRead readQrHint(const QString &hint, QrCode *out);

// The payload of fixed settings (a web address or a text) as UTF-8; a vCard is built elsewhere.
QByteArray fixedPayload(const QrSettings &settings);

// Gives the element a code of these settings and bytes when they fit its size (see
// maxQrVersionForSide); on a fault it keeps the code it had. Unless `picture` is false, its
// picture is recorded again (a copy only drawn, as in a merge, can leave it).
// With `prefetch`, the symbol comes from there (encoded ahead on another thread).
QrFault setQrCode(TKImage &image, const QrSettings &settings, const QByteArray &payload, bool picture = true,
                  QrPrefetch *prefetch = nullptr);

// Leaves the element a blank code of these settings (no data, no modules): what a code shows
// rather than data that no longer belongs beside the card's texts. `refused`: the bytes that did
// not fit, if any. Unless `picture` is false, its picture is recorded again. Returns whether
// anything changed.
bool blankQrCode(TKImage &image, const QrSettings &settings, const QByteArray &refused = QByteArray(),
                 bool picture = true);

// A new code element, named as pictures are, a square of `side` pixels at the point, fitted into
// the card, with a code of the settings when the bytes fit (else an empty one the panel can fill).
TKImage *insertQrCode(Card &card, QPoint at, int side, const QrSettings &settings, const QByteArray &payload,
                      QrFault *fault = nullptr);
// The side a new code element gets.
int defaultQrSidePixels();

// Whether a Hint begins as a code's (read or not).
bool isQrHint(const QString &hint);

}  // namespace tessaly
