#pragma once
#include <QPushButton>
#include <QWidget>

namespace tessaly {
// The two-state switch "Przód" / "Tył" over the top right of the designer: which side of the
// card the canvas shows and edits. Exactly one of its buttons is down; a press on the other
// one asks for that side (sideChosen), and setBackShown() follows the document.
class SideSwitch : public QWidget {
    Q_OBJECT
public:
    explicit SideSwitch(QWidget *parent = nullptr);

    QPushButton *sButtonPrzod;  // Przód
    QPushButton *sButtonTyl;    // Tył

    bool backShown() const { return sButtonTyl->isChecked(); }
    void setBackShown(bool back);

signals:
    void sideChosen(bool back);
};
}  // namespace tessaly
