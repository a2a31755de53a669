#include "contacts/ContactList.h"
#include "platform/core/Cp1250.h"
#include "contacts/ExactTexts.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

namespace tessaly {
namespace {
// The Polish alphabet; q, v and x stand where the Latin alphabet has them.
const QString kPolishLetters = QString::fromUtf8("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");

struct Weights {
    int group;      // blanks and signs, digits, letters of the alphabet, other letters
    int primary;    // the place within the group
    int secondary;  // an accent on a letter outside the alphabet (ä after a)
    int tertiary;   // upper case after lower case
};

Weights weightsOf(QChar c)
{
    const QChar lower = c.toLower();
    const int tertiary = c != lower ? 1 : 0;
    if (c.isDigit())
        return {1, c.digitValue(), 0, 0};
    if (!c.isLetter())
        return {0, c.unicode(), 0, 0};
    if (const qsizetype at = kPolishLetters.indexOf(lower); at >= 0)
        return {2, int(at), 0, tertiary};
    // Letters of other languages sort with their base letter (Ä with A, Č with C).
    const QString base = QString(lower).normalized(QString::NormalizationForm_D);
    if (!base.isEmpty() && base.at(0) != lower) {
        if (const qsizetype at = kPolishLetters.indexOf(base.at(0)); at >= 0)
            return {2, int(at), lower.unicode(), tertiary};
    }
    return {3, lower.unicode(), 0, tertiary};
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Whether the system's collation knows Polish (ICU does; a plain comparison of code points
// would put Ł after Z). The collator is made ready here, once, before any comparison.
const QCollator *polishCollator()
{
    static const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    static const bool knowsPolish = [] {
        const char *const order[] = {"adam", "Lech", "Łukasz", "Marek", "Olga", "Óscar", "Paweł", "Zenon", "Źdźbło", "Żaba"};
        for (size_t i = 0; i + 1 < std::size(order); ++i) {
            if (collator.compare(QString::fromUtf8(order[i]), QString::fromUtf8(order[i + 1])) >= 0)
                return false;
        }
        return true;
    }();
    return knowsPolish ? &collator : nullptr;
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n > 0) {
        if (const int c = std::memcmp(a.data(), b.data(), size_t(n)))
            return c < 0 ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A stored key's text without a heap allocation: the walk to an insertion point compares
// thousands of keys. An exact key is viewed where it is.
class KeyText {
public:
    explicit KeyText(const ContactRecord &r)
    {
        if (!r.exact[0].isNull()) {
            view_ = r.exact[0];
            return;
        }
        const QByteArrayView key = r.key();
        const qsizetype size = std::min<qsizetype>(key.size(), ContactRecord::kMaxTextBytes);
        for (qsizetype i = 0; i < size; ++i)
            chars_[i] = cp1250Char(static_cast<unsigned char>(key[i])).unicode();
        view_ = QStringView(chars_, size);
    }
    QStringView view() const { return view_; }

private:
    char16_t chars_[ContactRecord::kMaxTextBytes];
    QStringView view_;
};

// Keys with their texts, decoded once by the caller: the collation, then the record form's
// bytes (as lists without exact texts always sorted), then the exact texts, so that only the
// same text is equal.
int compareKeys(QByteArrayView a, QStringView aText, QByteArrayView b, QStringView bText)
{
    if (a == b && aText == bText)
        return 0;
    if (const int c = comparePolishNames(aText, bText))
        return c;
    if (const int c = compareBytes(a, b))
        return c;
    return sign(aText.compare(bText));
}

// Whether the entry's key is exactly the text (composed) whose record form is `form`.
bool keyIs(const ContactRecord &r, const QString &text, bool fits, const QByteArray &form)
{
    return fits ? r.exact[0].isNull() && r.key() == QByteArrayView(form) : r.exact[0] == text;
}

// The first entry with the key, as an iterator.
template <typename It>
It findKey(It begin, It end, const QString &key)
{
    const QString text = key.normalized(QString::NormalizationForm_C);
    QByteArray form;
    const bool fits = text.size() <= ContactRecord::kMaxTextChars && recordFormOf(text, &form);
    return std::find_if(begin, end, [&](const ContactRecord &r) { return keyIs(r, text, fits, form); });
}
}  // namespace

int comparePolishAlphabet(QStringView a, QStringView b)
{
    // Letters first over the whole text (the shorter text first when one begins the other),
    // then accents, then case.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Weights x = weightsOf(a.at(i)), y = weightsOf(b.at(i));
        if (std::tie(x.group, x.primary) != std::tie(y.group, y.primary))
            return std::tie(x.group, x.primary) < std::tie(y.group, y.primary) ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (int Weights::*level : {&Weights::secondary, &Weights::tertiary}) {
        for (qsizetype i = 0; i < n; ++i) {
            const int x = weightsOf(a.at(i)).*level, y = weightsOf(b.at(i)).*level;
            if (x != y)
                return x < y ? -1 : 1;
        }
    }
    return 0;
}

int comparePolishNames(QStringView a, QStringView b)
{
    if (const QCollator *collator = polishCollator())
        return sign(collator->compare(a, b));
    return comparePolishAlphabet(a, b);
}

int compareContactKeys(QByteArrayView a, QByteArrayView b)
{
    return compareKeys(a, fromCp1250(a.data(), a.size()), b, fromCp1250(b.data(), b.size()));
}

ContactRecord *ContactList::at(qsizetype index)
{
    if (index < 0 || index >= size())
        return nullptr;
    return &*std::next(records_.begin(), index);
}

ContactRecord &ContactList::append(const ContactRecord &record)
{
    if (!records_.empty())
        ordered_ = false;
    return records_.emplace_back(record);
}

ContactRecord *ContactList::find(const QString &key)
{
    auto it = findKey(records_.begin(), records_.end(), key);
    return it == records_.end() ? nullptr : &*it;
}

const ContactRecord *ContactList::find(const QString &key) const
{
    return const_cast<ContactList *>(this)->find(key);
}

void ContactList::putInKeyOrder()
{
    ordered_ = true;
    std::vector<std::pair<QString, Records::iterator>> byKey;
    byKey.reserve(records_.size());
    for (auto it = records_.begin(); it != records_.end(); ++it)
        byKey.emplace_back(it->keyText(), it);
    const auto before = [](const auto &x, const auto &y) {
        return compareKeys(x.second->key(), x.first, y.second->key(), y.first) < 0;
    };
    if (std::is_sorted(byKey.begin(), byKey.end(), before))
        return;
    std::stable_sort(byKey.begin(), byKey.end(), before);
    // Relinked, not copied: an entry someone holds on to stays where it is in memory.
    for (const auto &entry : byKey)
        records_.splice(records_.end(), records_, entry.second);
}

ContactRecord &ContactList::insertSorted(const ContactRecord &record)
{
    if (!ordered_)
        putInKeyOrder();
    const QByteArrayView key = record.key();
    const KeyText text(record);
    auto it = records_.begin();
    while (it != records_.end() && compareKeys(it->key(), KeyText(*it).view(), key, text.view()) < 0)
        ++it;
    while (it != records_.end() && it->key() == key && KeyText(*it).view() == text.view())
        ++it;
    return *records_.insert(it, record);
}

bool ContactList::removeFirst(const QString &key)
{
    auto it = findKey(records_.begin(), records_.end(), key);
    if (it == records_.end())
        return false;
    records_.erase(it);
    return true;
}

bool ContactList::remove(const ContactRecord *record)
{
    auto it = std::find_if(records_.begin(), records_.end(), [&](const ContactRecord &r) { return &r == record; });
    if (it == records_.end())
        return false;
    records_.erase(it);
    return true;
}

ContactList CreateContactList() { return ContactList(); }

void AppendContact(ContactList &list, const ContactRecord &record) { list.append(record); }

void appendContactFileBytes(ContactList &list, QByteArrayView bytes)
{
    const qsizetype whole = bytes.size() / ContactRecord::kSize;
    for (qsizetype i = 0; i < whole; ++i)
        list.append(ContactRecord::fromBytes(bytes.data() + i * ContactRecord::kSize));
}

QByteArray contactFileBytes(const ContactList &list)
{
    QByteArray out;
    out.reserve(list.size() * ContactRecord::kSize);
    for (const ContactRecord &r : list.records())
        out.append(reinterpret_cast<const char *>(r.bytes.data()), ContactRecord::kSize);
    return out;
}

void LoadContactList(ContactList &list, const QString &path, ExactTextNotes *notes)
{
    ContactList loaded;
    appendContactFileBytes(loaded, readWholeFile(path));
    applyExactTexts(loaded, path, notes);
    for (const ContactRecord &r : loaded.records())
        list.append(r);
}

void SaveContactList(const ContactList &list, const QString &path)
{
    if (const std::optional<IoError> failed = saveContactFiles(list, path))
        throw *failed;
}

ContactRecord *FindContact(ContactList &list, const QString &key) { return list.find(key); }

void DeleteContact(ContactList &list, const QString &key) { list.removeFirst(key); }

ContactRecord *InsertContactSorted(ContactList &list, const ContactRecord &record)
{
    return &list.insertSorted(record);
}

void ReplaceContact(ContactRecord &inList, const ContactRecord &record)
{
    inList.bytes = record.bytes;
    inList.exact = record.exact;
}

bool ContactExists(const ContactList &list, const QString &key) { return list.find(key) != nullptr; }
}  // namespace tessaly
