#pragma once
#include "platform/widgets/BitBtn.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Small builders for the fixed layouts of the designer: every control gets its name, place
// and size in one line, as the layout tables list them.
namespace tessaly::ui {
template <class T>
T *make(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *c = new T(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, w, h);
    return c;
}

// A label sized to its text, as auto-sized labels are.
inline QLabel *label(QWidget *parent, const char *name, int x, int y, const QString &text,
                     const QString &hint = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    if (!hint.isEmpty())
        l->setToolTip(hint);
    return l;
}

inline BitBtn *bitBtn(QWidget *parent, const char *name, int x, int y, int w, int h, Glyph glyph,
                      const QString &caption, const QString &hint)
{
    auto *b = make<BitBtn>(parent, name, x, y, w, h);
    b->setGlyph(glyph);
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

inline BitBtn *toggleBtn(QWidget *parent, const char *name, int x, int y, int w, int h, Glyph glyph,
                         const QString &hint = QString())
{
    auto *b = bitBtn(parent, name, x, y, w, h, glyph, QString(), hint);
    b->setToggle(true);
    return b;
}

inline QPushButton *button(QWidget *parent, const char *name, int x, int y, int w, int h,
                           const QString &caption, const QString &hint = QString())
{
    // A picture button without picture: its caption wraps when the button is narrow.
    auto *b = make<BitBtn>(parent, name, x, y, w, h);
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

inline QCheckBox *checkBox(QWidget *parent, const char *name, int x, int y, int w, int h,
                           const QString &caption, const QString &hint = QString())
{
    auto *c = make<QCheckBox>(parent, name, x, y, w, h);
    c->setText(caption);
    c->setToolTip(hint);
    return c;
}

inline QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w, int h,
                       const QString &text = QString(), const QString &hint = QString())
{
    auto *e = make<QLineEdit>(parent, name, x, y, w, h);
    e->setText(text);
    e->setToolTip(hint);
    return e;
}
}  // namespace tessaly::ui
