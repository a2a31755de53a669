#pragma once
#include <QByteArray>

namespace tessaly {
// The text of an SVG file, unpacked when it is gzip-compressed (.svgz). Empty when the
// packed data is damaged or unpacks to more than maxBytes; *tooLarge tells the latter.
QByteArray unpackSvg(const QByteArray &bytes, qsizetype maxBytes, bool *tooLarge);

// The same SVG with everything that could make a renderer reach outside the file taken out:
// processing instructions (style sheets), the document type with its entities, scripts,
// foreign objects, event attributes, and every link that does not point inside the document
// or hold its data itself (href="#id" and href="data:..." stay). CSS @import rules go as well.
// Empty when the text is not well-formed XML or its root is not <svg>.
QByteArray safeSvg(const QByteArray &svg);

// True when the bytes (unpacked) look like an SVG document: markup whose first element is svg.
bool looksLikeSvg(const QByteArray &text);
}  // namespace tessaly
