/*
 * Saves a code element's settings and payload as a text hint and reads them back, builds the
 * payload from the settings, and puts encoded or blank codes on image elements. qrHint writes a
 * head line, then "key=value" lines, with "data=" last so the payload may span lines. readQrHint
 * parses those lines and encodes the payload again. setQrCode and blankQrCode give the image a new
 * shared QrCode, plus a metafile picture when asked, and leave an equal code in place.
 * insertQrCode creates a square element and uses both of them.
 */
#include "designer/qrcode/QrElement.h"

#include "platform/core/Units.h"

#include <QStringList>
#include <QUrl>

namespace tessaly {

namespace {
// First line of every hint; isQrHint tests for it.
const QString kHintHead = QStringLiteral("QR-Code/1");
// Always the last line: everything after it is the payload, line breaks included.
const QString kDataKey = QStringLiteral("data=");

const char *contentName(QrContent c)
{
    switch (c) {
    case QrContent::VCard: return "vCard";
    case QrContent::Url: return "URL";
    case QrContent::Text: return "Text";
    }
    // Reached only for a value outside the enum; it is then written as "Text".
    return "Text";
}

bool contentFromName(const QString &name, QrContent *out)
{
    for (QrContent c : {QrContent::VCard, QrContent::Url, QrContent::Text})
        if (name == QLatin1String(contentName(c))) {
            *out = c;
            return true;
        }
    return false;
}

// Takes any decimal from INT32_MIN to UINT32_MAX, so a colour saved signed or unsigned reads back;
// a negative value keeps its 32-bit pattern through the cast, e.g. -1 becomes 0xFFFFFFFF.
bool colorFromText(const QString &text, TColor *out)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return false;
    *out = TColor(std::uint32_t(v));
    return true;
}

QColor drawn(TColor c) { return toQColor(c); }
}  // namespace

QString qrHint(const QrCode &code)
{
    const QrSettings &s = code.settings;
    QStringList lines{kHintHead,
                      QStringLiteral("content=") + QLatin1String(contentName(s.content)),
                      QStringLiteral("level=") + qrLevelName(s.level),
                      QStringLiteral("dark=%1").arg(s.dark),
                      QStringLiteral("light=%1").arg(s.light)};
    // A web address is encoded in its ASCII form; the address as typed (one line) comes back
    // to the panel.
    if (s.content == QrContent::Url)
        lines << QStringLiteral("text=") + QString(s.text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Written last because the payload may hold line breaks, which the reader keeps whole.
    lines << kDataKey + QString::fromUtf8(code.payload);
    return lines.join(QLatin1Char('\n'));
}

QrHintRead readQrHint(const QString &hint, QrCode *out)
{
    if (!isQrHint(hint))
        return QrHintRead::NotACode;
    // The first "\ndata=" is the data line, since no line before it can hold a line break: the
    // text value had them removed.
    const qsizetype dataAt = hint.indexOf(QLatin1Char('\n') + kDataKey);
    if (dataAt < 0)
        return QrHintRead::Damaged;
    const QStringList lines = hint.left(dataAt).split(QLatin1Char('\n'));
    QrCode code;
    bool content = false, level = false, dark = false, light = false;
    // Starts at 1 to skip the head line. An unknown key leaves ok false, so the whole hint counts
    // as damaged.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return QrHintRead::Damaged;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        bool ok = false;
        if (key == QLatin1String("content"))
            ok = content = contentFromName(value, &code.settings.content);
        else if (key == QLatin1String("level"))
            ok = level = qrLevelFromName(value, &code.settings.level);
        else if (key == QLatin1String("dark"))
            ok = dark = colorFromText(value, &code.settings.dark);
        else if (key == QLatin1String("light"))
            ok = light = colorFromText(value, &code.settings.light);
        else if (key == QLatin1String("text"))
            ok = true, code.settings.text = value;
        if (!ok)
            return QrHintRead::Damaged;
    }
    // "text" is optional; the other four keys must all be present.
    if (!content || !level || !dark || !light)
        return QrHintRead::Damaged;
    const QString data = hint.mid(dataAt + 1 + kDataKey.size());
    code.payload = data.toUtf8();
    // Text shows its payload back in the panel; an address saved without its typed form shows the
    // encoded address instead. A vCard keeps no text, since it is built from the contact.
    if (code.settings.content == QrContent::Text || (code.settings.content == QrContent::Url && code.settings.text.isEmpty()))
        code.settings.text = data;
    if (code.settings.content == QrContent::VCard)
        code.settings.text.clear();
    // No data yet (a vCard before a contact is shown, an address not typed): a blank code the
    // panel and a merge fill in. Otherwise read back at any size: what was saved was a good code.
    if (!code.payload.isEmpty() &&
        encodeQr(code.payload, code.settings.level, kQrMaxVersion, &code.modules) != QrFault::None)
        return QrHintRead::Damaged;
    *out = std::move(code);
    return QrHintRead::Code;
}

QByteArray fixedPayload(const QrSettings &settings)
{
    // Only whitespace gives an empty payload, which callers treat as nothing to encode.
    const QString text = settings.text.trimmed();
    if (text.isEmpty())
        return QByteArray();
    if (settings.content == QrContent::Url) {
        // A web address as browsers take it: a scheme when none was typed, the host and path
        // in their ASCII form, which every scanner opens.
        QUrl url = QUrl::fromUserInput(text);
        if (!text.contains(QLatin1String("://")) && url.scheme() == QLatin1String("http"))
            url.setScheme(QStringLiteral("https"));
        // An address QUrl cannot make valid falls through to the trimmed text as typed.
        if (url.isValid())
            return url.toEncoded();
    }
    // Text keeps its untrimmed form, so leading and trailing spaces and line breaks are encoded;
    // any other content uses the trimmed text.
    return settings.content == QrContent::Text ? settings.text.toUtf8() : text.toUtf8();
}

QrFault setQrCode(TKImage &image, const QrSettings &settings, const QByteArray &payload, bool picture,
                  QrPrefetch *prefetch)
{
    // The shorter side decides the largest version, so modules stay printable on a non-square
    // element.
    const int side = std::min(image.width, image.height);
    auto code = std::make_shared<QrCode>();
    code->settings = settings;
    code->payload = payload;
    const int maxVersion = maxQrVersionForSide(side);
    const QrFault fault = prefetch ? prefetch->take(payload, settings.level, maxVersion, &code->modules)
                                   : encodeQr(payload, settings.level, maxVersion, &code->modules);
    // On a fault the image is left untouched, keeping whatever code it held.
    if (fault != QrFault::None)
        return fault;
    if (image.code && image.code->settings == settings && image.code->payload == payload)
        return QrFault::None;  // the same code: nothing to record again
    // The metafile is only drawn when the code actually changes.
    if (picture)
        image.picture = Picture::fromClassData(QStringLiteral("TMetafile"),
                                               qrMetafile(code->modules, side, drawn(settings.dark), drawn(settings.light)));
    image.code = std::move(code);
    return QrFault::None;
}

// Returns false when the image already holds an equal blank, so no change is recorded; otherwise
// it replaces the code and returns true.
bool blankQrCode(TKImage &image, const QrSettings &settings, const QByteArray &refused, bool picture)
{
    if (image.code && image.code->settings == settings && image.code->payload.isEmpty() &&
        image.code->modules.isNull() && image.code->refused == refused)
        return false;
    auto blank = std::make_shared<QrCode>();
    blank->settings = settings;
    blank->refused = refused;
    // With no modules the picture is only the light ground: e.g. side 96 gives 8 quiet-zone
    // modules, each 12 px, a 96-pixel square with no dark modules.
    if (picture)
        image.picture = Picture::fromClassData(QStringLiteral("TMetafile"),
                                               qrMetafile(QrModules(), std::min(image.width, image.height),
                                                          drawn(settings.dark), drawn(settings.light)));
    image.code = std::move(blank);
    return true;
}

int defaultQrSidePixels()
{
    return units::S;  // one inch: a vCard of a whole business card fits at level M
}

TKImage *insertQrCode(Card &card, QPoint at, int side, const QrSettings &settings, const QByteArray &payload,
                      QrFault *fault)
{
    // A square element, kept square by the proportional flag, given a free name on the card before
    // encoding.
    auto created = std::make_unique<TKImage>();
    created->name = card.nextFreeName(QStringLiteral("KImage"));
    applyInsertionValues(*created);
    created->proportional = true;
    created->setRect(QRect(at, QSize(side, side)));
    TKImage *image = card.add(std::move(created));
    const QrFault f = setQrCode(*image, settings, payload);
    // The fault is still reported below, and the element is returned either way.
    if (f != QrFault::None)
        blankQrCode(*image, settings);  // nothing encoded yet: for the panel or a merge to fill
    card.fitPictureInCanvas(*image);
    if (fault)
        *fault = f;
    return image;
}

bool isQrHint(const QString &hint)
{
    // The head alone or the head followed by a line break; a longer first line such as
    // "QR-Code/10" is not a hint.
    return hint == kHintHead || hint.startsWith(kHintHead + QLatin1Char('\n'));
}

}  // namespace tessaly
