/*
 * Builds the alignment toolbar: eight painted alignment and distribution buttons, a snapping
 * toggle, and a zoom combo box whose items carry their zoom factor as data, with 0 meaning fit.
 * showZoom mirrors the view's zoom into the box without emitting signals, adding a temporary item
 * for a zoom that matches no step. The fit item's text is refreshed when the language changes.
 */
#include "designer/ui/AlignBar.h"

#include "designer/ui/UiBuild.h"
#include "platform/core/UiTexts.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace tessaly {
using namespace ui;
namespace {
// Bars lined up against a line (k 0..5: left, centre, right, top, middle, bottom), or three
// bars spread evenly (k 6, 7: across, down).
QPixmap alignGlyph(int k)
{
    // For k 0..2 two bars lie against a vertical line at x 2, 8 or 13; k 3..5 are the same turned.
    // For k = 2 each bar ends at 13: the 11-long bar spans 3..13 and the 7-long one 7..13, with
    // the line at x 13.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor line(200, 40, 40), bar(40, 90, 170);
    const bool vertical = k >= 3 && k <= 5;
    if (k < 6) {
        const int at = k % 3;  // 0 start, 1 centre, 2 end
        const int pos = at == 0 ? 2 : at == 1 ? 8 : 13;
        const int lengths[2] = {11, 7};
        for (int i = 0; i < 2; ++i) {
            const int len = lengths[i];
            const int start = at == 0 ? 2 : at == 1 ? 8 - len / 2 : 14 - len;
            const QRect r = vertical ? QRect(3 + i * 6, start, 4, len) : QRect(start, 3 + i * 6, len, 4);
            p.fillRect(r, bar);
        }
        p.setPen(QPen(line, 1));
        if (vertical)
            p.drawLine(0, pos, 15, pos);
        else
            p.drawLine(pos, 0, pos, 15);
    } else {
        // Three 4-pixel bars 5 apart, with a line along the bottom for across and along the right
        // for down.
        for (int i = 0; i < 3; ++i)
            p.fillRect(k == 6 ? QRect(1 + i * 5, 3, 4, 10) : QRect(3, 1 + i * 5, 10, 4), bar);
        p.setPen(QPen(line, 1));
        if (k == 6) {
            p.drawLine(0, 15, 15, 15);
        } else {
            p.drawLine(15, 0, 15, 15);
        }
    }
    return pm;
}
// A horseshoe magnet.
QPixmap magnetGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 40), 3.5, Qt::SolidLine, Qt::FlatCap));
    // The lower half of a circle draws the bend, the straight arms rise from its ends, and the
    // grey stubs on top are the poles.
    p.drawArc(QRectF(3, 2, 10, 10), 180 * 16, 180 * 16);
    p.drawLine(QPointF(3, 7), QPointF(3, 2));
    p.drawLine(QPointF(13, 7), QPointF(13, 2));
    p.setPen(QPen(QColor(170, 170, 170), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3, 2), QPointF(3, 0));
    p.drawLine(QPointF(13, 2), QPointF(13, 0));
    return pm;
}
}  // namespace

AlignBar::AlignBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sAlignBar"));
    resize(kWidth, kHeight);
    struct ButtonEntry {
        const char *name;
        const char *hint;
        BitBtn **button;
    } buttons[] = {
        {"sBtnAlignLeft", "Wyrównaj do lewej (do karty, gdy zaznaczony jest jeden element)", &sBtnAlignLeft},
        {"sBtnAlignCenter", "Wyrównaj środki w poziomie", &sBtnAlignCenter},
        {"sBtnAlignRight", "Wyrównaj do prawej", &sBtnAlignRight},
        {"sBtnAlignTop", "Wyrównaj do góry", &sBtnAlignTop},
        {"sBtnAlignMiddle", "Wyrównaj środki w pionie", &sBtnAlignMiddle},
        {"sBtnAlignBottom", "Wyrównaj do dołu", &sBtnAlignBottom},
        {"sBtnDistributeH", "Rozmieść równo w poziomie", &sBtnDistributeH},
        {"sBtnDistributeV", "Rozmieść równo w pionie", &sBtnDistributeV},
    };
    int x = 0;
    // Buttons are 21 wide and butt together, with a 6-pixel gap after the sixth to set the two
    // distribute buttons apart.
    for (int k = 0; k < 8; ++k) {
        BitBtn *b = make<BitBtn>(this, buttons[k].name, x, 0, 21, kHeight);
        b->setGlyphPixmap(alignGlyph(k));
        b->setToolTip(QString::fromUtf8(buttons[k].hint));
        *buttons[k].button = b;
        x += 21 + (k == 5 ? 6 : 0);
    }
    // Another 6-pixel gap before the snap toggle, and 6 more before the zoom box, which takes the
    // rest of kWidth.
    x += 6;
    sBtnSnap = make<BitBtn>(this, "sBtnSnap", x, 0, 21, kHeight);
    sBtnSnap->setGlyphPixmap(magnetGlyph());
    sBtnSnap->setToggle(true);
    sBtnSnap->setToolTip(QStringLiteral("Przyciąganie do krawędzi, środka i innych elementów (Alt: bez przyciągania)"));
    x += 21;
    sZoom = make<QComboBox>(this, "sZoom", x + 6, 0, kWidth - x - 6, kHeight);
    sZoom->setToolTip(QStringLiteral("Powiększenie karty (Ctrl + kółko, Ctrl + plus / minus, Ctrl + 0)"));
    // Item data is the factor, percent / 100; the fit item after the steps carries 0.
    for (int z : kZoomSteps)
        sZoom->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    sZoom->addItem(uiText(UiText::ZoomFit), 0.0);
    // Index 1 is the second zoom step.
    sZoom->setCurrentIndex(1);
}

void AlignBar::showZoom(double zoom, bool fit)
{
    // Blocked so that selecting an item here does not send the combo box's change signals back as
    // if the user had chosen it.
    const QSignalBlocker block(sZoom);
    const int fitIndex = int(kZoomSteps.size());
    // An extra entry after "Dopasuj" shows a zoom that is none of the steps.
    while (sZoom->count() > fitIndex + 1)
        sZoom->removeItem(sZoom->count() - 1);
    if (fit) {
        sZoom->setCurrentIndex(fitIndex);
        return;
    }
    // Rounded to whole percent to match a step: 0.833 shows as a new "83 %" item unless 83 is a
    // step, and that item keeps the unrounded zoom as data.
    const int percent = int(std::lround(zoom * 100));
    for (int i = 0; i < fitIndex; ++i)
        if (kZoomSteps[size_t(i)] == percent) {
            sZoom->setCurrentIndex(i);
            return;
        }
    sZoom->addItem(QStringLiteral("%1 %").arg(percent), zoom);
    sZoom->setCurrentIndex(sZoom->count() - 1);
}

void AlignBar::refreshFitText()
{
    // The fit item sits right after the steps, at index kZoomSteps.size().
    sZoom->setItemText(int(kZoomSteps.size()), uiText(UiText::ZoomFit));
}

void AlignBar::changeEvent(QEvent *event)
{
    // Only the fit item's text depends on the language; the step items are numbers.
    if (event->type() == QEvent::LanguageChange)
        refreshFitText();
    QWidget::changeEvent(event);
}
}  // namespace tessaly
