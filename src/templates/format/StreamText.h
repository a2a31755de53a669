#pragma once
#include "templates/format/StreamTree.h"

namespace tessaly {

// The text form of a component tree: "object Name: TClass", property lines "Name = value",
// nested objects, "end"; every line ends in CR LF and each level is indented by two spaces.
// Strings are written in quoted runs and "#" codes, so the result is plain ASCII.
// Throws StreamError only for a float that has no decimal spelling (infinity, NaN).
QByteArray writeObjectText(const StreamObject &root);

// Reads the first object of a text form. Keywords are recognised without regard to case;
// strings, sets, binary data, lists, collections, floats and "inherited"/"inline" blocks are
// all accepted. Throws StreamError with the offset of the fault on any syntax error. What
// follows the first object is not looked at; *end gets the offset just past its "end".
StreamObject readObjectText(const QByteArray &text, qsizetype *end = nullptr);

}  // namespace tessaly
