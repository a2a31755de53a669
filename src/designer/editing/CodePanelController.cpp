/*
 * Ties the code panel's controls to the current QR-code image. Each control's signal leads to
 * apply(), which reads the panel into settings, builds the payload (a vCard from contactFields, or
 * the typed text) and hands both to setQrCode, then shows any fault on the status line. load()
 * fills the panel from an image with signals blocked and loading_ set, so none of those handlers
 * write back while it runs. documentChanged keeps the size field and the vCard status in step with
 * edits made elsewhere. templateOpening and documentReplaced work as a pair: once a template has
 * opened, they warn about image elements on either side whose stored hint passes isQrHint.
 */
#include "designer/editing/CodePanelController.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/qrcode/QrElement.h"
#include "designer/qrcode/VCard.h"
#include "designer/ui/CodePanel.h"
#include "designer/ui/TForm1.h"
#include "platform/core/UiTexts.h"
#include "platform/core/Units.h"
#include "platform/dialogs/Dialogs.h"
#include "templates/format/CardStreaming.h"

#include <QSignalBlocker>

#include <cmath>

namespace tessaly {

namespace {
// sideToMm and mmToSide treat units::S as card units per inch and convert through this constant.
constexpr double kMmPerInch = 25.4;
}

CodePanelController::CodePanelController(DesignerController &designer, CodePanel &panel)
    : designer_(designer), panel_(panel)
{
    using T = CodePanelController;
    // All three content radios share one handler, which re-applies whichever of them is now
    // checked.
    for (QRadioButton *r : {panel_.sRadioQrVcard, panel_.sRadioQrUrl, panel_.sRadioQrText})
        connect(r, &QAbstractButton::clicked, this, &T::contentClicked);
    connect(panel_.sEditQrText, &QLineEdit::textEdited, this, &T::sEditQrTextChanged);
    connect(panel_.sComboQrLevel, &QComboBox::activated, this, &T::sComboQrLevelChange);
    connect(panel_.HexaColorPickerQr, &HexaColorPicker::colorPicked, this, &T::HexaColorPickerQrChange);
    connect(panel_.sSpinQrSize, &QSpinBox::valueChanged, this, &T::sSpinQrSizeChange);
    // Exactly one of the two swatches is the colour picker's target; HexaColorPickerQrChange reads
    // which one it is.
    connect(panel_.ShapeQrDark, &ColorSwatch::pressed, this, [this] {
        DesignerController::setTarget(panel_.ShapeQrDark, true);
        DesignerController::setTarget(panel_.ShapeQrLight, false);
    });
    connect(panel_.ShapeQrLight, &ColorSwatch::pressed, this, [this] {
        DesignerController::setTarget(panel_.ShapeQrDark, false);
        DesignerController::setTarget(panel_.ShapeQrLight, true);
    });
    connect(panel_.sBitBtnQrTop, &QAbstractButton::clicked, &designer_, &DesignerController::bringCurrentToFront);
    connect(panel_.sBitBtnQrBottom, &QAbstractButton::clicked, &designer_, &DesignerController::sendCurrentToBack);
    // current() is null unless the selected element is an image carrying a code, so this button
    // never deletes anything else.
    connect(panel_.sButtonQrDelete, &QAbstractButton::clicked, this, [this] {
        if (current())
            designer_.deleteCurrent();
    });
    connect(&designer_.document(), &CardDocument::changed, this, &T::documentChanged);
    connect(&designer_.document(), &CardDocument::replaced, this, &T::documentReplaced);
    // The spin's minimum is the smallest code side in whole millimetres; mmToSide clamps any
    // rounding below it back up.
    panel_.sSpinQrSize->setMinimum(sideToMm(minQrSidePixels()));
}

int CodePanelController::sideToMm(int pixels)
{
    // With 300 units per inch, for example, a 118-unit side gives lround(118 × 25.4 / 300) =
    // lround(9.99) = 10 mm.
    return int(std::lround(pixels * kMmPerInch / units::S));
}

int CodePanelController::mmToSide(int mm)
{
    // Never below the smallest side, which a whole millimetre may round under.
    return std::max(minQrSidePixels(), int(std::lround(mm * units::S / kMmPerInch)));
}

TKImage *CodePanelController::current() const
{
    // Plain pictures are images too; only those with a code count, which makes every handler below
    // do nothing on them.
    TKImage *image = designer_.current<TKImage>(ElementKind::Image);
    return image && image->code ? image : nullptr;
}

QrSettings CodePanelController::panelSettings() const
{
    QrSettings s;
    // A checked URL radio wins over Text; with neither checked, the content falls back to a vCard.
    s.content = panel_.sRadioQrUrl->isChecked()    ? QrContent::Url
              : panel_.sRadioQrText->isChecked()   ? QrContent::Text
                                                   : QrContent::VCard;
    // A vCard keeps no text of its own, because its payload is rebuilt from contactFields each
    // time.
    s.text = s.content == QrContent::VCard ? QString() : panel_.sEditQrText->text();
    qrLevelFromName(panel_.sComboQrLevel->currentText(), &s.level);
    s.dark = designer_.swatchColor(panel_.ShapeQrDark);
    s.light = designer_.swatchColor(panel_.ShapeQrLight);
    return s;
}

QByteArray CodePanelController::payloadFor(const QrSettings &settings) const
{
    // URL and text payloads come from the settings alone; a vCard gets an empty payload when no
    // contactFields binding is set.
    if (settings.content != QrContent::VCard)
        return fixedPayload(settings);
    return contactFields ? vCardPayload(contactFields()) : QByteArray();
}

void CodePanelController::insertAt(QPoint at)
{
    Card &card = designer_.card();
    QrSettings settings;
    // Default settings are tried first; an empty payload (no contact to encode) switches the new
    // code to a URL for the user to type.
    QByteArray payload = payloadFor(settings);
    if (payload.isEmpty())
        settings.content = QrContent::Url;
    // The default side is capped by the card's width and height, so the code fits even on a small
    // card.
    const int side = std::min({defaultQrSidePixels(), card.width(), card.height()});
    TKImage *image = insertQrCode(card, at, side, settings, payload);
    // Insert mode ends, and the new code is selected with its handles, as a click would select it.
    designer_.setMode(DesignerMode::None);
    designer_.sort1().setActive(true);
    designer_.select(image);
    designer_.sort1().showHandles();
    if (settings.content == QrContent::Url)
        panel_.sEditQrText->setFocus();
}

void CodePanelController::load(TKImage &image)
{
    // The blockers silence the size spin and the level combo; loading_ makes apply() and
    // sSpinQrSizeChange return early for anything else that fires.
    const QSignalBlocker b1(panel_.sSpinQrSize), b2(panel_.sComboQrLevel);
    loading_ = true;
    const QrSettings &s = image.code->settings;
    panel_.sRadioQrVcard->setChecked(s.content == QrContent::VCard);
    panel_.sRadioQrUrl->setChecked(s.content == QrContent::Url);
    panel_.sRadioQrText->setChecked(s.content == QrContent::Text);
    panel_.sEditQrText->setText(s.text);
    panel_.sEditQrText->setEnabled(s.content != QrContent::VCard);
    panel_.sComboQrLevel->setCurrentText(qrLevelName(s.level));
    designer_.setSwatch(panel_.ShapeQrDark, s.dark);
    designer_.setSwatch(panel_.ShapeQrLight, s.light);
    DesignerController::setTarget(panel_.ShapeQrDark, true);
    DesignerController::setTarget(panel_.ShapeQrLight, false);
    panel_.HexaColorPickerQr->setSelectedColor(toQColor(s.dark));
    const Card &card = designer_.card();
    // The maximum is the card's shorter side in millimetres, never below the minimum, so the
    // spin's range cannot become empty on a tiny card.
    panel_.sSpinQrSize->setMaximum(std::max(panel_.sSpinQrSize->minimum(), sideToMm(std::min(card.width(), card.height()))));
    panel_.sSpinQrSize->setValue(sideToMm(std::min(image.width, image.height)));
    loading_ = false;
    designer_.showPanel(&panel_);
    // What the panel asks for against what the code holds: a vCard that could not follow the
    // contact, or a text that did not fit.
    QrModules modules;
    const QByteArray payload = payloadFor(s);
    // A stored payload that matches with modules present is reported as fine; otherwise the
    // payload is encoded into a scratch module set, at the largest version the side allows, only
    // to learn its fault.
    showStatus(payload == image.code->payload && !image.code->modules.isNull()
                   ? QrFault::None
                   : encodeQr(payload, s.level, maxQrVersionForSide(std::min(image.width, image.height)), &modules),
               s.level, s.content);
}

void CodePanelController::apply()
{
    // A load in progress would otherwise write half-loaded panel values back into the code.
    TKImage *image = current();
    if (!image || loading_)
        return;
    const QrSettings settings = panelSettings();
    panel_.sEditQrText->setEnabled(settings.content != QrContent::VCard);
    // setQrCode reports why the new settings could not be encoded; after a vCard failure, only
    // TooLong keeps the vCard payload on the blank code, while an Empty one stores none.
    const QrFault fault = setQrCode(*image, settings, payloadFor(settings));
    // A vCard that no longer fits (the code made smaller, a higher level) leaves it blank, as a
    // contact's does; a typed text keeps its last good code while it is being typed.
    if (fault != QrFault::None && settings.content == QrContent::VCard)
        blankQrCode(*image, settings, fault == QrFault::TooLong ? payloadFor(settings) : QByteArray());
    showStatus(fault, settings.level, settings.content);
    // The change is reported even when a fault kept the old symbol, since the settings themselves
    // were stored.
    designer_.changed();
}

void CodePanelController::showStatus(QrFault fault, QrLevel level, QrContent content)
{
    switch (fault) {
    case QrFault::None: panel_.sLabelQrStatus->clear(); break;
    case QrFault::Empty: panel_.sLabelQrStatus->setText(uiText(UiText::QrCodeEmpty)); break;
    case QrFault::TooLong:
        // A contact's vCard that does not fit leaves the code blank; a typed text keeps the last good one.
        panel_.sLabelQrStatus->setText(
            uiText(content == QrContent::VCard ? UiText::QrVCardTooLong : UiText::QrCodeTooLong).arg(qrLevelName(level)));
        break;
    }
}

void CodePanelController::contentClicked()
{
    apply();
    // Picking URL or text moves the focus to the field to type in; the vCard radio leaves it where
    // it is.
    if (!panel_.sRadioQrVcard->isChecked())
        panel_.sEditQrText->setFocus();
}

// Text edits and level picks re-encode at once through apply().
void CodePanelController::sEditQrTextChanged() { apply(); }
void CodePanelController::sComboQrLevelChange(int) { apply(); }

void CodePanelController::HexaColorPickerQrChange(const QColor &color)
{
    // The colour goes to the dark swatch unless the light one is the picker's target.
    ColorSwatch *target = DesignerController::isTarget(panel_.ShapeQrLight) ? panel_.ShapeQrLight : panel_.ShapeQrDark;
    designer_.setSwatch(target, fromQColor(color));
    apply();
}

void CodePanelController::sSpinQrSizeChange(int mm)
{
    TKImage *image = current();
    if (!image || loading_)
        return;
    // The code is kept square: both sides take the converted millimetres, then fitPictureInCanvas
    // may still shift or shrink it.
    const int side = mmToSide(mm);
    image->width = image->height = side;
    designer_.card().fitPictureInCanvas(*image);
    // The reference size is taken after fitting, so it matches what the card actually holds.
    designer_.referenceSize = QSize(image->width, image->height);
    SelectionTool &tool = designer_.sort1();
    // The selection tool is switched off and on again only when it is active, so it restarts with
    // the new size.
    if (tool.isActive()) {
        tool.setActive(false);
        tool.setActive(true);
    }
    // A new side changes the largest version that fits, so the code is re-encoded.
    apply();
}

void CodePanelController::documentChanged()
{
    TKImage *image = current();
    if (!image || loading_ || !panel_.isVisible())
        return;
    // The handles or the size fields resized it, or a contact was chosen.
    const QSignalBlocker block(panel_.sSpinQrSize);
    panel_.sSpinQrSize->setValue(sideToMm(std::min(image->width, image->height)));
    // Only a vCard follows outside changes: a newly chosen contact can change its payload, so its
    // fit is checked again without rewriting the code.
    if (image->code->settings.content == QrContent::VCard) {
        QrModules modules;
        const QByteArray payload = payloadFor(image->code->settings);
        showStatus(payload == image->code->payload
                       ? QrFault::None
                       : encodeQr(payload, image->code->settings.level,
                                  maxQrVersionForSide(std::min(image->width, image->height)), &modules),
                   image->code->settings.level, QrContent::VCard);
    }
}

void CodePanelController::templateOpening() { opening_ = true; }

void CodePanelController::documentReplaced()
{
    // std::exchange reads and clears the flag at once, so only the first replacement after
    // templateOpening is checked.
    if (!std::exchange(opening_, false))
        return;
    // Both sides: a code on the back is read with the template as much as one on the front.
    QStringList damaged;
    const CardDocument &document = designer_.document();
    for (const Card *card : {&document.front(), &document.back()}) {
        // Back-side names carry a suffix naming the side, so a name used on both sides is told
        // apart.
        const QString side = card == &document.back() ? QStringLiteral(" (%1)").arg(uiText(UiText::ShopSideBack)) : QString();
        for (int i = 0; i < card->count(); ++i) {
            const Element *e = card->elementAt(i);
            if (e->kind() == ElementKind::Image && isQrHint(storedHint(*e)))
                damaged << e->name + side;
        }
    }
    // All damaged codes are listed, comma separated, in a single warning.
    if (!damaged.isEmpty())
        Dialogs::instance().warning(&designer_.form(), uiText(UiText::QrCodeDamaged).arg(damaged.join(QStringLiteral(", "))));
}
}  // namespace tessaly
