#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tessaly {
// A letter the record form cannot hold and what took its place there (nothing when no letter
// is near it).
struct LetterChange {
    QString from, to;
    bool operator==(const LetterChange &) const = default;
};

// One contact entry. As stored in the contact file (the record form): seven fields of 51 bytes,
// each a length byte (0..50) followed by 50 bytes of Windows-1250 text. The raw bytes are kept
// as read, so bytes a reader ignores (the unused tail of a field) go back to the file unchanged
// until the entry is edited.
//
// A text the record form cannot hold (letters Windows-1250 lacks, or more than 50 of them) is
// kept exactly beside the bytes, which then hold its nearest letters cut at 50 bytes: readers of
// the record form still read a sensible entry, and the program shows the exact text.
struct ContactRecord {
    static constexpr int kFieldCount = 7;
    static constexpr int kFieldSize = 51;
    static constexpr int kMaxTextBytes = 50;
    static constexpr int kSize = kFieldCount * kFieldSize;  // 357
    // The longest text a field keeps, in UTF-16 units as the field edits count them.
    static constexpr int kMaxTextChars = 200;

    std::array<unsigned char, kSize> bytes{};
    // Per field: the exact text when the record form cannot hold it, otherwise null.
    std::array<QString, kFieldCount> exact{};

    // Field 0 is the key. A length byte above 50 (only in a damaged file) reads as 50.
    QByteArrayView fieldBytes(int field) const;
    // The field's text as the program shows it: the exact text, or the record form's.
    QString fieldText(int field) const;
    // What the record form alone holds.
    QString recordText(int field) const;
    QByteArrayView key() const { return fieldBytes(0); }
    QString keyText() const { return fieldText(0); }
    bool hasExactTexts() const;

    // Stores the text composed (NFC) and cut to kMaxTextChars: in the record form when it fits
    // (its bytes, the rest of the field zeroed), otherwise exactly, with the nearest letters in
    // the record form.
    void setFieldText(int field, const QString &text);

    static ContactRecord fromBytes(const char *data);  // reads kSize bytes
    // A record from up to seven texts, in field order; missing texts are empty.
    static ContactRecord fromTexts(const QStringList &texts);

    friend bool operator==(const ContactRecord &a, const ContactRecord &b)
    {
        return a.bytes == b.bytes && a.exact == b.exact;
    }
};

// A text as a field keeps it: composed (NFC) and cut to kMaxTextChars without splitting a
// character made of two UTF-16 units. `cut` is set when something was cut off.
QString exactContactText(const QString &text, bool *cut = nullptr);
// The record form's bytes of a text (already composed): true with the text's Windows-1250 bytes
// when it fits in 50 of them; otherwise false with its nearest letters cut at 50 bytes (a text
// of which no letter has a near one gives "?" for each character, so the entry keeps a name).
bool recordFormOf(const QString &text, QByteArray *bytes, std::vector<LetterChange> *letters = nullptr);
// The nearest letters Windows-1250 holds for a text, not cut: letters it lacks become the
// nearest ones (cp1250Nearest), a character with none near it is left out (and blanks it leaves
// doubled or at an end with it). Each change is noted once in `letters`.
QString nearestCp1250Text(const QString &composed, std::vector<LetterChange> *letters);
}  // namespace tessaly
