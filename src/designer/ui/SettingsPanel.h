#pragma once
#include "platform/widgets/Panel.h"
#include "platform/widgets/WebLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVector>

namespace tessaly {
// The settings and help panel "sPanel7": help buttons, the language and skin boxes, saving
// of the settings, and the web link. It also carries the hidden language strings Label1 to
// Label43, whose texts the program reads for messages, help file names, effect names and
// grid headings.
class SettingsPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kLanguageStrings = 43;

    explicit SettingsPanel(QWidget *parent = nullptr);

    // Text of the language string LabelN (1..43); empty for any other number.
    QString languageString(int n) const;

    QLabel *Image1;  // the program's emblem over the help buttons
    QLabel *sLabel25;
    QPushButton *sButton9, *sButton10, *sButton12, *sButton13;  // help
    QLabel *sLabel26, *sLabel27, *sLabel28;
    QComboBox *slng;  // language
    QComboBox *swgl;  // skin
    QPushButton *sButton11;  // Zapisz ustawienia
    WebLabel *sWebLabel1;
    QVector<QLabel *> languageLabels;  // Label1..Label43, index 0 is Label1
};
}  // namespace tessaly
