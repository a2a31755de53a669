#pragma once
#include <QByteArray>
#include <QString>

namespace tessaly {
// What an ICC profile's header says is wrong with it as the profile of a CMYK printer (device
// class 'prtr', data colour space 'CMYK'); empty when it is one. Reads only the 128-byte header.
QString iccOutputProfileProblem(const QByteArray &bytes);
// The bytes of a profile file, read once: it must also be as long as its header says and
// readable whole by Little CMS as a conversion from screen colours to inks. Throws IoError
// naming the file when it cannot be read or is no such profile.
QByteArray readIccOutputProfile(const QString &path);
// Ghostscript's own default CMYK output profile, as its library reads it. Throws IoError.
QByteArray ghostscriptDefaultCmykProfile();
// The description a profile gives of itself ("Coated FOGRA39 ..."); empty when it has none.
QString iccProfileDescription(const QByteArray &bytes);

// Converts a PDF to DeviceCMYK (PDF 1.6) with Ghostscript's library, in this process: pictures,
// texts and shapes become CMYK through `profile` (the bytes of a CMYK output profile read by
// readIccOutputProfile, `profileName` in messages; empty: Ghostscript's own default CMYK
// profile), fonts stay embedded with their copyable text, pictures keep their
// pixels (no downsampling, no lossy recompression) and the page boxes are carried over.
// Returns the new file's bytes; throws IoError with Ghostscript's reason. Nothing is left
// behind on disk.
QByteArray convertPdfToCmyk(const QByteArray &pdf, const QByteArray &profile = QByteArray(),
                            const QString &profileName = QString());
}  // namespace tessaly
