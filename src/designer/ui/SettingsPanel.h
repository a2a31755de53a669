#pragma once
#include "platform/core/UiTexts.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/WebLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVector>

namespace tessaly {
// The settings line that shows the safe margin on the card ("margines=1").
inline constexpr char kSafeMarginName[] = "margines";
// The settings line that turns snapping on ("przyciaganie=1"; without it snapping is off, as
// it was before there was any).
inline constexpr char kSnappingName[] = "przyciaganie";

// The settings and help panel "sPanel7": help buttons, the language and skin boxes, saving
// of the settings, and the web link. It also carries the hidden language strings Label1 to
// Label43, whose texts the program reads for messages, help file names, effect names and
// grid headings.
class SettingsPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kLanguageStrings = 43;
    // Language strings after Label43: Label44 names the locale of Qt's own translation
    // ("pl", "en", ...); Label45..Label57 hold the first messages of UiText, and the later
    // messages have hidden labels of their own names ("txtTemplateNotRead", ...).
    static constexpr int kQtLocaleString = 44;
    static constexpr int kFirstMessageString = 45;
    static constexpr int kAllLanguageStrings = kFirstMessageString + 13 - 1;

    explicit SettingsPanel(QWidget *parent = nullptr);

    // Text of the language string LabelN (1..kAllLanguageStrings); empty for any other number.
    QString languageString(int n) const;
    // Draws the emblem again in the language of the messages.
    void refreshEmblem();
    // Text of the language string that carries a message.
    QString messageString(UiText which) const;

    QLabel *Image1;  // the program's emblem over the help buttons
    QLabel *sLabel25;
    QPushButton *sButton9, *sButton10, *sButton12, *sButton13;  // help
    QLabel *sLabel26, *sLabel27, *sLabel28;
    QComboBox *slng;  // language
    QComboBox *swgl;  // skin
    QPushButton *sButton11;  // Zapisz ustawienia
    WebLabel *sWebLabel1;
    QCheckBox *scMargines;  // the safe margin line on the card
    QVector<QLabel *> languageLabels;  // Label1..Label57, index 0 is Label1

protected:
    void changeEvent(QEvent *event) override;

private:
    // The two boxes start after the wider of their labels, their right edge where it was, so
    // a longer word than "Język :" is not covered.
    void fitChoiceBoxes();
};
}  // namespace tessaly
