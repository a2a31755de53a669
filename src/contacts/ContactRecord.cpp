#include "contacts/ContactRecord.h"
#include "platform/core/Cp1250.h"

#include <algorithm>
#include <cstring>

namespace tessaly {

QByteArrayView ContactRecord::fieldBytes(int field) const
{
    if (field < 0 || field >= kFieldCount)
        return {};
    const unsigned char *f = bytes.data() + field * kFieldSize;
    const int len = std::min<int>(f[0], kMaxTextBytes);
    return QByteArrayView(reinterpret_cast<const char *>(f + 1), len);
}

QString ContactRecord::fieldText(int field) const
{
    const QByteArrayView b = fieldBytes(field);
    return fromCp1250(b.data(), b.size());
}

void ContactRecord::setFieldText(int field, const QString &text)
{
    if (field < 0 || field >= kFieldCount)
        return;
    const QByteArray b = toCp1250(text).left(kMaxTextBytes);
    unsigned char *f = bytes.data() + field * kFieldSize;
    std::memset(f, 0, kFieldSize);
    f[0] = static_cast<unsigned char>(b.size());
    std::memcpy(f + 1, b.constData(), size_t(b.size()));
}

ContactRecord ContactRecord::fromBytes(const char *data)
{
    ContactRecord r;
    std::memcpy(r.bytes.data(), data, kSize);
    return r;
}

ContactRecord ContactRecord::fromTexts(const QStringList &texts)
{
    ContactRecord r;
    for (int i = 0; i < kFieldCount && i < texts.size(); ++i)
        r.setFieldText(i, texts[i]);
    return r;
}
}  // namespace tessaly
