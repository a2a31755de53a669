/*
 * Reads, edits and writes the per-queue printer calibration file, and folds a front calibration
 * into the one used for back pages. fromBytes keeps the lines before the first header as they are
 * and gives each header a Section with its raw lines; get parses a section's key lines when asked,
 * and set rewrites or inserts lines in place, so toBytes gives back unknown lines and keys
 * unchanged. Sections match by name without regard to case and the first match wins, so a later
 * section of the same name is kept but never read or written.
 */
#include "printing/printer/PrinterCalibration.h"
#include "platform/core/UiTexts.h"

#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/LineFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tessaly {
namespace {
bool isHeader(const QByteArray &line, QString *name)
{
    // Whitespace around the line and inside the brackets is ignored, so "  [ Office ]  " is a
    // header named "Office"; "[]" passes with an empty name.
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    *name = fromCp1250(t.mid(1, t.size() - 2)).trimmed();
    return true;
}

// The key of a "key=value" line, lower case and trimmed; empty for other lines.
QByteArray keyOf(const QByteArray &line)
{
    const int eq = line.indexOf('=');
    // An '=' at the very start gives no key, so "=5" counts as an unknown line; the key is
    // lower-cased, so "DX=5" is read as dx.
    return eq <= 0 ? QByteArray() : line.left(eq).trimmed().toLower();
}

// A whole number that fits the limits is taken as it is, one outside them is clamped, and
// anything else leaves the fallback.
int readValue(const QByteArray &line, int fallback, int low, int high)
{
    bool ok = false;
    // The caller's key test has already found an '='; a value such as "1e3", "12mm" or one too big
    // for qlonglong fails toLongLong and leaves the fallback, while "1200" for sx is clamped to
    // 1100.
    const qlonglong v = line.mid(line.indexOf('=') + 1).trimmed().toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(v, low, high)) : fallback;
}
}  // namespace

Calibration Calibration::clamped() const
{
    return {std::clamp(dx, -kOffsetLimit, kOffsetLimit), std::clamp(dy, -kOffsetLimit, kOffsetLimit),
            std::clamp(sx, kScaleMin, kScaleMax), std::clamp(sy, kScaleMin, kScaleMax),
            std::clamp(bdx, -kOffsetLimit, kOffsetLimit), std::clamp(bdy, -kOffsetLimit, kOffsetLimit)};
}

Calibration Calibration::backPage() const
{
    const Calibration c = clamped();
    // The back gets the sum of both offsets, clamped again, and its own back offsets are 0: dx 480
    // with bdx 40 gives 520, held at 500.
    return Calibration{c.dx + c.bdx, c.dy + c.bdy, c.sx, c.sy}.clamped();
}

QString CalibrationFile::pathIn(const QString &programDir) { return QDir(programDir).filePath(fileName()); }

CalibrationFile CalibrationFile::fromBytes(const QByteArray &bytes)
{
    CalibrationFile f;
    for (const QByteArray &line : splitLines(bytes)) {
        QString name;
        // A repeated header starts another section rather than joining the first.
        if (isHeader(line, &name))
            f.sections_.append({name, {}});
        else if (f.sections_.isEmpty())
            f.preamble_.append(line);
        else
            f.sections_.last().lines.append(line);
    }
    return f;
}

QByteArray CalibrationFile::toBytes() const
{
    QList<QByteArray> lines = preamble_;
    for (const Section &s : sections_) {
        // Each header is rebuilt from its trimmed name, so spacing inside or around the brackets
        // is not kept; every other line goes back byte for byte.
        lines.append('[' + toCp1250(s.name) + ']');
        lines.append(s.lines);
    }
    return joinLinesCrLf(lines);
}

CalibrationFile CalibrationFile::load(const QString &path)
{
    if (!QFile::exists(path))
        return {};
    return fromBytes(readWholeFile(path));
}

void CalibrationFile::save(const QString &path) const { writeFileAtomic(path, toBytes()); }

void CalibrationFile::createIfMissing(const QString &path)
{
    if (!QFile::exists(path))
        writeFileAtomic(path, QByteArray());
}

QStringList CalibrationFile::queues() const
{
    QStringList out;
    for (const Section &s : sections_)
        out.append(s.name);
    return out;
}

const CalibrationFile::Section *CalibrationFile::find(const QString &queue) const
{
    for (const Section &s : sections_)
        if (s.name.compare(queue, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

Calibration CalibrationFile::get(const QString &queue) const
{
    Calibration c;
    const Section *s = find(queue);
    if (!s)
        return c;
    for (const QByteArray &line : s->lines) {
        const QByteArray key = keyOf(line);
        // Each matching line overwrites the one before, so the last readable line of a key wins;
        // an unreadable one keeps what an earlier line gave, as the current value is its fallback.
        if (key == "dx")
            c.dx = readValue(line, c.dx, -Calibration::kOffsetLimit, Calibration::kOffsetLimit);
        else if (key == "dy")
            c.dy = readValue(line, c.dy, -Calibration::kOffsetLimit, Calibration::kOffsetLimit);
        else if (key == "sx")
            c.sx = readValue(line, c.sx, Calibration::kScaleMin, Calibration::kScaleMax);
        else if (key == "sy")
            c.sy = readValue(line, c.sy, Calibration::kScaleMin, Calibration::kScaleMax);
        else if (key == "bdx")
            c.bdx = readValue(line, c.bdx, -Calibration::kOffsetLimit, Calibration::kOffsetLimit);
        else if (key == "bdy")
            c.bdy = readValue(line, c.bdy, -Calibration::kOffsetLimit, Calibration::kOffsetLimit);
    }
    return c;
}

void CalibrationFile::set(const QString &queue, const Calibration &calibration)
{
    const QString name = queue.trimmed();
    // The name must also come back unchanged through Windows-1250, so a character the code page
    // lacks is refused.
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))
        || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) || fromCp1250(toCp1250(name)) != name)
        throw IoError(kInvalidFilename, uiText(UiText::InvalidPrinterName).arg(queue));
    const Calibration c = calibration.clamped();
    Section *s = const_cast<Section *>(find(name));
    if (!s) {
        sections_.append({name, {}});
        s = &sections_.last();
    }
    const std::pair<QByteArray, int> values[] = {{"dx", c.dx},  {"dy", c.dy},  {"sx", c.sx},
                                                 {"sy", c.sy},  {"bdx", c.bdx}, {"bdy", c.bdy}};
    for (const auto &[key, value] : values) {
        const QByteArray line = key + '=' + QByteArray::number(value);
        const bool backKey = key.startsWith('b');
        bool done = false;
        for (QByteArray &l : s->lines) {
            if (keyOf(l) == key) {
                // Every line of the key is rewritten, so a later duplicate cannot override it.
                l = line;
                done = true;
            }
        }
        // A missing back key is left out while its value is 0, but one already in the section is
        // rewritten, even to 0.
        if (!done && !(backKey && value == 0)) {
            // After the section's last key line, before any blank lines that end it.
            qsizetype at = s->lines.size();
            // With the lines "dx=5", "", "" the loop stops at 1, so a new key goes in right after
            // dx=5.
            while (at > 0 && s->lines[at - 1].trimmed().isEmpty())
                --at;
            s->lines.insert(at, line);
        }
    }
}

Calibration calibrationFor(const QString &programDir, const QString &queue)
{
    try {
        return CalibrationFile::load(CalibrationFile::pathIn(programDir)).get(queue);
    } catch (const IoError &) {
        // An IoError from reading gives the identity instead of stopping the print.
        return {};
    }
}
}  // namespace tessaly
