#include "contacts/ContactList.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

// Any bytes read as a contact file: whole records only, every field readable whatever its
// length byte says, and the records written back byte for byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ContactList list;
    appendContactFileBytes(list, bytes);
    const qsizetype whole = bytes.size() / ContactRecord::kSize * ContactRecord::kSize;
    if (list.size() * ContactRecord::kSize != whole || contactFileBytes(list) != bytes.first(whole))
        std::abort();

    for (const ContactRecord &r : list.records())
        for (int f = 0; f < ContactRecord::kFieldCount; ++f)
            if (r.fieldBytes(f).size() > ContactRecord::kMaxTextBytes || r.fieldText(f).size() != r.fieldBytes(f).size())
                std::abort();

    if (!list.isEmpty()) {
        const QString key = list.records().front().keyText();
        InsertContactSorted(list, ContactRecord::fromTexts({key}));
        if (!ContactExists(list, key))
            std::abort();
        DeleteContact(list, key);
    }
    return 0;
}
