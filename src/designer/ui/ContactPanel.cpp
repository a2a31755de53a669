/*
 * Builds the contact panel: two group boxes, a hidden red frame, seven label-and-field rows for
 * each side, two sets of record buttons and a hidden progress gauge. Company rows fill the left
 * box and personal rows the right. Each row takes its names and caption from parallel tables by
 * the same index, so entry i of personEdits, personLabels, companyEdits and companyLabels all
 * belong to row i. Every field starts read-only and the buttons start in browse mode.
 */
#include "designer/ui/ContactPanel.h"

#include "designer/ui/UiBuild.h"

namespace tessaly {
using namespace ui;

namespace {
// These are the tops of the seven rows, 24 pixels apart; the last row starts at 200 and ends at
// 221, above the buttons at 232.
constexpr int kRowTops[7] = {56, 80, 104, 128, 152, 176, 200};
}

ContactPanel::ContactPanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel6"));
    setGeometry(0, 272, 577, 273);

    // The boxes are frames behind the fields; the fields keep the panel's coordinates.
    sGroupBox2 = make<QGroupBox>(this, "sGroupBox2", 8, 36, 272, 230);
    sGroupBox2->setTitle(QStringLiteral(" Dane firmy "));
    sGroupBox1 = make<QGroupBox>(this, "sGroupBox1", 288, 36, 281, 230);
    sGroupBox1->setTitle(QStringLiteral(" Dane osobowe "));

    // The red frame starts hidden, 164 by 25, at the panel's top-left corner.
    rama = make<QFrame>(this, "rama", 0, 0, 164, 25);
    rama->setAutoFillBackground(true);
    rama->setStyleSheet(QStringLiteral("background-color: #ff0000; border: none;"));
    rama->setVisible(false);

    // Each of the six tables holds seven entries, one per row, in the order the loop reads them,
    // so a row's object name, caption and label name must stay at the same index.
    static const char *const personNames[7] = {"snaz", "ssta", "stel", "stek", "sema", "sdo1", "sdo2"};
    static const char *const personCaptions[7] = {"Nazwisko :", "Stanowisko :", "Telefon :", "Telefon kom. :",
                                                  "Email :", "Dane dodatkowe :", "Dane dodatkowe 2:"};
    static const char *const personLabelNames[7] = {"sLabel14", "sLabel15", "sLabel16", "sLabel17",
                                                    "sLabel18", "sLabel19", "sLabel20"};
    static const char *const companyNames[7] = {"sfnaz", "sfadr", "sfad2", "sftel", "sfda1", "sfda2", "sfda3"};
    static const char *const companyCaptions[7] = {"Nazwa :", "Adres :", "Adres 2 :", "Telefon :",
                                                   "Dane  :", "Dane 2 :", "Dane 3 :"};
    static const char *const companyLabelNames[7] = {"sLabel21", "sLabel22", "sLabel23", "sLabel29",
                                                     "sLabel30", "sLabel31", "sLabel32"};
    for (int i = 0; i < 7; ++i) {
        // Each label sits 3 pixels below its field's top, so the caption lines up with the text
        // inside the 21-pixel field.
        personLabels[i] = label(this, personLabelNames[i], 296, kRowTops[i] + 3, QString::fromUtf8(personCaptions[i]));
        personEdits[i] = edit(this, personNames[i], 392, kRowTops[i], 160, 21);
        personEdits[i]->setReadOnly(true);
        companyLabels[i] = label(this, companyLabelNames[i], 17, kRowTops[i] + 3, QString::fromUtf8(companyCaptions[i]));
        companyEdits[i] = edit(this, companyNames[i], 104, kRowTops[i], 160, 21);
        companyEdits[i]->setReadOnly(true);
    }

    sButton6 = button(this, "sButton6", 296, 232, 57, 25, QStringLiteral("Dodaj"), QStringLiteral("Dodaj nowy wpis"));
    edytujn = button(this, "edytujn", 360, 232, 57, 25, QStringLiteral("Edytuj"), QStringLiteral("Edytuj wpis"));
    // dodajn and dodaje share one spot, as do dodajnf and dodajef below; only the one on top can
    // be seen there.
    dodajn = button(this, "dodajn", 424, 232, 57, 25, QStringLiteral("Zatwierdź"), QStringLiteral("Zatwierdź wpis"));
    dodaje = button(this, "dodaje", 424, 232, 57, 25, QStringLiteral("Zatwierdź"), QStringLiteral("Zatwierdź zmiany"));
    usunn = button(this, "usunn", 488, 232, 57, 25, QStringLiteral("Usuń"), QStringLiteral("Usuń wpis"));
    sButton8 = button(this, "sButton8", 16, 232, 57, 25, QStringLiteral("Dodaj"), QStringLiteral("Dodaj wpis"));
    edytujf = button(this, "edytujf", 80, 232, 57, 25, QStringLiteral("Edytuj"), QStringLiteral("Edytuj wpis"));
    dodajnf = button(this, "dodajnf", 144, 232, 57, 25, QStringLiteral("Zatwierdź"), QStringLiteral("Zatwierdź wpis"));
    dodajef = button(this, "dodajef", 144, 232, 57, 25, QStringLiteral("Zatwierdź"), QStringLiteral("Zatwierdź wpis"));
    usunf = button(this, "usunf", 208, 232, 57, 25, QStringLiteral("Usuń"), QStringLiteral("Usuń wpis"));
    // Browse mode at start: nothing to edit or confirm yet; the confirm-changes buttons lie on top.
    for (QPushButton *b : {edytujn, dodajn, dodaje, edytujf, dodajnf, dodajef})
        b->setEnabled(false);
    // Raising puts the confirm-changes buttons over the confirm-entry buttons, which were made
    // earlier at the same spot.
    dodaje->raise();
    dodajef->raise();

    pgb2 = make<ProgressBar>(this, "pgb2", 232, 8, 329, 26);
    pgb2->setRange(0, 250);
    pgb2->setTextColor(QColor(40, 40, 40));
    pgb2->setVisible(false);
}
}  // namespace tessaly
