#pragma once
#include <QByteArray>

namespace tessaly {
// Limits of a drawing that is taken: bytes, elements, nesting and pixels of an inline picture.
constexpr qsizetype kMaxSvgBytes = 16 * 1024 * 1024;
constexpr qsizetype kMaxSvgElements = 500'000;
constexpr int kMaxSvgDepth = 200;
constexpr qint64 kMaxInlinePixels = 16'000'000;

// The text of an SVG file, unpacked when it is gzip-compressed (.svgz). Empty when the
// packed data is damaged or unpacks to more than maxBytes; *tooLarge tells the latter.
QByteArray unpackSvg(const QByteArray &bytes, qsizetype maxBytes, bool *tooLarge);

// The SVG rebuilt from what drawing needs and nothing else: read by an XML reader with its
// namespaces resolved, only SVG elements and presentation attributes from a fixed list are
// written out again. A link survives only as "#name" to an element of the same document, or,
// on a picture, as a PNG, JPEG or GIF held in a data: URL, which is decoded and written anew
// as PNG. Style sheets keep their plain rules, whose values may refer to "#name" only.
// Empty (refused) when the text is not well-formed, its root is not SVG's <svg>, it declares a
// document type of its own (entities above all), or it is larger or deeper than the limits.
QByteArray safeSvg(const QByteArray &svg);

// True when the bytes (unpacked) look like an SVG document: markup whose first element is svg.
bool looksLikeSvg(const QByteArray &text);
}  // namespace tessaly
