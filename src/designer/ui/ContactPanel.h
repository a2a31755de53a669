#pragma once
#include "platform/widgets/Panel.h"
#include "platform/widgets/ProgressBar.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace tessaly {
// The contact panel "sPanel6" under the canvas: the company box on the left and the personal
// box on the right, seven fields each with their buttons, the binding frame "rama" and the
// save progress gauge "pgb2".
class ContactPanel : public Panel {
    Q_OBJECT
public:
    explicit ContactPanel(QWidget *parent = nullptr);

    QGroupBox *sGroupBox1;  // " Dane osobowe "
    QGroupBox *sGroupBox2;  // " Dane firmy "
    QFrame *rama;
    // Fields 1..7 of each side, in record order.
    std::array<QLineEdit *, 7> personEdits;   // snaz, ssta, stel, stek, sema, sdo1, sdo2
    std::array<QLineEdit *, 7> companyEdits;  // sfnaz, sfadr, sfad2, sftel, sfda1, sfda2, sfda3
    std::array<QLabel *, 7> personLabels;
    std::array<QLabel *, 7> companyLabels;
    QPushButton *sButton6, *edytujn, *dodajn, *dodaje, *usunn;   // personal
    QPushButton *sButton8, *edytujf, *dodajnf, *dodajef, *usunf; // company
    ProgressBar *pgb2;
};
}  // namespace tessaly
