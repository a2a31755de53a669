#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A plain picture of one colour, encoded in the given format.
inline QByteArray pictureBytes(QSize size, const char *format = "BMP", QColor colour = Qt::blue)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// A small JPEG whose header claims another size: readers see that size before decoding.
inline QByteArray jpegClaiming(QSize size)
{
    QByteArray bytes = pictureBytes(QSize(8, 8), "JPG");
    for (int i = 2; i + 8 < bytes.size(); ++i)
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            bytes[i + 5] = char(size.height() >> 8);
            bytes[i + 6] = char(size.height() & 0xFF);
            bytes[i + 7] = char(size.width() >> 8);
            bytes[i + 8] = char(size.width() & 0xFF);
            break;
        }
    return bytes;
}
