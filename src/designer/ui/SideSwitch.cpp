/*
 * Builds two checkable buttons side by side, 56 pixels each, in one button group so one of them
 * stays down. A press emits sideChosen with false for the front and true for the back, while
 * setBackShown() only moves the checked state to match the document.
 */
#include "designer/ui/SideSwitch.h"

#include "designer/ui/UiBuild.h"

#include <QButtonGroup>

namespace tessaly {
using namespace ui;

SideSwitch::SideSwitch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sideSwitch"));
    sButtonPrzod = make<QPushButton>(this, "sButtonPrzod", 0, 0, 56, 21);
    sButtonTyl = make<QPushButton>(this, "sButtonTyl", 56, 0, 56, 21);
    sButtonPrzod->setText(QStringLiteral("Przód"));
    sButtonPrzod->setToolTip(QStringLiteral("Pokaż i edytuj przód wizytówki"));
    sButtonTyl->setText(QStringLiteral("Tył"));
    sButtonTyl->setToolTip(QStringLiteral("Pokaż i edytuj tył wizytówki"));
    // A button group is exclusive by default, so checking one button unchecks the other.
    auto *group = new QButtonGroup(this);
    for (QPushButton *b : {sButtonPrzod, sButtonTyl}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        group->addButton(b);
    }
    // The front is the side shown at start.
    sButtonPrzod->setChecked(true);
    // It stands on the banner, whose colours no skin changes: the side shown is the white one.
    setStyleSheet(QStringLiteral(
        "QPushButton { background: rgba(255, 255, 255, 40); color: white; border: 1px solid rgba(255, 255, 255, 150);"
        " padding: 0px 4px; }"
        "QPushButton:hover:!checked { background: rgba(255, 255, 255, 90); }"
        "QPushButton:checked { background: white; color: rgb(22, 58, 104); font-weight: bold; }"
        "QPushButton#sButtonPrzod { border-top-left-radius: 3px; border-bottom-left-radius: 3px; }"
        "QPushButton#sButtonTyl { border-left: none; border-top-right-radius: 3px; border-bottom-right-radius: 3px; }"));
    // Tied to clicked, not toggled, so only a press emits; pressing the button already down emits
    // its side again.
    connect(sButtonPrzod, &QPushButton::clicked, this, [this] { emit sideChosen(false); });
    connect(sButtonTyl, &QPushButton::clicked, this, [this] { emit sideChosen(true); });
    // 112 is the two 56-pixel buttons together.
    resize(112, 21);
}

// setChecked() does not emit clicked, so following the document never emits sideChosen.
void SideSwitch::setBackShown(bool back) { (back ? sButtonTyl : sButtonPrzod)->setChecked(true); }
}  // namespace tessaly
