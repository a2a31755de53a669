#pragma once
#include <QByteArray>
#include <QString>

namespace tessaly {
// What an ICC profile's header says is wrong with it as the profile of a CMYK printer (device
// class 'prtr', data colour space 'CMYK'); empty when it is one. Reads only the 128-byte header.
QString iccOutputProfileProblem(const QByteArray &bytes);
// The same for a file, which must also be as long as its header says; throws IoError naming
// the file when it cannot be read or is no such profile.
void checkIccOutputProfile(const QString &path);

// Converts a PDF to DeviceCMYK with Ghostscript's library, in this process: pictures, texts and
// shapes become CMYK through `profile` (a CMYK output profile; empty: Ghostscript's own
// default CMYK profile), fonts stay embedded with their copyable text, pictures keep their
// pixels (no downsampling, no lossy recompression) and the page boxes are carried over.
// Returns the new file's bytes; throws IoError with Ghostscript's reason. Nothing is left
// behind on disk.
QByteArray convertPdfToCmyk(const QByteArray &pdf, const QString &profile);
}  // namespace tessaly
