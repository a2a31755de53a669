#pragma once
// Reading printed PDFs back for the printing tests: rendered with pdftoppm, words and their
// boxes from pdftotext -bbox, page size and count from pdfinfo (poppler-utils).
#include "platform/metafile/MetafileRenderer.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QRegion>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace printcheck {
inline bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The first page at the given resolution.
inline QImage renderPdf(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A stored page (page units, S = 96) played at the given resolution, as the preview shows it.
inline QImage renderStoredPage(const QByteArray &emf, QSize paperUnits, int dpi)
{
    QImage img(paperUnits * dpi / 96, QImage::Format_RGB32);
    img.fill(Qt::white);
    tessaly::MetafileRenderer r;
    if (!r.load(emf))
        return {};
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(paperUnits) * dpi / 96.0));
    p.end();
    return img;
}

// The box of the dark pixels (any channel below 160) inside an area; null when none.
inline QRect inkBox(const QImage &img, const QRect &area)
{
    const QRect a = area.intersected(img.rect());
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb c = line[x];
            if (qRed(c) < 160 || qGreen(c) < 160 || qBlue(c) < 160) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
        }
    }
    return l == INT_MAX ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// What is wrong with a picture of a page drawn with margin lines (`lines`, page units at 96
// per inch) against the same page without them, both at `dpi`: a line without ink along the
// part of it that lies on the paper, or a difference anywhere off the lines. Empty when right.
inline QStringList marginLineProblems(QImage with, QImage without, const QList<QRectF> &lines, int dpi)
{
    if (with.size() != without.size())
        return {QStringLiteral("the pictures differ in size")};
    with = with.convertToFormat(QImage::Format_RGB32);
    without = without.convertToFormat(QImage::Format_RGB32);
    const double scale = dpi / 96.0;
    QList<QRect> device;
    QRegion allowed;
    for (const QRectF &l : lines) {
        const QRect r = QRectF(l.topLeft() * scale, l.size() * scale).toAlignedRect();
        device << r;
        allowed += r.adjusted(-3, -3, 3, 3);  // smoothing and the paper's rounding
    }
    QStringList problems;
    int stray = 0;
    QPoint first;
    for (int y = 0; y < with.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            const bool differs = std::abs(qRed(a[x]) - qRed(b[x])) > 48 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 48
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > 48;
            if (differs && !allowed.contains(QPoint(x, y)) && stray++ == 0)
                first = QPoint(x, y);
        }
    }
    if (stray)
        problems << QStringLiteral("%1 pixels differ off the lines, the first at %2,%3").arg(stray).arg(first.x()).arg(first.y());
    for (const QRect &r : device) {
        const QRect on = r.intersected(with.rect());
        if (on.isEmpty())
            continue;
        const QRect ink = inkBox(with, on.adjusted(-1, -1, 1, 1));
        const bool vertical = r.height() > r.width();
        const int want = vertical ? on.height() : on.width();
        const int got = ink.isNull() ? 0 : vertical ? ink.height() : ink.width();
        if (got < want * 9 / 10)
            problems << QStringLiteral("the line at %1,%2 shows %3 of %4 pixels").arg(r.x()).arg(r.y()).arg(got).arg(want);
    }
    return problems;
}

struct Word {
    QString text;
    QRectF box;  // points
};

// The words of every page, page by page.
inline QList<QList<Word>> wordsByPage(const QString &pdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("words.html"));
    run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, out});
    QFile f(out);
    QList<QList<Word>> pages;
    if (!f.open(QIODevice::ReadOnly))
        return pages;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.append(QList<Word>());
        } else if (!pages.isEmpty()) {
            pages.last().append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
    }
    return pages;
}

// The words of all pages, in order.
inline QList<Word> words(const QString &pdf)
{
    QList<Word> all;
    for (const QList<Word> &page : wordsByPage(pdf))
        all += page;
    return all;
}

struct Info {
    int pages = 0;
    QSizeF size;  // points
};

inline Info info(const QString &pdf)
{
    const QString text = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    Info i;
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    if (const auto m = pages.match(text); m.hasMatch())
        i.pages = m.captured(1).toInt();
    if (const auto m = size.match(text); m.hasMatch())
        i.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return i;
}
}  // namespace printcheck
