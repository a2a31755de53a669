#include "contacts/binding/FieldBinding.h"

#include "designer/model/Card.h"

namespace tessaly {

bool showsEntry(const ContactFieldTexts &fields, int field)
{
    const size_t key = field <= TKLabel::kContactFieldCount / 2 ? 0 : TKLabel::kContactFieldCount / 2;
    return !fields[key].isEmpty();
}

void setBoundText(const Card &card, TKLabel &label, const QString &text)
{
    TKLabel::Anchor &a = label.anchor;
    if (!a.set || a.laid != label.rect() || a.alignment != label.alignment) {
        a.left = label.left;
        a.width = label.width;
    }
    label.setCaption(text);
    switch (label.alignment) {
    case taCenter: label.left = a.left - (label.width - a.width) / 2; break;
    case taRightJustify: label.left = a.left + a.width - label.width; break;
    default: label.left = a.left; break;
    }
    card.fitInCanvas(label);
    a.set = true;
    a.laid = label.rect();
    a.alignment = label.alignment;
}

bool applyFieldText(const Card &card, TKLabel &label, const ContactFieldTexts &fields)
{
    const int field = label.boundField();
    if (field == 0 || !label.takesFieldText() || !showsEntry(fields, field))
        return false;
    setBoundText(card, label, fillPattern(label.pattern, field, fields[size_t(field - 1)]));
    return true;
}

int RefreshBoundTexts(Card &card, const ContactFieldTexts &fields)
{
    int applied = 0;
    for (int i = 0; i < card.count(); ++i) {
        Element *e = card.elementAt(i);
        if (e->kind() == ElementKind::Label && applyFieldText(card, static_cast<TKLabel &>(*e), fields))
            ++applied;
    }
    return applied;
}

QString fieldName(int field)
{
    // The captions of the contact panel's fields in the program's own texts.
    static const char *const names[TKLabel::kContactFieldCount] = {
        "Nazwisko", "Stanowisko", "Telefon", "Telefon kom.", "Email", "Dane dodatkowe", "Dane dodatkowe 2",
        "Nazwa",    "Adres",      "Adres 2", "Telefon",      "Dane",  "Dane 2",         "Dane 3"};
    return field >= 1 && field <= TKLabel::kContactFieldCount ? QString::fromLatin1(names[field - 1]) : QString();
}

QString placeholder(const QString &name)
{
    return QLatin1Char('{') + name + QLatin1Char('}');
}

bool hasPlace(const QString &pattern, int field)
{
    const QString name = fieldName(field);
    return !name.isEmpty() && pattern.contains(placeholder(name));
}

QString fillPattern(const QString &pattern, int field, const QString &value)
{
    if (value.isEmpty() || !hasPlace(pattern, field))
        return value;
    return QString(pattern).replace(placeholder(fieldName(field)), value);
}

QString patternWhenBound(const TKLabel &label, int field, const ContactFieldTexts &fields, const QString &shownName,
                         qsizetype cursor)
{
    const QString place = placeholder(fieldName(field));
    const int old = label.boundField();
    QString pattern;
    const QString oldValue = old != 0 ? fields[size_t(old - 1)] : QString();
    if (old != 0 && label.takesFieldText()) {
        // The text shows the old field's value in its pattern's words: the new field takes the
        // old one's place, and only the pattern's words stay. Whatever the shown value holds
        // is the old field's, never fixed words.
        if (hasPlace(label.pattern, old)) {
            pattern = QString(label.pattern).replace(placeholder(fieldName(old)), place);
            return pattern == place ? QString() : pattern;
        }
        // The whole text is the old field's value (or was, when its side shows no entry now).
        if (!showsEntry(fields, old) || label.caption() == oldValue)
            return QString();
        // Otherwise it shows words typed over the value: they are the element's own.
    }
    // The element's own text: a place already written into it, else the new field's value in
    // it, else the old field's value in it, becomes the place; otherwise the place is added
    // where the panel's cursor stands, or at the end.
    const QString text = label.caption();
    const QString value = field >= 1 && field <= TKLabel::kContactFieldCount ? fields[size_t(field - 1)] : QString();
    if (text.contains(place)) {
        pattern = text;
    } else if (!shownName.isEmpty() && text.contains(placeholder(shownName))) {
        pattern = QString(text).replace(placeholder(shownName), place);
    } else if (qsizetype at = value.isEmpty() ? -1 : text.indexOf(value); at >= 0) {
        pattern = QString(text).replace(at, value.size(), place);
    } else if (qsizetype at = oldValue.isEmpty() ? -1 : text.indexOf(oldValue); at >= 0) {
        pattern = QString(text).replace(at, oldValue.size(), place);
    } else if (cursor >= 0 && cursor < text.size()) {
        pattern = QString(text).insert(cursor, place);
    } else {
        const bool apart = !text.isEmpty() && !text.back().isSpace();
        pattern = text + (apart ? QStringLiteral(" ") : QString()) + place;
    }
    return pattern == place ? QString() : pattern;
}

QString patternShown(const TKLabel &label, const QString &shownName)
{
    const int field = label.boundField();
    const QString shown = placeholder(shownName);
    if (!hasPlace(label.pattern, field))
        return shown;
    return QString(label.pattern).replace(placeholder(fieldName(field)), shown);
}

TypedText patternTyped(const QString &typed, int field, const QString &shownName, const ContactFieldTexts &fields)
{
    const QString place = placeholder(fieldName(field));
    const QString pattern = QString(typed).replace(placeholder(shownName), place);
    if (!hasPlace(pattern, field))
        return {QString(), typed};
    const QString stored = pattern == place ? QString() : pattern;
    if (!showsEntry(fields, field))
        return {stored, typed};
    return {stored, fillPattern(stored, field, fields[size_t(field - 1)])};
}
}  // namespace tessaly
