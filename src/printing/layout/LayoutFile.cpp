/*
 * Holds a layout file as raw byte lines and reads or rewrites single values inside its blocks, so
 * a save reproduces every untouched byte. fromBytes and load split the bytes and record whether
 * the last line had a break; toBytes and save join the lines again with CR LF. Block k starts at
 * line k * kBlockLines, and the enum below gives each field's offset within it. layout() parses a
 * whole block and setMargins() rewrites two of its lines; both call checkIndex first, so their
 * index must be below layoutCount().
 */
#include "printing/layout/LayoutFile.h"
#include "platform/core/UiTexts.h"
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/LineFile.h"

#include <QDir>

namespace tessaly {
namespace {
// Line offsets inside a block.
enum : int {
    // Offset 0 is the block's header line, which nothing here reads; the name follows it.
    kName = 1,
    // Card width begins eight consecutive number lines at offsets 2..9 (width, height, rows,
    // columns, top, left, column gap, row gap), which layout() walks in that order.
    kCardWidth = 2,
    kTopMargin = 6,
    kLeftMargin = 7,
    // Orientation, note1 and note2 follow paper at 11..13, the last line of the 14-line block.
    kPaper = 10,
};

QString fileMessage(UiText what, const QString &path, const IoError &e)
{
    // The path is shown with the platform's native separators, followed by the underlying I/O
    // error text.
    return uiText(what).arg(QDir::toNativeSeparators(path), e.text());
}
}  // namespace

LayoutFile LayoutFile::fromBytes(const QByteArray &bytes)
{
    LayoutFile f;
    f.lines_ = splitLines(bytes, &f.finalBreak_);
    return f;
}

QByteArray LayoutFile::toBytes() const { return joinLinesCrLf(lines_, finalBreak_); }

LayoutFile LayoutFile::load(const QString &path)
{
    try {
        return fromBytes(readWholeFile(path));
    } catch (const IoError &e) {
        // The same error code is rethrown with a message that names the file, so a caller can show
        // it as it is.
        throw IoError(e.code(), fileMessage(UiText::LayoutNotOpened, path, e));
    }
}

void LayoutFile::save(const QString &path) const
{
    try {
        writeFileAtomic(path, toBytes());
    } catch (const IoError &e) {
        throw IoError(e.code(), fileMessage(UiText::LayoutNotCreated, path, e));
    }
}

// Subtracting one means a line must follow each counted block: 29 lines give (29 - 1) / 14 = 2
// blocks, but 28 lines give 27 / 14 = 1.
int LayoutFile::layoutCount() const { return lines_.isEmpty() ? 0 : int((lines_.size() - 1) / kBlockLines); }

QStringList LayoutFile::names() const
{
    QStringList out;
    const int n = layoutCount();
    out.reserve(n);
    for (int k = 0; k < n; ++k)
        out << value(k * kBlockLines + kName);
    return out;
}

QString LayoutFile::value(int line) const
{
    const QByteArray &l = lines_.at(line);
    const qsizetype eq = l.indexOf('=');
    // Only the bytes after the first '=' are decoded, so a value may itself contain '='.
    return eq < 0 ? fromCp1250(l) : fromCp1250(l.constData() + eq + 1, l.size() - eq - 1);
}

void LayoutFile::setValue(int line, const QString &value)
{
    QByteArray &l = lines_[line];
    const qsizetype eq = l.indexOf('=');
    // A line without '=' loses its old text and becomes "=value" with an empty key.
    l = (eq < 0 ? QByteArray() : l.left(eq)) + '=' + toCp1250(value);
}

void LayoutFile::checkIndex(int index) const
{
    if (index < 0 || index >= layoutCount())
        throw LayoutError(uiText(UiText::LayoutIndex).arg(index));
}

SheetLayout LayoutFile::layout(int index) const
{
    checkIndex(index);
    const int b = index * kBlockLines;
    SheetLayout s;
    s.name = value(b + kName);
    // The pointer table follows the file's line order: field i comes from offset kCardWidth + i,
    // so reordering either side breaks the mapping.
    int *numbers[] = {&s.cardWidth, &s.cardHeight, &s.rows,       &s.columns,
                      &s.topMargin, &s.leftMargin, &s.columnGap, &s.rowGap};
    for (int i = 0; i < 8; ++i)
        *numbers[i] = parseLayoutInt(value(b + kCardWidth + i));
    s.paper = value(b + kPaper);
    s.orientation = value(b + kPaper + 1);
    s.note1 = value(b + kPaper + 2);
    s.note2 = value(b + kPaper + 3);
    return s;
}

void LayoutFile::setMargins(int index, std::optional<int> topPixels, std::optional<int> leftPixels)
{
    checkIndex(index);
    // Convert both first so a margin out of range changes neither line.
    const std::optional<int> top = topPixels ? std::optional<int>(pixelsToHundredthsMm(*topPixels)) : std::nullopt;
    const std::optional<int> left = leftPixels ? std::optional<int>(pixelsToHundredthsMm(*leftPixels)) : std::nullopt;
    const int b = index * kBlockLines;
    // A margin passed as nullopt leaves its line byte for byte.
    if (top)
        setValue(b + kTopMargin, QString::number(*top));
    if (left)
        setValue(b + kLeftMargin, QString::number(*left));
}
}  // namespace tessaly
