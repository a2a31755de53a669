/*
 * Builds the settings panel and serves the texts of its hidden language labels. The constructor
 * draws the emblem and lays out the help, language, skin, save, margin and link widgets. It then
 * creates hidden labels: Label1..Label43, the Qt locale label and one label per UiText message,
 * and keeps the first 57 in languageLabels in number order. languageString reads them by number,
 * messageString finds a message label by its key, and changeEvent re-fits the two choice boxes
 * when the language changes.
 */
#include "designer/ui/SettingsPanel.h"

#include "designer/ui/UiBuild.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UiTexts.h"
#include "platform/widgets/Glyphs.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaly {
using namespace ui;

namespace {
// Two stacked business cards with the program's name and version.
QPixmap emblem(QSize size)
{
    // Drawing at twice the pixel density keeps edges sharp: a 177 by 110 emblem becomes a 354 by
    // 220 pixmap, painted in 177 by 110 logical units.
    const qreal dpr = 2.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF back(30, 14, 110, 62), front(44, 30, 110, 62);
    p.setPen(QPen(QColor(90, 96, 110), 1));
    p.setBrush(QColor(200, 214, 232));
    // The back card is rotated -8 degrees around its own centre; save and restore keep that
    // rotation away from the front card and the text.
    p.save();
    p.translate(back.center());
    p.rotate(-8);
    p.drawRoundedRect(QRectF(-back.width() / 2, -back.height() / 2, back.width(), back.height()), 3, 3);
    p.restore();
    QLinearGradient g(front.topLeft(), front.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(232, 238, 246));
    p.setBrush(g);
    p.drawRoundedRect(front, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(33, 110, 190));
    p.drawRect(QRectF(front.left(), front.top() + 8, 6, 22));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 40, 60));
    p.drawText(QRectF(front.left() + 12, front.top() + 6, 96, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessaly"));
    f.setPixelSize(9);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(90, 96, 110));
    p.drawText(QRectF(front.left() + 12, front.top() + 28, 96, 12), Qt::AlignLeft | Qt::AlignVCenter,
               uiText(UiText::EmblemVersion).arg(QLatin1String(kAppVersion)));
    p.setPen(QPen(QColor(170, 178, 190), 1.2));
    // Three placeholder lines, 5 pixels apart, each 12 pixels shorter than the one before: 58, 46
    // and 34 pixels long.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(front.left() + 12, front.top() + 46 + i * 5), QPointF(front.left() + 70 - i * 12, front.top() + 46 + i * 5));
    return pm;
}
}  // namespace

void SettingsPanel::changeEvent(QEvent *event)
{
    // The base class handles every event first; only a language change re-fits the boxes.
    Panel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        fitChoiceBoxes();
}

void SettingsPanel::fitChoiceBoxes()
{
    constexpr int kLeft = 56, kRight = 169, kGap = 4;
    int left = kLeft;
    for (QLabel *l : {sLabel27, sLabel28})
        left = std::max(left, l->x() + l->fontMetrics().horizontalAdvance(l->text()) + kGap);
    for (QComboBox *box : {slng, swgl})
        box->setGeometry(left, box->y(), kRight - left, box->height());
}

SettingsPanel::SettingsPanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel7"));
    setGeometry(576, 64, 185, 481);

    Image1 = make<QLabel>(this, "Image1", 4, 24, 177, 110);
    refreshEmblem();

    sLabel25 = label(this, "sLabel25", 6, 145, QStringLiteral("Pomoc :"));
    sButton9 = button(this, "sButton9", 16, 164, 153, 38, QStringLiteral("Wstawianie i edycja tekstu"));
    sButton10 = button(this, "sButton10", 16, 203, 153, 38, QStringLiteral("Wstawianie i edycja figury"));
    sButton12 = button(this, "sButton12", 16, 242, 153, 38, QStringLiteral("Wstawianie i edycja obrazu"));
    sButton13 = button(this, "sButton13", 16, 281, 153, 38, QStringLiteral("Ogólne informacje"));
    for (QPushButton *b : {sButton9, sButton10, sButton12, sButton13})
        static_cast<BitBtn *>(b)->setGlyph(Glyph::Help);

    sLabel26 = label(this, "sLabel26", 8, 328, QStringLiteral("Ustawienia :"));
    sLabel27 = label(this, "sLabel27", 8, 352, QStringLiteral("Język :"));
    slng = make<QComboBox>(this, "slng", 56, 344, 113, 21);
    slng->setEditable(true);
    slng->setInsertPolicy(QComboBox::NoInsert);
    // The names the box holds in its design, until the language directory is read.
    slng->addItems({QStringLiteral("Polski"), QStringLiteral("English"), QStringLiteral("Deutch"),
                    QStringLiteral("Francaise"), QStringLiteral("Cesky")});
    // The list keeps its five names while the editable text starts blank.
    slng->setEditText(QString());
    sLabel28 = label(this, "sLabel28", 8, 376, QStringLiteral("Wygląd :"));
    swgl = make<QComboBox>(this, "swgl", 56, 368, 113, 21);
    swgl->setEditable(true);
    swgl->setInsertPolicy(QComboBox::NoInsert);
    sButton11 = button(this, "sButton11", 16, 392, 155, 34, QStringLiteral("Zapisz ustawienia"));
    static_cast<BitBtn *>(sButton11)->setGlyph(Glyph::Save);

    scMargines = checkBox(this, "scMargines", 16, 430, 160, 20, QStringLiteral("Margines bezpieczeństwa"),
                          QStringLiteral("Linia 3 mm od krawędzi karty, do której przyciągają elementy"));

    sWebLabel1 = make<WebLabel>(this, "sWebLabel1", 24, 456, 136, 13);
    sWebLabel1->setAlignment(Qt::AlignCenter);

    for (int n = 1; n <= kLanguageStrings; ++n) {
        const QString name = QStringLiteral("Label%1").arg(n);
        auto *l = new QLabel(n >= 42 ? QStringLiteral("Label41") : name, this);
        l->setObjectName(name);
        l->move(8, 8);
        l->setVisible(false);
        languageLabels.append(l);
    }
    // Strings the program added: built-in Polish, like every other interface text. Label44
    // names the locale of Qt's own translation; the messages follow, first as Label45..Label57,
    // then under their own names.
    auto hidden = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->move(8, 8);
        l->setVisible(false);
        return l;
    };
    // Label44's text is the locale code, "pl" for the built-in Polish.
    languageLabels.append(hidden(QStringLiteral("Label%1").arg(kQtLocaleString), QStringLiteral("pl")));
    for (int i = 0; i < int(UiText::Count); ++i) {
        QLabel *l = hidden(uiTextKey(UiText(i)), uiTextLanguageDefault(UiText(i)));
        // Only the first 57 - 44 = 13 messages join the numbered list, as Label45..Label57, so the
        // list ends with 43 + 1 + 13 = 57 entries; the remaining messages are reachable only by
        // name.
        if (i < kAllLanguageStrings - kQtLocaleString)
            languageLabels.append(l);
    }
}

// The emblem is drawn at Image1's size, so the pixmap fills the label.
void SettingsPanel::refreshEmblem() { Image1->setPixmap(emblem(QSize(177, 110))); }

QString SettingsPanel::languageString(int n) const
{
    // Numbers start at 1, so n is checked against 1 and the list size and then shifted down by
    // one; 0 or 58 give an empty string.
    if (n < 1 || n > languageLabels.size())
        return QString();
    return languageLabels.at(n - 1)->text();
}

QString SettingsPanel::messageString(UiText which) const
{
    // Searches only direct children, by the message's key, which every message label carries
    // whether or not it is in the numbered list; if no label has that name, the result is an empty
    // string.
    const QLabel *l = findChild<QLabel *>(uiTextKey(which), Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}
}  // namespace tessaly
