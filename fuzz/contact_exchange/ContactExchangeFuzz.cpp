#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/Csv.h"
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
}  // namespace

// Any bytes read as a vCard and as a CSV file of either kind: an entry list or an IoError,
// never a crash. What the CSV reader gives, its writer writes so that it reads back the same,
// and whatever was read can be imported into a list within the stored field sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (ContactKind kind : {ContactKind::Person, ContactKind::Company}) {
        try {
            const std::vector<ContactTexts> cards = readVCards(bytes, kind);
            readVCards(writeVCards(cards, kind), kind);
            ContactList list;
            addContacts(list, cards);
        } catch (const IoError &) {
        }
        try {
            const std::vector<ContactTexts> rows = readCsv(bytes, kind);
            if (!sameEntries(readCsv(writeCsv(rows, kind), kind), rows))
                std::abort();
            ContactList list;
            const ImportReport r = addContacts(list, rows);
            if (r.added != list.size())
                std::abort();
        } catch (const IoError &) {
        }
    }
    return 0;
}
