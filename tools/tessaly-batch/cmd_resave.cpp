#include "BatchCommand.h"
#include "BatchTemplate.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"

// Reads a template (text or binary form) into a card and writes it again: the canonical text
// form, or with --binary the "TPF0" form; a two-sided template keeps its back.
static BatchCommandRegistration reg(
    "resave", {"resave IN.wzz OUT.wzz [--binary]", [](const QStringList &argsIn) {
                   QStringList args = argsIn;
                   const bool binary = takeFlag(args, QStringLiteral("--binary"));
                   if (args.size() != 2) {
                       batchError(QStringLiteral("resave needs an input and an output file"));
                       return 2;
                   }
                   try {
                       tessaly::Card card;
                       std::unique_ptr<tessaly::Card> back;
                       if (!loadTemplateForBatch(args[0], card, &back))
                           return 1;
                       tessaly::writeFileAtomic(args[1], tessaly::saveTwoSidedToBytes(card, back.get(), binary));
                   } catch (const tessaly::IoError &e) {
                       batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
                       return 1;
                   }
                   return 0;
               }});
