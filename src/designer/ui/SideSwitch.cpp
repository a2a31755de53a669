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
    auto *group = new QButtonGroup(this);
    for (QPushButton *b : {sButtonPrzod, sButtonTyl}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        group->addButton(b);
    }
    sButtonPrzod->setChecked(true);
    connect(sButtonPrzod, &QPushButton::clicked, this, [this] { emit sideChosen(false); });
    connect(sButtonTyl, &QPushButton::clicked, this, [this] { emit sideChosen(true); });
    resize(112, 21);
}

void SideSwitch::setBackShown(bool back) { (back ? sButtonTyl : sButtonPrzod)->setChecked(true); }
}  // namespace tessaly
