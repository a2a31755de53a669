/*
 * Reads picture files for the designer and works out the box of an inserted picture. Vector
 * drawings are turned into a metafile once; other bytes load directly, and failures throw IoError
 * with a message naming the file. The pipe-separated filter is converted into the form the file
 * dialogs take, and a multiply-divide rounds halves to even.
 */
#include "designer/editing/PictureFile.h"

#include "platform/core/FileIo.h"
#include "platform/core/MulDiv.h"
#include "platform/core/UiTexts.h"
#include "platform/core/IoError.h"
#include "platform/vector/VectorDrawing.h"

#include <QFileInfo>

#include <algorithm>
#include <QStringList>

namespace tessaly {
// Entries alternate description and patterns, all joined by '|'.
const char *const kPictureFilter =
    "All (*.jpg;*.jpeg;*.png;*.bmp;*.emf;*.wmf;*.gif;*.svg;*.svgz;*.pdf)|"
    "*.jpg;*.jpeg;*.png;*.bmp;*.emf;*.wmf;*.gif;*.svg;*.svgz;*.pdf|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|PNG Image File (*.png)|*.png|"
    "Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|GIF (*.gif)|*.gif|"
    "SVG Drawings (*.svg;*.svgz)|*.svg;*.svgz|PDF Documents (*.pdf)|*.pdf";

QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    // Pieces are taken two at a time; an odd trailing piece without patterns is dropped. E.g. "PNG
    // Image File (*.png)|*.png" becomes "PNG Image File (*.png) (*.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog reads the patterns from the last parenthesis of an entry.
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

Picture readPictureFile(const QString &path)
{
    const QByteArray bytes = readWholeFile(path);
    const QString name = QFileInfo(path).fileName();
    // The vector kind is judged from the bytes, not from the file suffix.
    if (vectorKindOf(bytes) != VectorKind::None) {
        // A vector drawing becomes a metafile here, once; from then on it is one.
        Picture picture = Picture::fromFileBytes(metafileFromDrawing(bytes, name));
        // A conversion that yields no metafile is reported as not a picture.
        if (!picture.isMetafile())
            throw IoError(0, uiText(UiText::NotAPicture).arg(name));
        return picture;
    }
    Picture picture = Picture::fromFileBytes(bytes);
    if (picture.isNull()) {
        // The size limit is checked only after a failed load; the message gives the limit in
        // millions of pixels.
        if (Picture::isTooLarge(bytes))
            throw IoError(0, uiText(UiText::PictureTooLarge)
                                 .arg(name)
                                 .arg(Picture::kMaxPixels / 1'000'000));
        throw IoError(0, uiText(UiText::NotAPicture).arg(name));
    }
    return picture;
}

QRect insertedPictureBox(QSize picture, QSize card)
{
    QSize size(50, 50);
    if (picture.width() > 0 && picture.height() > 0) {
        size = picture;
        // Each limit is at least 1, so a tiny card still yields a box.
        const int maxW = std::max(1, card.width() / 2), maxH = std::max(1, card.height());
        // Scaled down by the tighter of the two limits, never up.
        if (qint64(size.width()) * maxH > qint64(size.height()) * maxW) {
            if (size.width() > maxW)
                size = QSize(maxW, std::max(1, mulDiv(maxW, picture.height(), picture.width())));
        } else if (size.height() > maxH) {
            size = QSize(std::max(1, mulDiv(maxH, picture.width(), picture.height())), maxH);
        }
    }
    // Centred by integer division; a box larger than the card gets a negative offset.
    return QRect(QPoint((card.width() - size.width()) / 2, (card.height() - size.height()) / 2), size);
}

int mulDivBankers(int a, int b, int c)
{
    // A zero divisor gives 0.
    if (c == 0)
        return 0;
    qint64 num = qint64(a) * b, den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den, r = num % den;
    // C++ division truncates toward zero; this turns it into floor division, so r lies in [0,
    // den). E.g. -7/2: q -3, r -1 becomes q -4, r 1.
    if (r < 0) {
        q -= 1;
        r += den;
    }
    // Rounds up past half, and at exactly half only when q is odd: 5/2 gives 2, 7/2 gives 4.
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return int(q);
}
}  // namespace tessaly
