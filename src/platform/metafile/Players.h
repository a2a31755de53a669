#pragma once
#include "platform/metafile/ByteView.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace tessaly::metafile {

struct EmfHeader {
    QRect bounds;            // device units, inclusive
    QRect frame;             // 0.01 mm, inclusive
    QSize device;            // reference device, pixels
    QSize millimeters;       // reference device, mm
    QSize micrometers;       // reference device, µm (0 when the header has no such field)
    uint32_t handles = 0;
    uint32_t headerSize = 0;
};

// Reads the EMF header at the start of the stream; false when it is no EMF.
bool readEmfHeader(ByteView stream, EmfHeader &h);
// The picture's size in pixels at 96 dpi.
QSize emfDefaultSize(const EmfHeader &h);
// Plays the records into the target rectangle; a damaged record ends the play.
void playEmf(ByteView stream, const EmfHeader &h, QPainter *painter, const QRectF &target);

struct WmfHeader {
    bool placeable = false;
    QRect bbox;              // placeable: logical units
    int unitsPerInch = 0;
    size_t start = 0;        // offset of the META_HEADER
    size_t recordsStart = 0;
    int objects = 0;
    QRectF window;           // plain WMF: window origin and extent found in the records
};

bool readWmfHeader(ByteView stream, WmfHeader &h);
QSize wmfDefaultSize(const WmfHeader &h);
void playWmf(ByteView stream, const WmfHeader &h, QPainter *painter, const QRectF &target);

}  // namespace tessaly::metafile
