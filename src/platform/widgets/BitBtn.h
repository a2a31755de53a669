#pragma once
#include "platform/widgets/Glyphs.h"

#include <QPushButton>

namespace tessaly {
// A push button with a picture beside its caption. The caption wraps onto a second line when
// the button is too narrow for one. As a toggle button it shows its state by its picture
// alone: coloured means on, greyed means off; pressing it does not change the state (the
// handler decides), so the program stays the one owner of the state.
class BitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)
public:
    explicit BitBtn(QWidget *parent = nullptr);
    BitBtn(Glyph glyph, const QString &caption, QWidget *parent = nullptr);

    void setGlyph(Glyph glyph);
    void setGlyphPixmap(const QPixmap &pixmap);
    QPixmap glyph() const { return glyph_; }

    // Makes the button a toggle that starts off (greyed).
    void setToggle(bool toggle);
    bool isToggle() const { return toggle_; }
    bool isOn() const { return on_; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap glyph_;
    bool toggle_ = false;
    bool on_ = false;
};
}  // namespace tessaly
