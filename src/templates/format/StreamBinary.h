#pragma once
#include "templates/format/StreamTree.h"

namespace tessaly {

// The binary form of a component tree: the signature "TPF0", then one object (optional flag
// prefix, class name, object name, properties ended by 0x00, children ended by 0x00); each
// value is a type byte 0x00..0x15 and its little-endian data.

// True when bytes are a binary form by their signature (more than four bytes, "TPF0" first).
bool hasBinarySignature(const QByteArray &bytes);

// Reads the root object after the signature. Every count is checked against the bytes
// present; throws StreamError with the offset of the fault.
// What follows the root object is not looked at; *end gets the offset just past it.
StreamObject readObjectBinary(const QByteArray &bytes, qsizetype *end = nullptr);

// Writes signature and tree. Integers take the shortest type that holds them; strings of ASCII
// characters are 0x06 (up to 255 bytes) or 0x0C, any other string 0x14 in UTF-8. Throws
// StreamError for what the form cannot hold (a name longer than 255 bytes, a null in a list).
QByteArray writeObjectBinary(const StreamObject &root);

}  // namespace tessaly
