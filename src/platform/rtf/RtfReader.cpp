/*
 * Reads RTF bytes into a QTextDocument in a single pass. Reader::run splits the input into groups,
 * control words, control symbols and text bytes. Each opened group pushes a copy of the current
 * character, paragraph and destination state, and closing the group pops it. Text bytes are
 * decoded with the active font's code page and gathered in pending_ while the character format
 * stays the same, then inserted by flush; paragraph breaks flush and start a new block in the
 * current paragraph format. Font and colour tables are built from their destinations, and listed
 * or starred destinations are skipped. readRichOrPlainText falls back to plain text when the bytes
 * are not RTF.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/core/Cp1250.h"
#include "platform/core/Twips.h"

#include <QColor>
#include <QSet>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <cctype>
#include <vector>

namespace tessaly {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Groups nest at most this deep; deeper ones are only counted in overflow_, and their content is
// dropped.
constexpr int kMaxDepth = 512;
// Marks a font with the symbol charset, which decode handles apart from any real code page.
constexpr int kSymbolCodePage = -2;

// Where a group's text goes: into the document, nowhere, or into the font or colour table being
// built.
enum class Dest { Text, Skip, FontTable, ColorTable };

// Character properties carried per group; halfPoints is in half-points, so the default of 24 is 12
// pt.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int halfPoints = 24;
    int font = -1;
    int color = 0;
    int vertical = 0;  // 1 superscript, -1 subscript
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    QList<int> tabs;                                         // twips
};

struct Group {
    CharState chr;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct Font {
    QString name;
    int codePage = 0;  // 0: the document's
};

class Reader {
public:
    // in_ is held by reference, so the bytes must outlive the Reader; the cursor starts at the
    // document's start.
    Reader(const QByteArray &bytes, QTextDocument *doc) : in_(bytes), cursor_(doc) {}
    void run();

private:
    // Lexing
    bool atEnd() const { return pos_ >= in_.size(); }
    void controlWord();
    void controlSymbol(char c);
    void group(bool open);
    void textByte(unsigned char b);
    void put(QChar c);

    // Output
    void flush();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    void paragraph();
    QChar decode(unsigned char b) const;
    int codePage() const;

    // Destinations
    void fontTableText(unsigned char b);
    void colorTableText(unsigned char b);

    // The innermost open group; the stack always holds the base group, because group() never pops
    // the last one.
    Group &st() { return stack_.back(); }
    const Group &st() const { return stack_.back(); }
    bool skipping() const { return st().dest == Dest::Skip; }
    bool consumeSkip()
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return true;
        }
        return false;
    }

    const QByteArray &in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    std::vector<Group> stack_{Group()};
    int overflow_ = 0;            // groups opened past kMaxDepth
    bool groupStart_ = false;     // the next control word is the first of its group
    bool starDestination_ = false;
    int pendingSkip_ = 0;         // characters to drop after \uN
    QChar highSurrogate_;
    // Windows-1252 unless \ansicpg names another.
    int docCodePage_ = 1252;
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    int fontBeingDefined_ = -1;
    QByteArray fontName_;
    QList<QColor> colors_;
    QColor colorBeingDefined_{0, 0, 0};
    bool colorHasComponents_ = false;
    // Text not yet inserted, all of it sharing pendingFormat_.
    QString pending_;
    QTextCharFormat pendingFormat_;
    // Whether the first block still lacks the paragraph format, which flush sets on the first
    // insertion.
    bool firstBlock_ = true;
};

// Maps an RTF font charset to a Windows code page, where 0 means the document's code page and
// charset 2 maps to the symbol marker.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
    case 1: return 0;
    case 2: return kSymbolCodePage;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 238: return 1250;
    default: return 0;
    }
}

// Uses the current font, or the \deff font when none is set. A font missing from the table, or one
// without its own code page, falls back to the document's code page.
int Reader::codePage() const
{
    const int f = st().chr.font >= 0 ? st().chr.font : defaultFont_;
    const auto it = fonts_.constFind(f);
    if (it != fonts_.constEnd() && it->codePage != 0)
        return it->codePage;
    return docCodePage_;
}

// ASCII passes through. 1250 and 1252 are decoded with tables and other code pages with
// QStringDecoder under the name windows-N; when that codec is unknown or yields anything but one
// character, the byte is read as Windows-1252.
QChar Reader::decode(unsigned char b) const
{
    if (b < 0x80)
        return QChar(b);
    switch (const int cp = codePage()) {
    case 1250: return cp1250Char(b);
    case kSymbolCodePage: return b == 0xB7 ? QChar(0x2022) : QChar(b);  // the Symbol font's bullet
    case 1252: return b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    default: {
        QStringDecoder dec(QByteArray("windows-") + QByteArray::number(cp));
        if (dec.isValid()) {
            const char c = char(b);
            const QString s = dec.decode(QByteArrayView(&c, 1));
            if (s.size() == 1)
                return s.at(0);
        }
        return b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    }
}

// Builds the whole format from the group's state each time, so two formats compare equal whenever
// the states agree. The size is clamped to 1..3276 half-points, 0.5 to 1638 pt. Colour index 0, an
// index outside the table and a table entry without components all leave the default colour.
QTextCharFormat Reader::charFormat() const
{
    const CharState &c = st().chr;
    QTextCharFormat f;
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    f.setFontPointSize(qBound(1, c.halfPoints, 3276) / 2.0);
    const auto font = fonts_.constFind(c.font >= 0 ? c.font : defaultFont_);
    if (font != fonts_.constEnd() && !font->name.isEmpty())
        f.setFontFamilies({font->name});
    if (c.color > 0 && c.color < colors_.size() && colors_.at(c.color).isValid())
        f.setForeground(colors_.at(c.color));
    if (c.vertical != 0)
        f.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    return f;
}

QTextBlockFormat Reader::blockFormat() const
{
    const ParaState &p = st().para;
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // Every paragraph measure is kept in twips and converted to pixels here.
    f.setLeftMargin(twipsToPixels(p.left));
    f.setRightMargin(twipsToPixels(p.right));
    f.setTextIndent(twipsToPixels(p.first));
    f.setTopMargin(twipsToPixels(p.before));
    f.setBottomMargin(twipsToPixels(p.after));
    // Rich text measures tab stops from the page margin, the layout from where the first line
    // starts (the left indent plus the first-line indent); tabs serve the first line of list
    // items above all.
    const int lineStart = p.left + p.first;
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabs)
        if (t > lineStart)
            tabs << QTextOption::Tab(twipsToPixels(t - lineStart), QTextOption::LeftTab);
    // A hanging indent without its tab stop (a list item): the text after the bullet's tab
    // starts at the indent, as the word processors show it.
    if (p.tabs.isEmpty() && p.first < 0)
        tabs << QTextOption::Tab(twipsToPixels(-p.first), QTextOption::LeftTab);
    f.setTabPositions(tabs);
    return f;
}

// Inserts the pending text with its format. The first block takes the paragraph format on the
// first insertion, since no paragraph break may have been seen yet.
void Reader::flush()
{
    if (pending_.isEmpty())
        return;
    if (firstBlock_) {
        cursor_.setBlockFormat(blockFormat());
        firstBlock_ = false;
    }
    cursor_.insertText(pending_, pendingFormat_);
    pending_.clear();
}

void Reader::put(QChar c)
{
    // Nothing is kept outside text destinations, inside hidden text or beyond the depth limit.
    if (st().dest != Dest::Text || st().chr.hidden || overflow_ > 0)
        return;
    // A high surrogate waits for the next character. Only a low surrogate right after it emits the
    // pair; a lone high is dropped by the next character and a lone low is dropped too.
    if (c.isHighSurrogate()) {
        highSurrogate_ = c;
        return;
    }
    const QTextCharFormat f = charFormat();
    // A format change flushes what came before, so every insertion shares one format.
    if (!pending_.isEmpty() && f != pendingFormat_)
        flush();
    pendingFormat_ = f;
    if (c.isLowSurrogate()) {
        if (!highSurrogate_.isNull())
            pending_ += highSurrogate_, pending_ += c;
        highSurrogate_ = QChar();
        return;
    }
    highSurrogate_ = QChar();
    pending_ += c;
}

// Ends the current block: pending text is flushed, the block takes the current paragraph format,
// and a new block begins. This is ignored outside text and beyond the depth limit.
void Reader::paragraph()
{
    if (st().dest != Dest::Text || overflow_ > 0)
        return;
    flush();
    cursor_.setBlockFormat(blockFormat());
    cursor_.insertBlock();
    firstBlock_ = false;
}

void Reader::fontTableText(unsigned char b)
{
    // A ';' stores the collected name under the font being defined, decoded with fromCp1250; name
    // bytes past 256 are dropped.
    if (b == ';') {
        if (fontBeingDefined_ >= 0) {
            fonts_[fontBeingDefined_].name = fromCp1250(fontName_.trimmed());
            fontBeingDefined_ = -1;
        }
        fontName_.clear();
    } else if (fontName_.size() < 256) {
        fontName_ += char(b);
    }
}

void Reader::colorTableText(unsigned char b)
{
    // Each ';' ends one colour entry. An entry with no \red, \green or \blue becomes an invalid
    // QColor, which charFormat treats as the default colour, as for the usual empty first entry.
    if (b != ';')
        return;
    colors_ << (colorHasComponents_ ? colorBeingDefined_ : QColor());
    colorBeingDefined_ = QColor(0, 0, 0);
    colorHasComponents_ = false;
}

void Reader::textByte(unsigned char b)
{
    // Raw line breaks are not text in RTF and are dropped before they can consume a fallback
    // count.
    if (b == '\r' || b == '\n')
        return;
    if (consumeSkip())
        return;
    switch (st().dest) {
    case Dest::FontTable: fontTableText(b); return;
    case Dest::ColorTable: colorTableText(b); return;
    case Dest::Skip: return;
    case Dest::Text: put(decode(b)); return;
    }
}

void Reader::group(bool open)
{
    pendingSkip_ = 0;
    if (open) {
        flush();
        // At the depth limit no state is pushed; overflow_ counts the extra opens so that their
        // closes are matched before any real pop.
        if (int(stack_.size()) >= kMaxDepth) {
            ++overflow_;
        } else {
            stack_.push_back(stack_.back());
        }
        groupStart_ = true;
        starDestination_ = false;
        return;
    }
    flush();
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    const Dest closing = st().dest;
    // The base group is never popped, so a stray '}' leaves the state as it is.
    if (stack_.size() > 1)
        stack_.pop_back();
    // A font's definition may lack its closing ';'.
    if (closing == Dest::FontTable && st().dest == Dest::FontTable && fontBeingDefined_ >= 0)
        fontTableText(';');
    // Leaving the font table altogether drops a half-defined font's name.
    if (closing == Dest::FontTable && st().dest != Dest::FontTable)
        fontBeingDefined_ = -1, fontName_.clear();
}

void Reader::controlSymbol(char c)
{
    if (c == '*') {
        // "{\*\word": still the start of the group, and a destination to skip when unknown.
        starDestination_ = true;
        return;
    }
    // Any symbol other than \* ends the group's start, so a later control word there sets no
    // destination.
    groupStart_ = false;
    switch (c) {
    case '\'': {
        // Two hex digits; anything else is taken as far as it goes.
        int value = 0, digits = 0;
        while (digits < 2 && !atEnd()) {
            const char h = in_[pos_];
            const int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                                                         : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
            if (d < 0)
                break;
            value = value * 16 + d;
            ++pos_, ++digits;
        }
        // A bare \' with no hex digit yields nothing and consumes no fallback count, while one
        // with digits counts as one fallback character.
        if (digits == 0)
            return;
        if (consumeSkip())
            return;
        if (st().dest == Dest::FontTable)
            fontTableText(value == ';' ? ' ' : (unsigned char)value);  // the name, not its end
        else if (st().dest == Dest::Text)
            put(decode((unsigned char)value));
        return;
    }
    default: break;
    }
    // The remaining symbols also count as one fallback character each.
    if (consumeSkip())
        return;
    switch (c) {
    case '\\':
    case '{':
    // Escaped braces and backslash go through textByte as literal bytes, so they reach whichever
    // destination is active.
    case '}': textByte((unsigned char)c); return;
    case '~': put(QChar(0x00A0)); return;
    case '_': put(QChar(0x2011)); return;
    case '-': return;
    case '\r':
    // A backslash before a raw line break is a paragraph mark.
    case '\n': paragraph(); return;
    case '\t': put(QLatin1Char('\t')); return;
    default: return;
    }
}

void Reader::controlWord()
{
    // Reads up to 32 letters, then an optional '-' only when a digit follows it, then digits; one
    // trailing space belongs to the word.
    const qsizetype start = pos_;
    while (!atEnd() && pos_ - start < 32 && std::isalpha((unsigned char)in_[pos_]))
        ++pos_;
    const QByteArray word = in_.mid(start, pos_ - start);
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    if (!atEnd() && in_[pos_] == '-' && pos_ + 1 < in_.size() && std::isdigit((unsigned char)in_[pos_ + 1]))
        negative = true, ++pos_;
    int digits = 0;
    while (!atEnd() && std::isdigit((unsigned char)in_[pos_])) {
        // Digits past the tenth are consumed but ignored, which keeps param within range; for
        // example \fs123456789012 keeps 1234567890. The result is then clamped to the int range.
        if (digits++ < 10)
            param = param * 10 + (in_[pos_] - '0');
        hasParam = true;
        ++pos_;
    }
    if (!atEnd() && in_[pos_] == ' ')
        ++pos_;
    param = qBound(-2147483647LL, negative ? -param : param, 2147483647LL);
    const int n = int(param);
    // Whether this word opens its group, and whether \* came before it, are taken and reset here,
    // so only the first word of a group can set a destination.
    const bool first = groupStart_;
    groupStart_ = false;
    const bool star = starDestination_;
    starDestination_ = false;

    if (word == "bin") {
        // Raw bytes follow; they are never text.
        pos_ = qMin(in_.size(), pos_ + qMax<qsizetype>(0, n));
        return;
    }
    if (word == "u") {
        if (consumeSkip())
            return;
        // N is a UTF-16 unit, where negative values are its signed form; for example -4064 gives
        // 61472. Afterwards up to uc fallback characters, capped at 16, are dropped.
        put(QChar(char16_t(n < 0 ? n + 65536 : n)));
        pendingSkip_ = qBound(0, st().uc, 16);
        return;
    }
    if (consumeSkip())
        return;

    // Destinations: the first control word of a group.
    static const QSet<QByteArray> kSkipped = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "pgdsctbl",
        "fldinst", "filetbl", "private", "nonshppict", "shp", "shpinst", "bkmkstart", "bkmkend", "xe", "tc",
        "txe", "atnid", "atnauthor", "field_inst", "userprops", "docvar", "template", "pn", "mmathPr", "fchars",
        "lchars", "pgptbl", "wgrffmtfilter", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "objdata", "picprop"};
    if (first && word == "fonttbl") {
        st().dest = Dest::FontTable;
        return;
    }
    if (first && word == "colortbl") {
        // A new colour table replaces any earlier one.
        st().dest = Dest::ColorTable;
        colors_.clear();
        return;
    }
    // Any \* destination other than shppict is skipped, whether known or not.
    if (first && (kSkipped.contains(word) || (star && word != "shppict"))) {
        st().dest = Dest::Skip;
        return;
    }
    if (first && word == "shppict")
        return;  // a picture for the writers that draw it; its \pict is skipped
    if (skipping())
        return;

    Group &g = st();
    // Inside the font table only the font number, charset and code page matter; \f starts a fresh
    // entry, replacing any earlier font with the same number.
    if (g.dest == Dest::FontTable) {
        if (word == "f")
            fontBeingDefined_ = n, fontName_.clear(), fonts_[n] = Font();
        else if (word == "fcharset" && fontBeingDefined_ >= 0)
            fonts_[fontBeingDefined_].codePage = codePageOfCharset(n);
        else if (word == "cpg" && fontBeingDefined_ >= 0 && n > 0)
            fonts_[fontBeingDefined_].codePage = n;
        return;
    }
    if (g.dest == Dest::ColorTable) {
        // Components are clamped to 0..255 and mark the entry as defined.
        const int v = qBound(0, n, 255);
        if (word == "red")
            colorBeingDefined_.setRed(v), colorHasComponents_ = true;
        else if (word == "green")
            colorBeingDefined_.setGreen(v), colorHasComponents_ = true;
        else if (word == "blue")
            colorBeingDefined_.setBlue(v), colorHasComponents_ = true;
        return;
    }

    // Toggles are on without a value or with a nonzero one, so \b0 turns bold off.
    const bool on = !hasParam || n != 0;
    CharState &c = g.chr;
    ParaState &p = g.para;
    // Document
    if (word == "ansicpg") {
        if (n > 0)
            docCodePage_ = n;
    } else if (word == "deff") {
        defaultFont_ = n;
    } else if (word == "uc") {
        g.uc = qBound(0, n, 16);
    }
    // Characters
    else if (word == "plain") {
        c = CharState();
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
               word == "ulth" || word == "ulwave") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "strike" || word == "striked") {
        c.strike = on;
    } else if (word == "v") {
        c.hidden = on;
    } else if (word == "fs") {
        // \fs without a positive value resets to 12 pt, and larger values are capped at 3276
        // half-points.
        c.halfPoints = hasParam && n > 0 ? qMin(n, 3276) : 24;
    } else if (word == "f") {
        c.font = n;
    } else if (word == "cf") {
        c.color = n;
    } else if (word == "super") {
        c.vertical = 1;
    } else if (word == "sub") {
        c.vertical = -1;
    } else if (word == "nosupersub") {
        c.vertical = 0;
    }
    // Paragraphs
    else if (word == "pard") {
        p = ParaState();
    } else if (word == "ql") {
        p.align = Qt::AlignLeft;
    } else if (word == "qc") {
        p.align = Qt::AlignHCenter;
    } else if (word == "qr") {
        p.align = Qt::AlignRight;
    } else if (word == "qj") {
        p.align = Qt::AlignJustify;
    } else if (word == "li" || word == "lin") {
        // Indents are clamped to plus or minus 100000 twips, while spacing before and after cannot
        // be negative.
        p.left = qBound(-100000, n, 100000);
    } else if (word == "ri" || word == "rin") {
        p.right = qBound(-100000, n, 100000);
    } else if (word == "fi") {
        p.first = qBound(-100000, n, 100000);
    } else if (word == "sb") {
        p.before = qBound(0, n, 100000);
    } else if (word == "sa") {
        p.after = qBound(0, n, 100000);
    } else if (word == "tx" || word == "tb") {
        // At most 64 stops are kept per paragraph, and \tb bar tabs become left tabs like the
        // rest.
        if (p.tabs.size() < 64)
            p.tabs << qBound(0, n, 100000);
    }
    // Special characters
    else if (word == "par" || word == "sect" || word == "page" || word == "row") {
        // Section, page and row ends all become paragraph breaks, and cells become tabs.
        paragraph();
    } else if (word == "line") {
        put(QChar(QChar::LineSeparator));
    } else if (word == "tab" || word == "cell") {
        put(QLatin1Char('\t'));
    } else if (word == "emdash") {
        put(QChar(0x2014));
    } else if (word == "endash") {
        put(QChar(0x2013));
    } else if (word == "bullet") {
        put(QChar(0x2022));
    } else if (word == "lquote") {
        put(QChar(0x2018));
    } else if (word == "rquote") {
        put(QChar(0x2019));
    } else if (word == "ldblquote") {
        put(QChar(0x201C));
    } else if (word == "rdblquote") {
        put(QChar(0x201D));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        put(QLatin1Char(' '));
    }
}

void Reader::run()
{
    // Braces open and close groups. A backslash starts a control word when a letter follows and a
    // control symbol otherwise, and a lone backslash at the end stops the read. A plain text byte
    // ends the group's start.
    while (!atEnd()) {
        const unsigned char b = (unsigned char)in_[pos_++];
        if (b == '{') {
            group(true);
        } else if (b == '}') {
            group(false);
        } else if (b == '\\') {
            if (atEnd())
                break;
            const char c = in_[pos_];
            if (std::isalpha((unsigned char)c)) {
                controlWord();
            } else {
                ++pos_;
                controlSymbol(c);
            }
        } else {
            groupStart_ = false;
            textByte(b);
        }
    }
    flush();
    // The last block takes the paragraph format in force at the end of the input.
    cursor_.setBlockFormat(blockFormat());
}
}  // namespace

bool readRtf(const QByteArray &bytes, QTextDocument *document)
{
    qsizetype i = 0;
    // RTF is accepted after leading spaces, tabs and line breaks. The document is cleared only
    // once the signature matches, so a false return leaves it untouched.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (!bytes.mid(i, 5).startsWith("{\\rtf"))
        return false;
    document->clear();
    // The body is a copy kept alive through run, since Reader holds only a reference.
    const QByteArray body = bytes.mid(i);
    Reader(body, document).run();
    return true;
}

void readRichOrPlainText(const QByteArray &bytes, QTextDocument *document)
{
    if (readRtf(bytes, document))
        return;
    // Input that is not RTF is decoded as UTF-8 or, if any sequence is invalid, with fromCp1250; a
    // leading byte-order mark is removed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromCp1250(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    document->setPlainText(text);
}
}  // namespace tessaly
