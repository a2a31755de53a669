#include "BatchCommand.h"

#include "contacts/exchange/ContactExchange.h"
#include "platform/core/IoError.h"

#include <QFileInfo>

#include <cstdio>

using namespace tessaly;

// Reads a contact file's entries from a vCard or CSV file, or writes them to one; the format
// follows FILE's extension. A contact file that cannot be read is never written; importing
// into one that does not exist yet makes it.
static BatchCommandRegistration reg(
    "contacts",
    {"contacts import|export CONTACTFILE FILE [--company]", [](const QStringList &argsIn) {
         QStringList args = argsIn;
         const bool company = takeFlag(args, QStringLiteral("--company"));
         if (args.size() != 3 || (args[0] != QLatin1String("import") && args[0] != QLatin1String("export"))) {
             batchError(QStringLiteral("contacts needs import or export, a contact file and a .vcf or .csv file"));
             return 2;
         }
         const QString &contactFile = args[1], &file = args[2];
         const ContactKind kind = contactKindOf(contactFile, company);
         ContactList list;
         const bool create = args[0] == QLatin1String("import") && !QFileInfo::exists(contactFile);
         try {
             if (!create)
                 LoadContactList(list, contactFile);
         } catch (const IoError &e) {
             batchError(QStringLiteral("%1: %2; nothing %3").arg(contactFile, e.text(),
                 args[0] == QLatin1String("import") ? QStringLiteral("imported") : QStringLiteral("exported")));
             return 1;
         }
         try {
             if (args[0] == QLatin1String("export")) {
                 writeExchangeFile(list, kind, file);
                 std::printf("exported %lld entries\n", static_cast<long long>(list.size()));
                 return 0;
             }
             const std::vector<ContactTexts> entries = readExchangeFile(file, kind);
             ImportReport r;
             try {
                 r = importContacts(list, entries, contactFile);
                 // Made even when nothing could be taken, so the file is there to add to later.
                 if (create && r.added == 0)
                     SaveContactList(list, contactFile);
             } catch (const IoError &e) {
                 batchError(QStringLiteral("%1: %2; nothing imported").arg(contactFile, e.text()));
                 return 1;
             }
             std::printf("added %d\nskipped without a name %d\nskipped as existing %d\n"
                         "texts cut to 50 characters %d\ntexts with characters replaced by '?' %d\n",
                         r.added, r.withoutName, r.existing, r.cutTexts, r.replacedTexts);
         } catch (const IoError &e) {
             batchError(QStringLiteral("%1: %2").arg(file, e.text()));
             return 1;
         }
         return 0;
     }});
