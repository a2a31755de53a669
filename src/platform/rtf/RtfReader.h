#pragma once
#include <QByteArray>

class QTextDocument;

namespace tessaly {
// Reads rich text (RTF 1.x, as word processors save it) into a document for the help view:
// paragraphs and line breaks, bold, italic, underline, strike-out, font sizes, the font and
// colour tables, alignment, indents and tab stops, list bullets (from the bullet text the
// writers put in front of each item), \'hh in the document's code page, \uN with its \ucN
// skip, and fields by their shown result. Pictures, objects, headers, footers, the style
// sheet, the document information and every \* destination it does not know are skipped.
// Any bytes are read without failing: a truncated file shows what it holds.
// Returns false, leaving the document alone, when the bytes do not start an RTF group.
bool readRtf(const QByteArray &bytes, QTextDocument *document);

// The help view's reading of a file: rich text when it is RTF, plain text otherwise
// (UTF-8 when the bytes are valid UTF-8, Windows-1250 when not).
void readRichOrPlainText(const QByteArray &bytes, QTextDocument *document);
}  // namespace tessaly
