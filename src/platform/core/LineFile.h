#pragma once
#include <QByteArray>
#include <QList>

namespace tessaly {
// Lines of an 8-bit text file: CR, LF and CR LF each end a line; a break after the last
// line adds no line. endsWithBreak tells whether the bytes ended in a line break.
QList<QByteArray> splitLines(const QByteArray &bytes, bool *endsWithBreak = nullptr);
// Every line, the last one included, ends in CR LF (unless finalBreak is false).
QByteArray joinLinesCrLf(const QList<QByteArray> &lines, bool finalBreak = true);
}
