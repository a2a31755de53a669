#include "contacts/ExactTexts.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

// The first byte tells how many records follow (0..7); the rest is the file of exact texts read
// beside them. Whatever it holds, every record stays as it was in its record form, an exact text
// is only ever given to a field whose record form it has, and what was taken is written back and
// read again to the same texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype count = data[0] % 8;
    const QByteArrayView rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype recordBytes = std::min(rest.size() / ContactRecord::kSize, count) * ContactRecord::kSize;
    const QByteArrayView records = rest.first(recordBytes);

    ContactList list;
    appendContactFileBytes(list, records);
    ExactTextNotes notes;
    applyExactTextBytes(list, rest.sliced(recordBytes), &notes);
    if (contactFileBytes(list) != records)
        std::abort();
    for (const ContactRecord &r : list.records()) {
        for (int f = 0; f < ContactRecord::kFieldCount; ++f) {
            const QString &exact = r.exact[size_t(f)];
            if (exact.isNull())
                continue;
            QByteArray form;
            if (exact.size() > ContactRecord::kMaxTextChars || recordFormOf(exact, &form) || form != r.fieldBytes(f)
                || exact != exact.normalized(QString::NormalizationForm_C))
                std::abort();
        }
    }

    ContactList again;
    appendContactFileBytes(again, records);
    ExactTextNotes none;
    applyExactTextBytes(again, exactTextBytes(list), &none);
    const QByteArray written = exactTextBytes(list);
    if (!written.isEmpty() && !none.empty())
        std::abort();
    if (again.records() != list.records())
        std::abort();
    return 0;
}
