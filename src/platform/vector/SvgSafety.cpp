/*
 * Turns an SVG drawing read from a file into a rewritten copy that holds only what drawing needs.
 * unpackSvg undoes gzip compression under a size limit, looksLikeSvg checks the first element, and
 * safeSvg streams the XML through allow-lists: elements outside keptElements are dropped with
 * their whole subtree, attributes outside keptAttributes are dropped, links survive only as
 * "#name" references, url() values only when local, and embedded pictures only after decoding and
 * re-encoding as PNG. Style attributes and style elements go through cleanDeclarations and
 * cleanStyleSheet under the same rules. A document type with declarations, an unknown entity, a
 * second root or a parse error empties the whole result.
 */
#include "platform/vector/SvgSafety.h"

#include "platform/metafile/PictureRaster.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace tessaly {

QByteArray unpackSvg(const QByteArray &bytes, qsizetype maxBytes, bool *tooLarge)
{
    // tooLarge is cleared first, so it is true only when the size limit refused the data; damaged
    // or truncated gzip data gives an empty result with tooLarge still false.
    if (tooLarge)
        *tooLarge = false;
    // Only data starting with the gzip signature is inflated; anything else is returned unchanged
    // when it fits within maxBytes.
    if (bytes.size() < 2 || uchar(bytes[0]) != 0x1f || uchar(bytes[1]) != 0x8b) {
        if (bytes.size() > maxBytes) {
            if (tooLarge)
                *tooLarge = true;
            return QByteArray();
        }
        return bytes;
    }
    z_stream zs{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer rather than a bare zlib stream.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    QByteArray out;
    // Output is produced 32 KiB at a time and the limit is checked after each chunk, so a small
    // compressed file cannot grow far past maxBytes in memory.
    char chunk[1 << 15];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    int rc = Z_OK;
    // The loop runs while inflate reports progress; a data or buffer error leaves it with rc not
    // Z_STREAM_END, which gives the empty result below.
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
        // Leaving here keeps rc at Z_OK, so a stream cut short yields an empty array rather than
        // the part decoded so far.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            break;  // the data ends before the stream does
    }
    inflateEnd(&zs);
    // Only a stream that reached its proper end gives output; a failed start also gives an empty
    // array, as returned above.
    return rc == Z_STREAM_END ? out : QByteArray();
}

bool looksLikeSvg(const QByteArray &text)
{
    // The whole text is read up to its first element (comments and white space before the
    // drawing can be long); what is not taken here is no picture at all, never a guess.
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // Only the local name is compared, so an svg element in any namespace passes here; safeSvg
        // checks the namespace itself.
        case QXmlStreamReader::StartElement: return xml.name() == QLatin1String("svg");
        // Malformed XML before the first element means no picture; so does a text with no element
        // at all, which reaches the end of the loop.
        case QXmlStreamReader::Invalid: return false;
        default: break;
        }
    }
    return false;
}

namespace {

// The SVG namespace is written as the default one, xlink carries every kept href, and the XML
// namespace is used only for xml:space.
const QLatin1String kSvgNs("http://www.w3.org/2000/svg");
const QLatin1String kXlinkNs("http://www.w3.org/1999/xlink");
const QLatin1String kXmlNs("http://www.w3.org/XML/1998/namespace");

// Elements that drawing needs; everything else is left out with all it holds.
const QSet<QString> &keptElements()
{
    // The set is built once, on the first call, by a lambda run to initialise the static.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *n :
             {"svg", "g", "defs", "symbol", "use", "switch", "path", "rect", "circle", "ellipse", "line", "polyline",
              "polygon", "text", "tspan", "textPath", "image", "style", "linearGradient", "radialGradient", "stop",
              "pattern", "clipPath", "mask", "marker", "solidColor", "filter", "feBlend", "feColorMatrix",
              "feComponentTransfer", "feFuncR", "feFuncG", "feFuncB", "feFuncA", "feComposite", "feConvolveMatrix",
              "feDiffuseLighting", "feDisplacementMap", "feDistantLight", "feDropShadow", "feFlood", "feGaussianBlur",
              "feImage", "feMerge", "feMergeNode", "feMorphology", "feOffset", "fePointLight", "feSpecularLighting",
              "feSpotLight", "feTile", "feTurbulence"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// Attributes (and style properties) that drawing needs. Links are handled on their own.
const QSet<QString> &keptAttributes()
{
    // The set is checked against attribute names as written and against lower-cased property names
    // in style declarations; "style" is in it but handled on its own in both places.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *n :
             {"id", "class", "style", "transform", "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "fx",
              "fy", "fr", "width", "height", "d", "points", "viewBox", "preserveAspectRatio", "version", "baseProfile",
              "fill", "fill-opacity", "fill-rule", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin",
              "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset", "stroke-opacity", "opacity", "color",
              "display", "visibility", "overflow", "clip", "clip-path", "clip-rule", "clipPathUnits", "mask",
              "maskUnits", "maskContentUnits", "mask-type", "filter", "filterUnits", "primitiveUnits", "font",
              "font-family", "font-size", "font-weight", "font-style", "font-variant", "font-stretch",
              "font-size-adjust", "text-anchor", "text-align", "letter-spacing", "word-spacing", "text-decoration",
              "dominant-baseline", "alignment-baseline", "baseline-shift", "writing-mode", "direction",
              "unicode-bidi", "dx", "dy", "rotate", "textLength", "lengthAdjust", "startOffset", "method", "spacing",
              "side", "offset", "stop-color", "stop-opacity", "solid-color", "solid-opacity", "gradientUnits",
              "gradientTransform", "spreadMethod", "patternUnits", "patternContentUnits", "patternTransform",
              "marker", "marker-start", "marker-mid", "marker-end", "markerWidth", "markerHeight", "markerUnits",
              "refX", "refY", "orient", "paint-order", "vector-effect", "shape-rendering", "text-rendering",
              "image-rendering", "color-rendering", "color-interpolation", "color-interpolation-filters",
              "mix-blend-mode", "isolation", "requiredFeatures", "systemLanguage", "in", "in2", "result",
              "stdDeviation", "mode", "operator", "k1", "k2", "k3", "k4", "values", "type", "tableValues", "slope",
              "intercept", "amplitude", "exponent", "flood-color", "flood-opacity", "lighting-color",
              "surfaceScale", "specularConstant", "specularExponent", "diffuseConstant", "kernelUnitLength",
              "kernelMatrix", "order", "divisor", "bias", "targetX", "targetY", "edgeMode", "preserveAlpha",
              "radius", "scale", "xChannelSelector", "yChannelSelector", "baseFrequency", "numOctaves", "seed",
              "stitchTiles", "azimuth", "elevation", "pointsAtX", "pointsAtY", "pointsAtZ", "limitingConeAngle",
              "z"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// Elements whose href may name a picture held in the file itself.
bool takesPicture(QStringView element)
{
    return element == QLatin1String("image") || element == QLatin1String("feImage");
}

// A reference to an element of this document: "#name" and nothing else.
bool isLocalReference(QStringView v)
{
    // The name must start with a letter or underscore and continue with word characters, ".", ":"
    // or "-"; "#a b", "#1x" and "file.svg#a" all fail.
    static const QRegularExpression re(QStringLiteral(R"(^#[A-Za-z_][\w.:-]*$)"));
    return re.match(v).hasMatch();
}

// A value that refers to nothing, or only to elements of this document through url(#name).
bool onlyLocalUrls(QStringView value)
{
    // The first pattern counts every "url(" whatever its case or spacing; the second counts only
    // url(#name) with optional matching quotes, case-sensitive and with no space before "(". Equal
    // counts mean every url( was local: "url(#g) URL(#h)" gives 2 against 1, so the value is
    // refused.
    static const QRegularExpression url(QStringLiteral(R"(url\s*\()"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression local(QStringLiteral(R"(url\(\s*(['"]?)#[A-Za-z_][\w.:-]*\1\s*\))"));
    if (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('@')))
        return false;  // CSS escapes could spell url( in disguise
    qsizetype urls = 0, locals = 0;
    for (auto it = url.globalMatch(value); it.hasNext(); it.next())
        ++urls;
    for (auto it = local.globalMatch(value); it.hasNext(); it.next())
        ++locals;
    return urls == locals;
}

// Style declarations ("name: value; ...") with only the properties drawing needs, whose values
// refer to nothing outside the document.
QString cleanDeclarations(QStringView css)
{
    QStringList kept;
    // Each part between semicolons needs a name before its ":"; the name is lower-cased for the
    // lookup, the value kept as written.
    for (QStringView decl : css.split(QLatin1Char(';'))) {
        const qsizetype colon = decl.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = decl.left(colon).trimmed().toString().toLower();
        const QStringView value = decl.mid(colon + 1).trimmed();
        // A property named style is dropped even though "style" is in the attribute set.
        if (!keptAttributes().contains(name) || name == QLatin1String("style") || !onlyLocalUrls(value))
            continue;
        // Spaces around names and values are not carried over: "fill: red ; stroke: url(#a)"
        // becomes "fill:red;stroke:url(#a)".
        kept << name + QLatin1Char(':') + value.toString();
    }
    return kept.join(QLatin1Char(';'));
}

// A style sheet rebuilt from its plain rules: selectors of names, classes and ids with their
// cleaned declarations. At-rules (@import, @font-face, @media ...) and comments go.
QString cleanStyleSheet(QString css)
{
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?(\*/|$))"),
                                            QRegularExpression::DotMatchesEverythingOption);
    css.remove(comment);
    // With comments gone, any backslash refuses the whole sheet, since escapes could spell a
    // property or url( that the checks below would not see.
    if (css.contains(QLatin1Char('\\')))
        return QString();
    // A selector may hold only word characters, white space and the characters . # , : > * + ~ -;
    // attribute selectors, quotes and parentheses all fail.
    static const QRegularExpression plainSelector(QStringLiteral(R"(^[\w\s.#,:>*+~-]+$)"));
    QString out;
    qsizetype at = 0;
    const qsizetype n = css.size();
    while (at < n) {
        while (at < n && css[at].isSpace())
            ++at;
        if (at >= n)
            break;
        if (css[at] == QLatin1Char('@')) {
            // Skip the at-rule: to its semicolon, or over its block with any nested blocks.
            int depth = 0;
            for (; at < n; ++at) {
                if (css[at] == QLatin1Char(';') && depth == 0) {
                    ++at;
                    break;
                }
                if (css[at] == QLatin1Char('{'))
                    ++depth;
                else if (css[at] == QLatin1Char('}') && --depth <= 0) {
                    ++at;
                    break;
                }
            }
            continue;
        }
        // Text with no further "{" ends the sheet; a rule with no "}" takes the rest of the text
        // as its body.
        const qsizetype open = css.indexOf(QLatin1Char('{'), at);
        if (open < 0)
            break;
        const qsizetype close = css.indexOf(QLatin1Char('}'), open);
        const QString selector = css.mid(at, open - at).trimmed();
        const QStringView body = QStringView(css).mid(open + 1, (close < 0 ? n : close) - open - 1);
        at = close < 0 ? n : close + 1;
        // A body holding "{" is nested and dropped whole, as is any rule whose selector is not
        // plain.
        if (body.contains(QLatin1Char('{')) || !plainSelector.match(selector).hasMatch())
            continue;
        const QString decls = cleanDeclarations(body);
        // A rule whose declarations all fell away is not written.
        if (!decls.isEmpty())
            out += selector + QLatin1Char('{') + decls + QLatin1String("}\n");
    }
    return out;
}

// A data: URL holding a PNG, JPEG or GIF picture, rebuilt as a PNG data URL from the decoded
// pixels; empty for anything else (other types, drawings, damaged pictures).
QString cleanPictureData(QStringView link)
{
    const QStringView v = link.trimmed();
    if (!v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return QString();
    const qsizetype comma = v.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    // The header between "data:" and the comma is lower-cased without spaces; only base64 payloads
    // are taken, whatever media type it claims, since the format is judged from the decoded bytes.
    const QString header = v.mid(5, comma - 5).toString().toLower().remove(QLatin1Char(' '));
    if (!header.endsWith(QLatin1String(";base64")))
        return QString();
    QByteArray base64 = v.mid(comma + 1).toLatin1();
    // White space inside the base64 text is removed first, so line-wrapped data decodes; any other
    // stray character makes the strict decode fail.
    base64.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QByteArray format = rasterFormatOf(*decoded);
    // Only the formats rasterFormatOf reports as png, jpeg or gif go on; the header's claimed type
    // plays no part.
    if (format != "png" && format != "jpeg" && format != "gif")
        return QString();
    const QImage picture = readRasterImage(*decoded);
    // The pixel count is taken in 64 bits so a huge width times height cannot overflow before it
    // is compared with kMaxInlinePixels.
    if (picture.isNull() || qint64(picture.width()) * picture.height() > kMaxInlinePixels)
        return QString();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!picture.save(&buf, "PNG"))
        return QString();
    // The rebuilt URL always says image/png, whatever the source format was, since it holds the
    // decoded pixels saved as PNG.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// An element with no namespace counts as SVG, so files without an xmlns declaration are read;
// their kept elements are written in the SVG namespace.
bool isSvgNamespace(QStringView ns) { return ns.isEmpty() || ns == kSvgNs; }

}  // namespace

QByteArray safeSvg(const QByteArray &svg)
{
    // This limit applies to the text as given, before any parsing.
    if (svg.size() > kMaxSvgBytes)
        return QByteArray();
    QXmlStreamReader in(svg);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // skipDepth counts dropped elements still open; while it is nonzero every nested element is
    // dropped too, kept names included, and depth counts only kept ones. Their sum is held below
    // kMaxSvgDepth.
    int skipDepth = 0;  // inside an element that is left out
    int depth = 0;
    qsizetype elements = 0;
    // rootDone is set when the root closes; any element after that refuses the document rather
    // than being written as a second root.
    bool rootSeen = false, rootDone = false;
    QStringList open;  // the kept elements' names, innermost last
    QString sheet;     // the text of the style element being read
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType t = in.readNext();
        switch (t) {
        case QXmlStreamReader::DTD:
            // A document type without declarations of its own is harmless and ignored; one with
            // declarations (entities above all) is refused before any of them is used.
            if (in.text().contains(QLatin1Char('[')) || !in.entityDeclarations().isEmpty()
                || !in.notationDeclarations().isEmpty())
                return QByteArray();
            break;
        case QXmlStreamReader::EntityReference:
            return QByteArray();  // an entity beyond the predefined ones
        case QXmlStreamReader::StartElement: {
            if (rootDone)
                return QByteArray();
            // The count includes dropped elements, so a huge dropped subtree still reaches
            // kMaxSvgElements and refuses the document.
            if (++elements > kMaxSvgElements || depth + skipDepth >= kMaxSvgDepth)
                return QByteArray();
            const QStringView name = in.name();
            if (!rootSeen) {
                // The first element must be svg in the SVG namespace or in none; a document
                // starting with any other element gives an empty result.
                if (name != QLatin1String("svg") || !isSvgNamespace(in.namespaceUri()))
                    return QByteArray();
                rootSeen = true;
            }
            if (skipDepth || !isSvgNamespace(in.namespaceUri())
                || (!keptElements().contains(name.toString()) && name != QLatin1String("a"))) {
                ++skipDepth;
                break;
            }
            ++depth;
            // A link is kept as the group it draws, without its target.
            const QString element = name == QLatin1String("a") ? QStringLiteral("g") : name.toString();
            // Namespace declarations are written on the root only; xlink is declared even when no
            // href follows, so every href below can use its prefix.
            if (depth == 1) {
                w.writeDefaultNamespace(kSvgNs);
                w.writeNamespace(kXlinkNs, QStringLiteral("xlink"));
            }
            w.writeStartElement(kSvgNs, element);
            for (const QXmlStreamAttribute &a : in.attributes()) {
                const QStringView an = a.name(), ans = a.namespaceUri();
                const QStringView value = a.value();
                // An href in no namespace or in the xlink namespace is written as xlink:href in
                // both cases.
                if (an == QLatin1String("href") && (ans.isEmpty() || ans == kXlinkNs)) {
                    // On elements other than image and feImage only a "#name" reference survives;
                    // on those two only a rebuilt picture data URL does, so "#name" there is
                    // dropped too.
                    if (isLocalReference(value.trimmed()) && !takesPicture(name))
                        w.writeAttribute(kXlinkNs, QStringLiteral("href"), value.trimmed().toString());
                    else if (takesPicture(name)) {
                        const QString data = cleanPictureData(value);
                        if (!data.isEmpty())
                            w.writeAttribute(kXlinkNs, QStringLiteral("href"), data);
                    }
                    continue;
                }
                // xml:space is kept as written, since it decides how white space in text is
                // treated.
                if (an == QLatin1String("space") && ans == kXmlNs) {
                    w.writeAttribute(kXmlNs, QStringLiteral("space"), value.toString());
                    continue;
                }
                // Any other attribute in a namespace is dropped, including xlink ones besides
                // href; attributes without one must be on the kept list.
                if (!ans.isEmpty() || !keptAttributes().contains(an.toString()))
                    continue;
                // A style attribute is rebuilt through cleanDeclarations and left out when nothing
                // in it survives.
                if (an == QLatin1String("style")) {
                    const QString css = cleanDeclarations(value);
                    if (!css.isEmpty())
                        w.writeAttribute(QStringLiteral("style"), css);
                    continue;
                }
                // Kept attributes that take paint or references must point inside the document:
                // fill="url(#grad)" is written, fill="url(other.svg#grad)" is dropped.
                if (!onlyLocalUrls(value))
                    continue;
                w.writeAttribute(an.toString(), value.toString());
            }
            // Only kept elements are pushed, so open mirrors the writer's open elements and each
            // kept end tag pops its own name.
            open.append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The end of a dropped element only lowers skipDepth; nothing was written for it.
            if (skipDepth) {
                --skipDepth;
                break;
            }
            --depth;
            if (depth == 0)
                rootDone = true;
            // The style sheet is written once, at the close of its element, after every character
            // piece has been gathered into sheet.
            if (open.last() == QLatin1String("style")) {
                // The sheet is cleaned whole: the reader may hand it over in several pieces.
                w.writeCharacters(cleanStyleSheet(sheet));
                sheet.clear();
            }
            open.removeLast();
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters: {
            // Characters outside style and the three text elements are dropped, so white space
            // between elements is not carried over.
            if (skipDepth || open.isEmpty())
                break;
            const QString &inside = open.last();
            if (inside == QLatin1String("style"))
                sheet += in.text();
            else if (inside == QLatin1String("text") || inside == QLatin1String("tspan")
                     || inside == QLatin1String("textPath"))
                w.writeCharacters(in.text().toString());
            break;
        }
        default:
            // Processing instructions (style sheets), comments and the XML declaration are
            // not carried over.
            break;
        }
    }
    // A parse error anywhere, even after the root closed, discards all output written so far; a
    // document with no element is refused as well.
    if (in.hasError() || !rootSeen)
        return QByteArray();
    w.writeEndDocument();
    return out;
}
}  // namespace tessaly
