#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

namespace tessaly {
// One contact entry as stored: seven fields of 51 bytes, each a length byte (0..50) followed by
// 50 bytes of Windows-1250 text. The raw bytes are kept as read, so bytes a reader ignores (the
// unused tail of a field) go back to the file unchanged until the entry is edited.
struct ContactRecord {
    static constexpr int kFieldCount = 7;
    static constexpr int kFieldSize = 51;
    static constexpr int kMaxTextBytes = 50;
    static constexpr int kSize = kFieldCount * kFieldSize;  // 357

    std::array<unsigned char, kSize> bytes{};

    // Field 0 is the key. A length byte above 50 (only in a damaged file) reads as 50.
    QByteArrayView fieldBytes(int field) const;
    QString fieldText(int field) const;
    QByteArrayView key() const { return fieldBytes(0); }
    QString keyText() const { return fieldText(0); }

    // Stores the text's first 50 Windows-1250 bytes and zeroes the rest of the field.
    void setFieldText(int field, const QString &text);

    static ContactRecord fromBytes(const char *data);  // reads kSize bytes
    // A record from up to seven texts, in field order; missing texts are empty.
    static ContactRecord fromTexts(const QStringList &texts);

    friend bool operator==(const ContactRecord &a, const ContactRecord &b) { return a.bytes == b.bytes; }
};
}  // namespace tessaly
