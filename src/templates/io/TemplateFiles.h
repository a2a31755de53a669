#pragma once
#include "designer/model/Card.h"
#include "templates/format/CompFileIo.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tessaly {

// The name a template is saved under: the chosen name, with ".wzz" added unless it already
// ends so (in any case).
QString templateFileName(const QString &chosen);
// The thumbnail beside a template: its name with the ".wzz" ending replaced by ".jpg".
QString thumbnailFileName(const QString &templateFile);

// Writes the card as a template (text form, canvas without a name) and, unless withThumbnail
// is false, its thumbnail beside it. A back with elements is written after the front in the
// same file; the thumbnail shows the front. The template comes first: when it cannot be
// written, IoError is thrown and no thumbnail is written. Returns the template's file name.
QString SaveTemplate(const Card &card, const QString &chosen, bool withThumbnail = true, const Card *back = nullptr);

// Reads a template into a new card, brings it to its format's geometry and, when convert is
// set, converts it to cardFormat. Null when the file does not exist; IoError when it exists but
// its front cannot be read whole (nothing of it is returned then). With `back` the template's
// back is read too, brought to the front's format; a back that cannot be read leaves the front
// alone and is only reported there.
std::unique_ptr<Card> OpenTemplate(const QString &fileName, const QString &cardFormat, bool convert,
                                   TemplateBack *back = nullptr);

// The same over a template's bytes; null with *error set when they are not a whole template.
std::unique_ptr<Card> openTemplateBytes(const QByteArray &bytes, const QString &cardFormat, bool convert,
                                        QString *error = nullptr, TemplateBack *back = nullptr);

// Whether the template file has a back (false when it cannot be read).
bool templateFileHasBack(const QString &fileName);

// Thumbnails (*.jpg in any case) in a folder, sorted by name.
QStringList thumbnailFiles(const QString &folder);
// The template a thumbnail opens: the same name with ".wzz" in the same folder, matched
// without regard to the case of its extension.
QString templateForThumbnail(const QString &thumbnailPath);
// The caption of a thumbnail's tile: its file name without folder and extension.
QString thumbnailCaption(const QString &thumbnailPath);

}  // namespace tessaly
