/*
 * Edits a finished PDF by appending an incremental update. The original bytes stay untouched;
 * rewritten objects follow under their old numbers, and a new cross-reference section whose
 * trailer's /Prev points back at the old table ends the file. readDocument takes the one classic
 * table named by the last startxref and refuses cross-reference streams and files that already
 * have a /Prev. Document locates each object's dictionary, and readDictionary splits it into raw
 * key and value text using Scanner, a bounded cursor. updatePdf rewrites page boxes and viewer
 * preferences; markPdfX4 adds the PDF/X-4 output intent, information dictionary, XMP metadata and
 * compressed profile.
 */
#include "printing/output/PdfPageBoxes.h"

#include "platform/core/IoError.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QMap>
#include <QUuid>

#include <optional>

namespace tessaly {
namespace {
constexpr int kNotPdf = 30;
// Deeper page trees than this are not what a writer makes; the limit keeps a loop of /Kids
// from running forever.
constexpr int kMaxTreeDepth = 32;

// Every parse failure carries kNotPdf and a message with the prefix "PDF: ", for example "PDF: no
// catalogue".
[[noreturn]] void fail(const char *what)
{
    throw IoError(kNotPdf, QStringLiteral("PDF: %1").arg(QLatin1String(what)));
}

// PDF's white-space set, NUL included, so the '\0' that peek gives past the end counts as space
// and as a delimiter.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
// Delimiters end a bare token in skipObject, so "/Type/Page" is read as two names.
bool isDelimiter(char c)
{
    return isSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' || c == '%'
        || c == '{' || c == '}';
}

// A cursor over the file's bytes that never reads past their end.
class Scanner {
public:
    // Holds a pointer to the bytes, which must outlive the scanner; each copy is an independent
    // cursor, which readDictionary uses to look ahead.
    Scanner(const QByteArray &bytes, qsizetype at) : b_(&bytes), at_(at) {}
    qsizetype pos() const { return at_; }
    bool atEnd() const { return at_ >= b_->size(); }
    // Past the end this gives '\0' rather than reading out of range.
    char peek(qsizetype ahead = 0) const { return at_ + ahead < b_->size() ? (*b_)[at_ + ahead] : '\0'; }

    // A comment runs from '%' to the end of its line; the line break itself is then skipped as
    // space on the next round.
    void skipSpace()
    {
        while (!atEnd()) {
            if (isSpace((*b_)[at_])) {
                ++at_;
            } else if ((*b_)[at_] == '%') {
                while (!atEnd() && (*b_)[at_] != '\n' && (*b_)[at_] != '\r')
                    ++at_;
            } else {
                break;
            }
        }
    }
    // Compares raw bytes after skipping space and checks no word boundary, so take("R") also
    // matches the start of "RG"; callers that need a whole word check the following byte
    // themselves.
    bool take(QByteArrayView word)
    {
        skipSpace();
        if (b_->size() - at_ < word.size() || QByteArrayView(b_->constData() + at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    // Reads only unsigned decimal digits, at most 15, so v stays below 10^15 and cannot overflow;
    // "-3" gives none, and "1.5" gives 1 and leaves ".5" unread.
    std::optional<qint64> number()
    {
        skipSpace();
        qint64 v = 0;
        qsizetype digits = 0;
        while (!atEnd() && (*b_)[at_] >= '0' && (*b_)[at_] <= '9' && digits < 15) {
            v = v * 10 + ((*b_)[at_] - '0');
            ++at_, ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        return v;
    }
    // Skips one object of any kind; false at bad or cut-off syntax.
    bool skipObject(int depth = 0)
    {
        // Nesting deeper than 64 levels is refused, so a long run of '[' or '<<' cannot exhaust
        // the stack.
        skipSpace();
        if (atEnd() || depth > 64)
            return false;
        const char c = (*b_)[at_];
        // Inside a dictionary, keys and values are skipped alike, one object at a time.
        if (c == '<' && peek(1) == '<') {
            at_ += 2;
            for (;;) {
                skipSpace();
                if (atEnd())
                    return false;
                if ((*b_)[at_] == '>' && peek(1) == '>') {
                    at_ += 2;
                    return true;
                }
                if (!skipObject(depth + 1))
                    return false;
            }
        }
        if (c == '[') {
            ++at_;
            for (;;) {
                skipSpace();
                if (atEnd())
                    return false;
                if ((*b_)[at_] == ']') {
                    ++at_;
                    return true;
                }
                if (!skipObject(depth + 1))
                    return false;
            }
        }
        // Literal strings balance their parentheses, and a backslash makes the next byte count as
        // neither opener nor closer, so "(a\)b)" ends at its last ')'.
        if (c == '(') {
            int open = 0;
            while (!atEnd()) {
                const char s = (*b_)[at_++];
                if (s == '\\')
                    ++at_;
                else if (s == '(')
                    ++open;
                else if (s == ')' && --open == 0)
                    return at_ <= b_->size();
            }
            return false;
        }
        // A hex string ends at the next '>', wherever that is.
        if (c == '<') {
            const qsizetype end = b_->indexOf('>', at_);
            if (end < 0)
                return false;
            at_ = end + 1;
            return true;
        }
        // A closing bracket here belongs to the caller, so on its own it is no object.
        if (c == '>' || c == ']' || c == ')')
            return false;
        // Names, numbers and keywords such as true, null or R run to the next delimiter; a
        // reference like "12 0 R" is three such objects here.
        const qsizetype from = at_;
        if (c == '/')
            ++at_;
        while (!atEnd() && !isDelimiter((*b_)[at_]))
            ++at_;
        // A stray delimiter ('{', '%' cut off, ...) is no object; never stand still on it.
        return at_ > from;
    }

private:
    const QByteArray *b_;
    qsizetype at_;
};

// One dictionary as (key, value text) pairs in file order.
using Entries = QList<std::pair<QByteArray, QByteArray>>;

// Example: "<< /Type /Page /Parent 3 0 R >>" gives ("/Type", "/Page") and ("/Parent", "3 0 R");
// nested dictionaries and arrays stay as their raw text. When `end` is given, it receives the
// position just after ">>".
Entries readDictionary(const QByteArray &b, qsizetype at, qsizetype *end = nullptr)
{
    Scanner s(b, at);
    if (!s.take("<<"))
        fail("a dictionary was expected");
    Entries out;
    for (;;) {
        s.skipSpace();
        if (s.atEnd())
            fail("a dictionary is cut off");
        if (s.take(">>"))
            break;
        // Anything other than a name where a key belongs fails rather than being skipped.
        if (s.peek() != '/')
            fail("a dictionary key was expected");
        const qsizetype keyStart = s.pos();
        if (!s.skipObject())
            fail("a dictionary key is damaged");
        const QByteArray key = b.mid(keyStart, s.pos() - keyStart);
        s.skipSpace();
        const qsizetype valueStart = s.pos();
        if (!s.skipObject())
            fail("a dictionary value is damaged");
        // "12 0 R" is one value: a reference.
        Scanner ahead = s;
        // The lookahead moves s only when a number and R with a delimiter follow, so a value that
        // does not form a reference stays a value of its own.
        if (ahead.number() && ahead.take("R") && (ahead.atEnd() || isDelimiter(ahead.peek())))
            s = ahead;
        out.append({key, b.mid(valueStart, s.pos() - valueStart)});
    }
    if (end)
        *end = s.pos();
    return out;
}

// The first entry with that key wins; an absent key and an empty value both give an empty array,
// which callers read as absent.
QByteArray valueOf(const Entries &entries, QByteArrayView key)
{
    for (const auto &[k, v] : entries)
        if (k == key)
            return v;
    return {};
}

// "12 0 R" -> 12; nothing for any other value.
std::optional<int> referenceIn(const QByteArray &value)
{
    // The generation is ignored. A number that is zero, negative or not an integer gives none, and
    // so does an array such as "[1 0 R]", whose last part is "R]".
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.size() != 3 || parts[2] != "R")
        return std::nullopt;
    bool ok = false;
    const int n = parts[0].toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

// Where an in-use object begins in the file, with its generation, as the cross-reference table
// gives them.
struct XrefEntry {
    qint64 offset;
    int generation;
};

// `bytes` is a reference, so the PDF passed to readDocument must outlive the Document. `objects`
// holds only in-use ('n') entries, and xrefAt is the table's offset, used for the update's /Prev.
struct Document {
    const QByteArray &bytes;
    QMap<int, XrefEntry> objects;
    Entries trailer;
    qint64 xrefAt = 0;

    // Where the dictionary of object `n` begins.
    qsizetype dictionaryOf(int n) const
    {
        const auto it = objects.find(n);
        // A number absent from the table fails here, and that includes every freed object.
        if (it == objects.end() || it->offset < 0 || it->offset >= bytes.size())
            fail("an object is missing");
        Scanner s(bytes, qsizetype(it->offset));
        const auto number = s.number();
        const auto generation = s.number();
        // The "n g obj" header at the offset must name n itself; the generation read there is not
        // compared with the table's.
        if (!number || *number != n || !generation || !s.take("obj"))
            fail("an object is not where the cross-reference table says");
        s.skipSpace();
        // The position after the header, where readDictionary expects "<<"; an object that is not
        // a dictionary fails there.
        return s.pos();
    }
};

Document readDocument(const QByteArray &b)
{
    Document doc{b, {}, {}, 0};
    // The last startxref is the one that counts; 9 is the length of that word, skipped to reach
    // the offset.
    const qsizetype start = b.lastIndexOf("startxref");
    if (start < 0)
        fail("no cross-reference table");
    Scanner s(b, start + 9);
    const auto xref = s.number();
    if (!xref || *xref >= b.size())
        fail("the cross-reference table is outside the file");
    doc.xrefAt = *xref;
    Scanner x(b, qsizetype(*xref));
    // A cross-reference stream has no "xref" keyword, so such files fail here.
    if (!x.take("xref"))
        fail("only cross-reference tables are read");
    for (;;) {
        x.skipSpace();
        if (x.take("trailer"))
            break;
        const auto first = x.number();
        const auto count = x.number();
        // Each table entry takes 20 bytes, so more entries than size / 20 cannot fit in the file;
        // object numbers above 2^30 are refused before being cast to int.
        if (!first || !count || *count > b.size() / 20 || *first > (qint64(1) << 30))
            fail("a cross-reference section is damaged");
        for (qint64 i = 0; i < *count; ++i) {
            const auto offset = x.number();
            const auto generation = x.number();
            x.skipSpace();
            const char kind = x.peek();
            if (!offset || !generation || (kind != 'n' && kind != 'f'))
                fail("a cross-reference entry is damaged");
            // Consumes the 'n' or 'f' letter. Only in-use entries are kept, and the first entry
            // for a number wins over any later one.
            x.take(kind == 'n' ? "n" : "f");
            if (kind == 'n' && !doc.objects.contains(int(*first + i)))
                doc.objects.insert(int(*first + i), {*offset, int(*generation)});
        }
    }
    x.skipSpace();
    doc.trailer = readDictionary(b, x.pos());
    // Only this one table is read, so any objects listed in earlier sections would be missing.
    if (!valueOf(doc.trailer, "/Prev").isEmpty())
        fail("a file that was updated before is not read");
    return doc;
}

// The page objects in page order, from the catalogue's page tree.
void collectPages(const Document &doc, int node, int depth, QList<int> &pages)
{
    if (depth > kMaxTreeDepth)
        fail("the page tree is too deep");
    const Entries dict = readDictionary(doc.bytes, doc.dictionaryOf(node));
    // A node without /Type fails, since an empty type is neither "/Page" nor "/Pages".
    const QByteArray type = valueOf(dict, "/Type").trimmed();
    if (type == "/Page") {
        pages.append(node);
        return;
    }
    if (type != "/Pages")
        fail("the page tree holds something else");
    const QByteArray kids = valueOf(dict, "/Kids").trimmed();
    // /Kids must be written inline; an indirect reference to an array fails here.
    if (!kids.startsWith('[') || !kids.endsWith(']'))
        fail("a page tree node has no list of pages");
    // Example: "[4 0 R 7 0 R]" splits into six tokens read as triples, so page 4 and its subtree
    // are collected before 7; leftover tokens that make no full triple are ignored.
    const QList<QByteArray> parts = kids.mid(1, kids.size() - 2).simplified().split(' ');
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        const auto kid = referenceIn(parts[i] + ' ' + parts[i + 1] + ' ' + parts[i + 2]);
        if (!kid)
            fail("a page tree node lists something else");
        collectPages(doc, *kid, depth + 1, pages);
    }
}

// Always three decimals: 841.89 becomes "841.890".
QByteArray number(double v) { return QByteArray::number(v, 'f', 3); }

// Writes left, top, right and bottom as QRectF gives them: QRectF(0, 0, 595.276, 841.89) gives
// "[0.000 0.000 595.276 841.890]".
QByteArray boxText(const QRectF &r)
{
    return '[' + number(r.left()) + ' ' + number(r.top()) + ' ' + number(r.right()) + ' ' + number(r.bottom()) + ']';
}
}  // namespace

namespace {
// One incremental update: the page dictionaries with new boxes (when `boxes` is given) and the
// catalogue with the viewer preferences (when `printAtActualSize`), then a new
// cross-reference section whose trailer points back at the original one.
QByteArray updatePdf(const QByteArray &pdf, const QList<PdfPageBoxes> *boxes, bool printAtActualSize)
{
    if (!pdf.startsWith("%PDF-"))
        fail("the file does not begin as a PDF");
    const Document doc = readDocument(pdf);
    const auto root = referenceIn(valueOf(doc.trailer, "/Root"));
    if (!root)
        fail("no catalogue");
    const Entries catalogue = readDictionary(pdf, doc.dictionaryOf(*root));
    QList<int> pages;
    if (boxes) {
        const auto pagesRoot = referenceIn(valueOf(catalogue, "/Pages"));
        if (!pagesRoot)
            fail("no page tree");
        collectPages(doc, *pagesRoot, 0, pages);
        // Boxes are matched to pages by position in page order, so each page needs exactly one
        // entry.
        if (pages.size() != boxes->size())
            fail("the page count differs");
    }

    QByteArray out = pdf;
    // The appended objects must begin on a fresh line after the original %%EOF.
    if (!out.endsWith('\n'))
        out += '\n';
    QList<std::pair<int, qint64>> written;
    // Records each object's offset before its header is written, for the new table; reusing the
    // original generation makes the new object replace the old one.
    const auto begin = [&](int n) {
        written.append({n, out.size()});
        out += QByteArray::number(n) + ' ' + QByteArray::number(doc.objects.value(n).generation) + " obj\n<<";
    };
    if (printAtActualSize) {
        // Viewers print the pages at their own size rather than shrunk into the printer's margins.
        begin(*root);
        // Every catalogue entry is copied except /ViewerPreferences, which is replaced whole, so
        // any other preferences it held are dropped.
        for (const auto &[key, value] : catalogue)
            if (key != "/ViewerPreferences")
                out += '\n' + key + ' ' + value;
        out += "\n/ViewerPreferences << /PrintScaling /None >>\n>>\nendobj\n";
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int n = pages[i];
        const Entries dict = readDictionary(pdf, doc.dictionaryOf(n));
        begin(n);
        // All four boxes are dropped, and MediaBox, BleedBox and TrimBox are written fresh;
        // /CropBox is not written again, so the page has none after the update.
        for (const auto &[key, value] : dict)
            if (key != "/MediaBox" && key != "/CropBox" && key != "/BleedBox" && key != "/TrimBox")
                out += '\n' + key + ' ' + value;
        out += "\n/MediaBox " + boxText((*boxes)[i].media) + "\n/BleedBox " + boxText((*boxes)[i].bleed)
             + "\n/TrimBox " + boxText((*boxes)[i].trim) + "\n>>\nendobj\n";
    }
    const qint64 xref = out.size();
    out += "xref\n";
    // One subsection per object: "n 1" and then a 20-byte entry, with the offset in ten digits and
    // the generation in five, as in "0000012345 00000 n" followed by a space and a line break.
    for (const auto &[n, offset] : written) {
        out += QByteArray::number(n) + " 1\n";
        out += QByteArray::number(offset).rightJustified(10, '0') + ' '
             + QByteArray::number(doc.objects.value(n).generation).rightJustified(5, '0') + " n \n";
    }
    out += "trailer\n<<";
    // The old trailer is copied whole. It has no /Prev, because readDocument refuses one, and its
    // /Size stays right because no new object numbers are used.
    for (const auto &[key, value] : doc.trailer)
        out += '\n' + key + ' ' + value;
    out += "\n/Prev " + QByteArray::number(doc.xrefAt) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
}  // namespace

QByteArray setPdfPageBoxes(const QByteArray &pdf, const QList<PdfPageBoxes> &boxes, bool printAtActualSize)
{
    return updatePdf(pdf, &boxes, printAtActualSize);
}

// Only the catalogue is rewritten; the page tree is not read at all.
QByteArray setPdfPrintAtActualSize(const QByteArray &pdf)
{
    return updatePdf(pdf, nullptr, true);
}

namespace {
// A text as a PDF string: plain when printable ASCII, else UTF-16 with its byte-order mark.
QByteArray pdfString(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain &= c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain) {
        QByteArray out = text.toLatin1();
        // Example: "A(b)" becomes "(A\(b\))".
        out.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return '(' + out + ')';
    }
    // The text is written as big-endian UTF-16 after its byte-order mark, in hex: "é" becomes
    // "<feff00e9>". QChar is one UTF-16 unit, so characters beyond it arrive as surrogate pairs.
    QByteArray utf16 = "\xfe\xff";
    for (const QChar c : text)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return '<' + utf16.toHex() + '>';
}

// The text of a literal string value "(...)"; empty for any other kind of value.
QString literalText(const QByteArray &value)
{
    const QByteArray v = value.trimmed();
    if (!v.startsWith('(') || !v.endsWith(')'))
        return {};
    QByteArray out;
    // The byte after each backslash is taken as it stands, so "\(" gives "(" and "\n" gives the
    // letter n; a backslash just before the closing parenthesis is kept, and the bytes are read as
    // Latin-1.
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\\' && i + 2 < v.size())
            ++i;
        out += v[i];
    }
    return QString::fromLatin1(out);
}

// Escapes &, <, > and quotes, so titles and names stay text inside the XMP markup.
QString xmlEscaped(const QString &text) { return text.toHtmlEscaped(); }
}  // namespace

QByteArray markPdfX4(const QByteArray &pdf, const PdfX4Marks &marks)
{
    if (!pdf.startsWith("%PDF-"))
        fail("the file does not begin as a PDF");
    const Document doc = readDocument(pdf);
    const auto root = referenceIn(valueOf(doc.trailer, "/Root"));
    if (!root)
        fail("no catalogue");
    const Entries catalogue = readDictionary(pdf, doc.dictionaryOf(*root));
    QString producer;
    // The producer is kept only when /Info is a reference and its /Producer is a literal string; a
    // hex string gives none.
    if (const auto info = referenceIn(valueOf(doc.trailer, "/Info")))
        producer = literalText(valueOf(readDictionary(pdf, doc.dictionaryOf(*info)), "/Producer"));
    bool sizeOk = false;
    int next = valueOf(doc.trailer, "/Size").trimmed().toInt(&sizeOk);
    if (!sizeOk || next <= 0)
        fail("the trailer gives no object count");
    // New objects take numbers after both the trailer's /Size and the highest number in the table:
    // /Size 12 with highest object 11 gives 12, 13 and 14, and the new /Size is 15.
    next = std::max(next, doc.objects.isEmpty() ? 1 : doc.objects.lastKey() + 1);
    const int infoObj = next, metadataObj = next + 1, profileObj = next + 2;

    // Both date forms are in UTC: the PDF "D:" string ends in +00'00' and the XMP one in +00:00.
    const QDateTime when = marks.created.toUTC();
    const QByteArray pdfDate = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "+00'00')";
    const QString xmpDate = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+00:00");
    const QString title = marks.title.isEmpty() ? QStringLiteral("Tessaly") : marks.title;
    // One fresh identifier serves as both the document ID and the instance ID in the XMP.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QList<std::pair<int, qint64>> written;
    // Like updatePdf's begin, records each offset for the new table before writing the object.
    const auto object = [&](int n, int generation, const QByteArray &body) {
        written.append({n, out.size()});
        out += QByteArray::number(n) + ' ' + QByteArray::number(generation) + " obj\n" + body + "\nendobj\n";
    };

    // The catalogue: everything it had, but its own intents and metadata.
    QByteArray cat = "<<";
    // Any old /OutputIntents and /Metadata are replaced; the intent's /DestOutputProfile and the
    // new /Metadata point at the objects written below.
    for (const auto &[key, value] : catalogue)
        if (key != "/OutputIntents" && key != "/Metadata")
            cat += '\n' + key + ' ' + value;
    cat += "\n/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Custom) /OutputCondition "
         + pdfString(marks.outputCondition) + " /Info " + pdfString(marks.outputCondition) + " /RegistryName (http://www.color.org) /DestOutputProfile "
         + QByteArray::number(profileObj) + " 0 R >>]\n/Metadata " + QByteArray::number(metadataObj) + " 0 R\n>>";
    // The catalogue keeps its number and generation, so this copy replaces it.
    object(*root, doc.objects.value(*root).generation, cat);

    QByteArray info = "<<\n/Title " + pdfString(title);
    if (!marks.creator.isEmpty())
        info += "\n/Creator " + pdfString(marks.creator);
    if (!producer.isEmpty())
        info += "\n/Producer " + pdfString(producer);
    info += "\n/CreationDate " + pdfDate + "\n/ModDate " + pdfDate + "\n/Trapped /False\n/GTS_PDFXVersion (PDF/X-4)\n>>";
    // A new information dictionary; the trailer below points /Info at it instead of at any old
    // one.
    object(infoObj, 0, info);

    QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
        " xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
        "<dc:format>application/pdf</dc:format>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<xmp:CreateDate>%2</xmp:CreateDate>\n<xmp:ModifyDate>%2</xmp:ModifyDate>\n<xmp:MetadataDate>%2</xmp:MetadataDate>\n"
        "%3%4"
        "<pdf:Trapped>False</pdf:Trapped>\n"
        "<xmpMM:DocumentID>uuid:%5</xmpMM:DocumentID>\n<xmpMM:InstanceID>uuid:%5</xmpMM:InstanceID>\n"
        "<xmpMM:VersionID>1</xmpMM:VersionID>\n<xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
        "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
                      .arg(xmlEscaped(title), xmpDate,
                           marks.creator.isEmpty() ? QString() : QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlEscaped(marks.creator)),
                           producer.isEmpty() ? QString() : QStringLiteral("<pdf:Producer>%1</pdf:Producer>\n").arg(xmlEscaped(producer)),
                           uuid);
    // Left unpacked: preflight software and people read it as it is.
    const QByteArray xmpBytes = xmp.toUtf8();
    // /Length is the UTF-8 byte count, which differs from the character count of xmp once any
    // character is outside ASCII.
    object(metadataObj, 0, "<< /Type /Metadata /Subtype /XML /Length " + QByteArray::number(xmpBytes.size()) + " >>\nstream\n"
                               + xmpBytes + "\nendstream");

    // qCompress puts the uncompressed size in four bytes ahead of the zlib stream, and dropping
    // them leaves the data /FlateDecode reads; /N 4 declares four colour components.
    const QByteArray packed = qCompress(marks.profile, 9).mid(4);  // zlib's own format: Flate
    object(profileObj, 0, "<< /N 4 /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) + " >>\nstream\n"
                              + packed + "\nendstream");

    const qint64 xref = out.size();
    out += "xref\n";
    for (const auto &[n, offset] : written) {
        // Only the catalogue keeps an old generation; the three new objects are generation 0.
        const int generation = n == *root ? doc.objects.value(n).generation : 0;
        out += QByteArray::number(n) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + ' '
             + QByteArray::number(generation).rightJustified(5, '0') + " n \n";
    }
    out += "trailer\n<<";
    // /Size, /Info and /Prev are written anew below; every other trailer entry, /Root and /ID
    // included, is copied.
    for (const auto &[key, value] : doc.trailer)
        if (key != "/Size" && key != "/Info" && key != "/Prev")
            out += '\n' + key + ' ' + value;
    // A trailer without /ID gets one from the MD5 of the input, the same 32 hex digits for both
    // halves.
    if (valueOf(doc.trailer, "/ID").isEmpty()) {
        const QByteArray id = QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex();
        out += "\n/ID [<" + id + "> <" + id + ">]";
    }
    // /Size is one past the profile object, the highest number now in use.
    out += "\n/Size " + QByteArray::number(profileObj + 1) + "\n/Info " + QByteArray::number(infoObj) + " 0 R\n/Prev "
         + QByteArray::number(doc.xrefAt) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
}  // namespace tessaly
