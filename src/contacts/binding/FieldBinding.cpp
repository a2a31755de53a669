#include "contacts/binding/FieldBinding.h"

#include "designer/model/Card.h"

namespace tessaly {

void setBoundText(const Card &card, TKLabel &label, const QString &text)
{
    const int left = label.left;
    const int width = label.width;
    label.setCaption(text);
    if (label.alignment == taCenter)
        label.left = left - (label.width - width) / 2;
    card.fitInCanvas(label);
}

bool applyFieldText(const Card &card, TKLabel &label, const ContactFieldTexts &fields)
{
    const int field = label.boundField();
    if (field == 0 || !label.takesFieldText())
        return false;
    setBoundText(card, label, fields[size_t(field - 1)]);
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
}  // namespace tessaly
