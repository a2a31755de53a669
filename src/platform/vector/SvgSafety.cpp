#include "platform/vector/SvgSafety.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace tessaly {

QByteArray unpackSvg(const QByteArray &bytes, qsizetype maxBytes, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (bytes.size() < 2 || uchar(bytes[0]) != 0x1f || uchar(bytes[1]) != 0x8b) {
        if (bytes.size() > maxBytes) {
            if (tooLarge)
                *tooLarge = true;
            return QByteArray();
        }
        return bytes;
    }
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    QByteArray out;
    char chunk[1 << 15];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
        if (out.size() > maxBytes) {
            inflateEnd(&zs);
            if (tooLarge)
                *tooLarge = true;
            return QByteArray();
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            break;  // the data ends before the stream does
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

bool looksLikeSvg(const QByteArray &text)
{
    QXmlStreamReader xml(text.left(256 * 1024));
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: return xml.name() == QLatin1String("svg");
        case QXmlStreamReader::Invalid: return false;
        default: break;
        }
    }
    return false;
}

namespace {

bool localOrInline(QStringView link)
{
    const QStringView v = link.trimmed();
    return v.isEmpty() || v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// url(...) references that leave the document, in attribute values and style sheets.
const QRegularExpression &outsideUrl()
{
    static const QRegularExpression re(QStringLiteral(R"(url\(\s*['"]?\s*(?![#'"\s)])(?!data:)[^)]*\))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString safeStyle(QString css)
{
    static const QRegularExpression import(QStringLiteral(R"(@import[^;]*;?)"), QRegularExpression::CaseInsensitiveOption);
    css.replace(import, QString());
    css.replace(outsideUrl(), QStringLiteral("none"));
    return css;
}

bool dropped(QStringView localName)
{
    return localName == QLatin1String("script") || localName == QLatin1String("foreignObject")
        || localName == QLatin1String("handler") || localName == QLatin1String("font-face-uri")
        || localName == QLatin1String("animation") || localName == QLatin1String("audio")
        || localName == QLatin1String("video") || localName == QLatin1String("iframe");
}
}  // namespace

QByteArray safeSvg(const QByteArray &svg)
{
    QXmlStreamReader in(svg);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    int skipDepth = 0;  // inside an element that is left out
    int depth = 0;
    bool rootSeen = false;
    QStringList styleStack;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType t = in.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (!rootSeen && in.name() != QLatin1String("svg"))
                return QByteArray();
            rootSeen = true;
            if (skipDepth || dropped(in.name())) {
                ++skipDepth;
                continue;
            }
            ++depth;
            w.writeStartElement(in.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &ns : in.namespaceDeclarations()) {
                if (ns.prefix().isEmpty())
                    w.writeDefaultNamespace(ns.namespaceUri().toString());
                else
                    w.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
            }
            for (const QXmlStreamAttribute &a : in.attributes()) {
                const QStringView name = a.name();
                if (name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                    continue;
                if ((name == QLatin1String("href") || name == QLatin1String("src")) && !localOrInline(a.value()))
                    continue;
                QString value = a.value().toString();
                if (name == QLatin1String("style") || value.contains(QLatin1String("url("), Qt::CaseInsensitive))
                    value = safeStyle(value);
                w.writeAttribute(a.qualifiedName().toString(), value);
            }
            styleStack.append(in.name().toString());
        } else if (t == QXmlStreamReader::EndElement) {
            if (skipDepth) {
                --skipDepth;
                continue;
            }
            --depth;
            styleStack.removeLast();
            w.writeEndElement();
        } else if (t == QXmlStreamReader::Characters) {
            if (skipDepth || !depth)
                continue;
            if (!styleStack.isEmpty() && styleStack.last() == QLatin1String("style"))
                w.writeCharacters(safeStyle(in.text().toString()));
            else
                w.writeCharacters(in.text().toString());
        }
        // Processing instructions, the document type, comments and entity references that
        // the reader could not resolve (external ones) are not carried over.
    }
    if (in.hasError() || !rootSeen)
        return QByteArray();
    w.writeEndDocument();
    return out;
}
}  // namespace tessaly
