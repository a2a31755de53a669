#pragma once
#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace tessaly {

// Vector drawings (SVG, SVGZ, the first page of a PDF) turned into an enhanced metafile once,
// when they are inserted: from then on they are metafile pictures like any other.
enum class VectorKind { None, Svg, Pdf };

// Which kind of drawing the bytes hold, told by their content (not by a file name).
VectorKind vectorKindOf(const QByteArray &bytes);

// The largest drawing file taken (an SVGZ counts unpacked), and the largest metafile recorded
// from one: 16 MB each.
constexpr qsizetype kMaxVectorBytes = 16 * 1024 * 1024;

struct VectorRecording {
    enum Status { Ok, NotADrawing, Damaged, Password, TooLarge };
    Status status = NotADrawing;
    QByteArray emf;  // the recorded metafile when status is Ok
    QSizeF size;     // the drawing's own size in pixels at 96 per inch
};

// Records the drawing into an enhanced metafile whose own size is the drawing's (the SVG's
// width and height or viewBox, the PDF page's crop box), with the longer side recorded at
// kRecordedLongSide device pixels: enough for the drawing stretched over the whole card at
// 300 dpi even where it falls back to pixels, and coordinates kept in 1/16 of those. Texts
// are recorded as glyph outlines. Nothing outside the bytes is read: an SVG loses its links
// to other files first.
VectorRecording recordVectorDrawing(const QByteArray &bytes);
constexpr int kRecordedLongSide = 1200;

// The metafile recorded from a drawing file's bytes; throws IoError with the message for the
// user, naming the file, when the drawing cannot be taken.
QByteArray metafileFromDrawing(const QByteArray &bytes, const QString &fileName);

}  // namespace tessaly
