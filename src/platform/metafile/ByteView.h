#pragma once
#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace tessaly::metafile {

// Thrown when a record reaches past its own bytes; playing stops there.
struct Fault {};

// A bounds-checked little-endian view over a record or stream. Every read outside the view
// throws Fault instead of touching memory it does not own.
class ByteView {
public:
    ByteView() = default;
    ByteView(const uchar *data, size_t size) : m_data(data), m_size(size) {}

    size_t size() const { return m_size; }
    const uchar *data() const { return m_data; }
    bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    void need(size_t offset, size_t count) const
    {
        if (!has(offset, count))
            throw Fault{};
    }
    uint8_t u8(size_t o) const { need(o, 1); return m_data[o]; }
    uint16_t u16(size_t o) const { need(o, 2); return uint16_t(m_data[o] | (m_data[o + 1] << 8)); }
    int16_t i16(size_t o) const { return int16_t(u16(o)); }
    uint32_t u32(size_t o) const
    {
        need(o, 4);
        return uint32_t(m_data[o]) | (uint32_t(m_data[o + 1]) << 8) | (uint32_t(m_data[o + 2]) << 16)
            | (uint32_t(m_data[o + 3]) << 24);
    }
    int32_t i32(size_t o) const { return int32_t(u32(o)); }
    float f32(size_t o) const
    {
        const uint32_t v = u32(o);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // A sub-view; throws when it does not fit.
    ByteView sub(size_t offset, size_t count) const
    {
        need(offset, count);
        return ByteView(m_data + offset, count);
    }
    // Like sub() but clipped to what is there; for trailing data whose length is only a hint.
    ByteView tail(size_t offset) const
    {
        if (offset >= m_size)
            return {};
        return ByteView(m_data + offset, m_size - offset);
    }

private:
    const uchar *m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace tessaly::metafile
