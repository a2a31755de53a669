#pragma once
#include <QByteArray>
#include <QString>

namespace tessaly {
// The 8-bit files of the program (settings, contacts, layouts, language files, templates)
// hold Windows-1250 text; inside the program every text is a QString.
QString fromCp1250(const QByteArray &bytes);
QString fromCp1250(const char *data, qsizetype size);
// Characters Windows-1250 cannot hold become '?', as the system conversion does.
QByteArray toCp1250(const QString &text);
// One character; returns false when it has no Windows-1250 byte.
bool cp1250Byte(QChar c, unsigned char *out);
QChar cp1250Char(unsigned char byte);

// The nearest text Windows-1250 can hold for a character it cannot (a code point, so that a
// character outside the BMP is one): the letter without the accent the code page lacks
// (ñ -> n, ã -> a, ǘ -> ü), a look-alike or spelled-out letter (ø -> o, æ -> ae, þ -> th),
// the plain form of a compatibility character (ﬁ -> fi, Ａ -> A) or plain punctuation
// (‐ -> -). Empty when there is none (日, ☎). A character the code page holds is itself.
QString cp1250Nearest(char32_t c);
}
