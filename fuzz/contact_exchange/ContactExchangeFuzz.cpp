#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/Csv.h"
#include "contacts/exchange/ExchangeTexts.h"
#include "contacts/exchange/VCard.h"
#include "platform/core/IoError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace tessaly;

namespace {
bool sameEntries(const std::vector<ContactTexts> &a, const std::vector<ContactTexts> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Every entry read is added, skipped or named, and its stored texts are within the field sizes;
// the report can be written out.
void importAll(const ReadEntries &read)
{
    if (read.lines.size() != read.entries.size())
        std::abort();
    for (size_t i : read.unterminated)
        if (i >= read.entries.size())
            std::abort();
    ContactList list;
    const ImportReport r = addContacts(list, read);
    if (r.added != list.size() ||
        size_t(r.added) + r.withoutName.size() + r.existing.size() + r.unstorableName.size() != read.entries.size())
        std::abort();
    importReportText(r, [](const char *name) { return builtInExchangeText(name); }, kImportReportItems);
}
}  // namespace

// Any bytes read as a vCard and as a CSV file of either kind: an entry list or an IoError,
// never a crash. What the CSV reader gives, its writer writes so that it reads back the same,
// and whatever was read can be imported into a list within the stored field sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (ContactKind kind : {ContactKind::Person, ContactKind::Company}) {
        try {
            const ReadEntries cards = readVCardEntries(bytes, kind);
            readVCards(writeVCards(cards.entries, kind), kind);
            importAll(cards);
        } catch (const IoError &) {
        }
        try {
            const ReadEntries rows = readCsvEntries(bytes, kind);
            if (!sameEntries(readCsv(writeCsv(rows.entries, kind), kind), rows.entries))
                std::abort();
            importAll(rows);
        } catch (const IoError &) {
        }
    }
    return 0;
}
