/*
 * Registers the batch command "thumbnail" through a static registration object. The command opens
 * one template file and writes that template's JPEG thumbnail to a second path, using an atomic
 * file write.
 */
#include "BatchCommand.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

// Writes the thumbnail the designer writes beside a template it saves: the card as opened,
// 272 x 151, JPEG quality 100.
static BatchCommandRegistration reg(
    "thumbnail", {"thumbnail IN.wzz OUT.jpg", [](const QStringList &args) {
                      // Exit status 2 marks wrong usage, 1 a failure on the files, and 0 success.
                      if (args.size() != 2) {
                          batchError(QStringLiteral("thumbnail needs a template and an output file"));
                          return 2;
                      }
                      try {
                          auto card = tessaly::OpenTemplate(args[0], QString(), false);
                          // A null result from OpenTemplate is reported as a missing input file.
                          if (!card) {
                              batchError(QStringLiteral("%1: no such file").arg(args[0]));
                              return 1;
                          }
                          tessaly::writeFileAtomic(args[1], tessaly::thumbnailJpeg(*card));
                      } catch (const tessaly::IoError &e) {
                          batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
                          return 1;
                      }
                      return 0;
                  }});
