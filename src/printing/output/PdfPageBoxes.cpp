#include "printing/output/PdfPageBoxes.h"

#include "platform/core/IoError.h"

#include <QByteArrayView>
#include <QMap>

#include <optional>

namespace tessaly {
namespace {
constexpr int kNotPdf = 30;
// Deeper page trees than this are not what a writer makes; the limit keeps a loop of /Kids
// from running forever.
constexpr int kMaxTreeDepth = 32;

[[noreturn]] void fail(const char *what)
{
    throw IoError(kNotPdf, QStringLiteral("PDF: %1").arg(QLatin1String(what)));
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c)
{
    return isSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' || c == '%'
        || c == '{' || c == '}';
}

// A cursor over the file's bytes that never reads past their end.
class Scanner {
public:
    Scanner(const QByteArray &bytes, qsizetype at) : b_(&bytes), at_(at) {}
    qsizetype pos() const { return at_; }
    bool atEnd() const { return at_ >= b_->size(); }
    char peek(qsizetype ahead = 0) const { return at_ + ahead < b_->size() ? (*b_)[at_ + ahead] : '\0'; }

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
    bool take(QByteArrayView word)
    {
        skipSpace();
        if (b_->size() - at_ < word.size() || QByteArrayView(b_->constData() + at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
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
        skipSpace();
        if (atEnd() || depth > 64)
            return false;
        const char c = (*b_)[at_];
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
        if (c == '<') {
            const qsizetype end = b_->indexOf('>', at_);
            if (end < 0)
                return false;
            at_ = end + 1;
            return true;
        }
        if (c == '>' || c == ']' || c == ')')
            return false;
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
        if (ahead.number() && ahead.take("R") && (ahead.atEnd() || isDelimiter(ahead.peek())))
            s = ahead;
        out.append({key, b.mid(valueStart, s.pos() - valueStart)});
    }
    if (end)
        *end = s.pos();
    return out;
}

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
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.size() != 3 || parts[2] != "R")
        return std::nullopt;
    bool ok = false;
    const int n = parts[0].toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

struct XrefEntry {
    qint64 offset;
    int generation;
};

struct Document {
    const QByteArray &bytes;
    QMap<int, XrefEntry> objects;
    Entries trailer;
    qint64 xrefAt = 0;

    // Where the dictionary of object `n` begins.
    qsizetype dictionaryOf(int n) const
    {
        const auto it = objects.find(n);
        if (it == objects.end() || it->offset < 0 || it->offset >= bytes.size())
            fail("an object is missing");
        Scanner s(bytes, qsizetype(it->offset));
        const auto number = s.number();
        const auto generation = s.number();
        if (!number || *number != n || !generation || !s.take("obj"))
            fail("an object is not where the cross-reference table says");
        s.skipSpace();
        return s.pos();
    }
};

Document readDocument(const QByteArray &b)
{
    Document doc{b, {}, {}, 0};
    const qsizetype start = b.lastIndexOf("startxref");
    if (start < 0)
        fail("no cross-reference table");
    Scanner s(b, start + 9);
    const auto xref = s.number();
    if (!xref || *xref >= b.size())
        fail("the cross-reference table is outside the file");
    doc.xrefAt = *xref;
    Scanner x(b, qsizetype(*xref));
    if (!x.take("xref"))
        fail("only cross-reference tables are read");
    for (;;) {
        x.skipSpace();
        if (x.take("trailer"))
            break;
        const auto first = x.number();
        const auto count = x.number();
        if (!first || !count || *count > b.size() / 20 || *first > (qint64(1) << 30))
            fail("a cross-reference section is damaged");
        for (qint64 i = 0; i < *count; ++i) {
            const auto offset = x.number();
            const auto generation = x.number();
            x.skipSpace();
            const char kind = x.peek();
            if (!offset || !generation || (kind != 'n' && kind != 'f'))
                fail("a cross-reference entry is damaged");
            x.take(kind == 'n' ? "n" : "f");
            if (kind == 'n' && !doc.objects.contains(int(*first + i)))
                doc.objects.insert(int(*first + i), {*offset, int(*generation)});
        }
    }
    x.skipSpace();
    doc.trailer = readDictionary(b, x.pos());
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
    const QByteArray type = valueOf(dict, "/Type").trimmed();
    if (type == "/Page") {
        pages.append(node);
        return;
    }
    if (type != "/Pages")
        fail("the page tree holds something else");
    const QByteArray kids = valueOf(dict, "/Kids").trimmed();
    if (!kids.startsWith('[') || !kids.endsWith(']'))
        fail("a page tree node has no list of pages");
    const QList<QByteArray> parts = kids.mid(1, kids.size() - 2).simplified().split(' ');
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        const auto kid = referenceIn(parts[i] + ' ' + parts[i + 1] + ' ' + parts[i + 2]);
        if (!kid)
            fail("a page tree node lists something else");
        collectPages(doc, *kid, depth + 1, pages);
    }
}

QByteArray number(double v) { return QByteArray::number(v, 'f', 3); }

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
        if (pages.size() != boxes->size())
            fail("the page count differs");
    }

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QList<std::pair<int, qint64>> written;
    const auto begin = [&](int n) {
        written.append({n, out.size()});
        out += QByteArray::number(n) + ' ' + QByteArray::number(doc.objects.value(n).generation) + " obj\n<<";
    };
    if (printAtActualSize) {
        // Viewers print the pages at their own size rather than shrunk into the printer's margins.
        begin(*root);
        for (const auto &[key, value] : catalogue)
            if (key != "/ViewerPreferences")
                out += '\n' + key + ' ' + value;
        out += "\n/ViewerPreferences << /PrintScaling /None >>\n>>\nendobj\n";
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int n = pages[i];
        const Entries dict = readDictionary(pdf, doc.dictionaryOf(n));
        begin(n);
        for (const auto &[key, value] : dict)
            if (key != "/MediaBox" && key != "/CropBox" && key != "/BleedBox" && key != "/TrimBox")
                out += '\n' + key + ' ' + value;
        out += "\n/MediaBox " + boxText((*boxes)[i].media) + "\n/BleedBox " + boxText((*boxes)[i].bleed)
             + "\n/TrimBox " + boxText((*boxes)[i].trim) + "\n>>\nendobj\n";
    }
    const qint64 xref = out.size();
    out += "xref\n";
    for (const auto &[n, offset] : written) {
        out += QByteArray::number(n) + " 1\n";
        out += QByteArray::number(offset).rightJustified(10, '0') + ' '
             + QByteArray::number(doc.objects.value(n).generation).rightJustified(5, '0') + " n \n";
    }
    out += "trailer\n<<";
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

QByteArray setPdfPrintAtActualSize(const QByteArray &pdf)
{
    return updatePdf(pdf, nullptr, true);
}
}  // namespace tessaly
