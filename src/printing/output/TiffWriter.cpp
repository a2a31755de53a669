#include "printing/output/TiffWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tessaly {
namespace {
constexpr int kClear = 256, kEndOfInformation = 257, kFirstCode = 258, kTableFull = 4094;
// Uncompressed bytes per strip, at least one row.
constexpr int kStripBytes = 128 * 1024;

// TIFF's LZW: codes of 9 to 12 bits, most significant bit first, a clear code at the start of
// every strip and whenever the table fills. The string table is a direct child table (prefix
// code x next byte), so each input byte costs one look-up; only the entries set since the last
// clear are reset.
class LzwEncoder {
public:
    LzwEncoder() : child_(new uint16_t[4096 * 256]()) {}

    void strip(const uint8_t *data, size_t size, QByteArray &out)
    {
        out_ = &out;
        bits_ = 0;
        pending_ = 0;
        width_ = 9;
        put(kClear);
        reset();
        if (size == 0) {
            put(kEndOfInformation);
            flush();
            return;
        }
        uint32_t prefix = data[0];
        for (size_t i = 1; i < size; ++i) {
            // Runs of zeros (flat areas after the predictor) make most of a page. Their strings
            // are all in the table up to the longest one, so a run is matched in one step.
            bool known = false;  // the string is known to end here: no look-up needed
            if (data[i] == 0 && zeroLength_[prefix] > 0) {
                const int have = zeroLength_[prefix];
                const size_t most = std::min(size - i, size_t(longestZeros_ - have));
                const size_t run = zeroRun(data + i, most);
                prefix = zeroCode_[have + int(run)];
                i += run;
                if (i >= size)
                    break;
                known = data[i] == 0;  // the longest zero string cannot grow from the table
            }
            const uint32_t slot = prefix << 8 | data[i];
            if (!known) {
                if (const uint16_t code = child_[slot]) {
                    prefix = code;
                    continue;
                }
            }
            put(prefix);
            child_[slot] = uint16_t(next_);
            used_.push_back(slot);
            const int zeros = data[i] == 0 && zeroLength_[prefix] > 0 ? zeroLength_[prefix] + 1 : 0;
            zeroLength_[next_] = uint16_t(zeros);
            if (zeros) {
                zeroCode_[zeros] = uint16_t(next_);
                longestZeros_ = zeros;
            }
            prefix = data[i];
            added();
        }
        put(prefix);
        // The reader adds one more entry before it reads the end code, and widens its codes by it.
        added();
        put(kEndOfInformation);
        flush();
    }

private:
    // How many of the first `most` bytes are zero, eight at a time while it can.
    static size_t zeroRun(const uint8_t *p, size_t most)
    {
        size_t run = 0;
        while (run + 8 <= most) {
            uint64_t word;
            memcpy(&word, p + run, 8);
            if (word)
                break;
            run += 8;
        }
        while (run < most && p[run] == 0)
            ++run;
        return run;
    }
    void reset()
    {
        for (uint32_t slot : used_)
            child_[slot] = 0;
        used_.clear();
        next_ = kFirstCode;
        zeroLength_[0] = 1;
        zeroCode_[1] = 0;
        longestZeros_ = 1;
    }
    void added()
    {
        ++next_;
        if (next_ == kTableFull) {
            put(kClear);
            reset();
            width_ = 9;
        } else if (next_ > (1 << width_) - 1) {
            ++width_;
        }
    }
    void put(uint32_t code)
    {
        bits_ = bits_ << width_ | code;
        pending_ += width_;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_->append(char(bits_ >> pending_));
        }
    }
    void flush()
    {
        if (pending_ > 0)
            out_->append(char(bits_ << (8 - pending_)));
        pending_ = 0;
    }

    std::unique_ptr<uint16_t[]> child_;
    // For each code, the length of its string when that is all zeros, else 0; and the code of
    // each such string by length. A new zero string is always one longer than the longest.
    uint16_t zeroLength_[4096] = {};
    uint16_t zeroCode_[4096] = {};
    int longestZeros_ = 1;
    std::vector<uint32_t> used_;
    QByteArray *out_ = nullptr;
    uint64_t bits_ = 0;
    int pending_ = 0;
    int width_ = 9;
    int next_ = kFirstCode;
};

void put16(QByteArray &b, uint16_t v)
{
    const uint16_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 2);
}
void put32(QByteArray &b, uint32_t v)
{
    const uint32_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 4);
}
void set32(QByteArray &b, qsizetype at, uint32_t v)
{
    const uint32_t le = qToLittleEndian(v);
    memcpy(b.data() + at, &le, 4);
}

enum Type : uint16_t { Short = 3, Long = 4, Rational = 5 };
struct Tag {
    uint16_t tag;
    Type type;
    uint32_t count;
    uint32_t value;  // or, when `extra` is set, the offset filled in later
    QByteArray extra;
};
}  // namespace

QByteArray encodeTiffLzw(const QImage &picture, int dotsPerMetre)
{
    const QImage src = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const size_t rowBytes = size_t(w) * 3;
    const int rowsPerStrip = h > 0 ? std::max(1, std::min(h, int(kStripBytes / std::max<size_t>(rowBytes, 1)))) : 1;
    const int strips = h > 0 ? (h + rowsPerStrip - 1) / rowsPerStrip : 0;

    QByteArray out;
    out.reserve(qsizetype(rowBytes) * h / 8 + 4096);
    out.append("II", 2);
    put16(out, 42);
    put32(out, 0);  // where the directory starts, once known

    // Rows as RGB bytes, each byte less the same colour of the pixel to its left (the
    // horizontal predictor), compressed strip by strip.
    LzwEncoder lzw;
    std::vector<uint8_t> buffer(rowBytes * size_t(rowsPerStrip));
    QList<uint32_t> offsets, counts;
    for (int first = 0; first < h; first += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, h - first);
        uint8_t *o = buffer.data();
        for (int y = first; y < first + rows; ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            uint8_t r0 = 0, g0 = 0, b0 = 0;
            for (int x = 0; x < w; ++x, o += 3) {
                const uint8_t r = uint8_t(qRed(in[x])), g = uint8_t(qGreen(in[x])), b = uint8_t(qBlue(in[x]));
                o[0] = uint8_t(r - r0);
                o[1] = uint8_t(g - g0);
                o[2] = uint8_t(b - b0);
                r0 = r;
                g0 = g;
                b0 = b;
            }
        }
        offsets.append(uint32_t(out.size()));
        lzw.strip(buffer.data(), rowBytes * size_t(rows), out);
        counts.append(uint32_t(out.size()) - offsets.last());
        if (out.size() % 2)
            out.append('\0');  // values start on word boundaries
    }

    QByteArray eights, ones, stripOffsets, stripCounts, resolution;
    for (int i = 0; i < 3; ++i) {
        put16(eights, 8);
        put16(ones, 1);
    }
    for (int i = 0; i < strips; ++i) {
        put32(stripOffsets, offsets[i]);
        put32(stripCounts, counts[i]);
    }
    const uint32_t dpi = uint32_t(std::max(1L, std::lround(dotsPerMetre * 0.0254)));
    put32(resolution, dpi);
    put32(resolution, 1);
    auto inlineOr = [](QByteArray &bytes, uint32_t single) { return bytes.size() <= 4 ? single : 0u; };
    std::vector<Tag> tags = {
        {254, Long, 1, 0, {}},
        {256, Long, 1, uint32_t(w), {}},
        {257, Long, 1, uint32_t(h), {}},
        {258, Short, 3, 0, eights},
        {259, Short, 1, 5, {}},  // LZW
        {262, Short, 1, 2, {}},  // RGB
        {266, Short, 1, 1, {}},
        {273, Long, uint32_t(strips), inlineOr(stripOffsets, strips ? offsets[0] : 0), strips > 1 ? stripOffsets : QByteArray()},
        {274, Short, 1, 1, {}},
        {277, Short, 1, 3, {}},
        {278, Long, 1, uint32_t(rowsPerStrip), {}},
        {279, Long, uint32_t(strips), inlineOr(stripCounts, strips ? counts[0] : 0), strips > 1 ? stripCounts : QByteArray()},
        {282, Rational, 1, 0, resolution},
        {283, Rational, 1, 0, resolution},
        {284, Short, 1, 1, {}},
        {296, Short, 1, 2, {}},  // inches
        {317, Short, 1, 2, {}},  // horizontal differencing
        {339, Short, 3, 0, ones},
    };
    // Values too long for their entry go in front of the directory.
    for (Tag &t : tags) {
        if (t.extra.isEmpty())
            continue;
        t.value = uint32_t(out.size());
        out.append(t.extra);
    }
    const uint32_t directory = uint32_t(out.size());
    set32(out, 4, directory);
    put16(out, uint16_t(tags.size()));
    for (const Tag &t : tags) {
        put16(out, t.tag);
        put16(out, t.type);
        put32(out, t.count);
        if (t.type == Short && t.count == 1 && t.extra.isEmpty()) {
            put16(out, uint16_t(t.value));
            put16(out, 0);
        } else {
            put32(out, t.value);
        }
    }
    put32(out, 0);  // no further directory
    return out;
}
}  // namespace tessaly
