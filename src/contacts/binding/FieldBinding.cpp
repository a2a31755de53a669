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

QString patternWhenBound(const TKLabel &label, int field, const QString &value)
{
    const QString place = placeholder(fieldName(field));
    const qsizetype at = value.isEmpty() ? -1 : label.caption().indexOf(value);
    const bool ownText = !label.takesFieldText() && at >= 0;
    QString pattern;
    if (!ownText && hasPlace(label.pattern, label.boundField()))
        pattern = QString(label.pattern).replace(placeholder(fieldName(label.boundField())), place);
    else if (at >= 0)
        pattern = QString(label.caption()).replace(at, value.size(), place);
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
