#include "designer/editing/PictureFile.h"

#include "platform/core/FileIo.h"
#include "platform/core/UiTexts.h"
#include "platform/core/IoError.h"

#include <QFileInfo>
#include <QStringList>

namespace tessaly {
const char *const kPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.emf;*.wmf;*.gif)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf;*.gif|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|GIF (*.gif)|*.gif";

QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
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
    Picture picture = Picture::fromFileBytes(bytes);
    if (picture.isNull()) {
        const QString name = QFileInfo(path).fileName();
        if (Picture::isTooLarge(bytes))
            throw IoError(0, uiText(UiText::PictureTooLarge)
                                 .arg(name)
                                 .arg(Picture::kMaxPixels / 1'000'000));
        throw IoError(0, uiText(UiText::NotAPicture).arg(name));
    }
    return picture;
}

int mulDivBankers(int a, int b, int c)
{
    if (c == 0)
        return 0;
    qint64 num = qint64(a) * b, den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den, r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return int(q);
}
}  // namespace tessaly
