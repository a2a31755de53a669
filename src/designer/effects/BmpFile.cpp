#include "designer/effects/BmpFile.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/IoVec.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <span>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tessaly {

namespace {
constexpr size_t kFileHeader = 14, kInfoHeader = 40;
constexpr int kMaxPieces = 1024;  // iovecs a call, what every system takes

uint32_t le16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t *p) { return le16(p) | le16(p + 2) << 16; }

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads into the pieces from `offset` on until they are full; false at the end of the file.
bool readPieces(int fd, std::vector<iovec> &iov, off_t offset)
{
    size_t at = 0;
    while (at < iov.size()) {
        const int count = int(std::min<size_t>(iov.size() - at, kMaxPieces));
        ssize_t n = ::preadv(fd, iov.data() + at, count, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError::fromErrno(errno);
        }
        if (n == 0)
            return false;
        offset += n;
        advanceIoVec(iov, at, n);
    }
    return true;
}
}  // namespace

std::optional<Bmp24Layout> bmp24Layout(const uint8_t *head, size_t size, uint64_t fileSize)
{
    if (size < kFileHeader + kInfoHeader || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const uint32_t infoSize = le32(head + 14);
    // The header kinds that keep the classic fields in place; the pixels lie at dataOffset.
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return std::nullopt;
    const auto width = int32_t(le32(head + 18)), height = int32_t(le32(head + 22));
    if (le16(head + 26) != 1 || le16(head + 28) != 24 || le32(head + 30) != 0)  // planes, bits, BI_RGB
        return std::nullopt;
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return std::nullopt;
    Bmp24Layout l;
    l.width = width;
    l.height = height < 0 ? -height : height;
    l.topDown = height < 0;
    l.dataOffset = le32(head + 10);
    l.rowBytes = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
    if (l.dataOffset < kFileHeader + infoSize || l.dataOffset > fileSize)
        return std::nullopt;
    // Every stored row whole, padding included.
    if (l.rowBytes * uint64_t(l.height) > fileSize - l.dataOffset)
        return std::nullopt;
    return l;
}

std::optional<Bitmap24> readBmp24Fd(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        throw IoError::fromErrno(errno);
    if (S_ISDIR(st.st_mode))
        throw IoError::fromErrno(EISDIR);
    uint8_t head[kFileHeader + kInfoHeader];
    std::vector<iovec> headIov{{head, sizeof head}};
    if (!S_ISREG(st.st_mode) || !readPieces(fd, headIov, 0))
        return std::nullopt;  // too short, or not a file whose size is known
    const auto layout = bmp24Layout(head, sizeof head, uint64_t(st.st_size));
    if (!layout)
        return std::nullopt;
    Bitmap24 out(layout->width, layout->height);
    // Each stored row into its place, its padding into a scrap.
    uint8_t scrap[4];
    const size_t pad = size_t(layout->rowBytes) - size_t(out.stride());
    std::vector<iovec> iov;
    iov.reserve(size_t(out.height()) * (pad ? 2 : 1));
    for (int i = 0; i < out.height(); ++i) {
        iov.push_back({out.row(layout->topDown ? i : out.height() - 1 - i), size_t(out.stride())});
        if (pad)
            iov.push_back({scrap, pad});
    }
    if (!readPieces(fd, iov, off_t(layout->dataOffset)))
        return std::nullopt;  // the file shrank under us: let the decoder report it
    return out;
}

std::optional<Bitmap24> readBmp24File(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        throw IoError(kInvalidFilename, ioErrorText(kInvalidFilename));
    Fd f;
    f.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        throw IoError::fromErrno(errno);
    return readBmp24Fd(f.fd);
}

void writeBmp24File(const QString &path, const Bitmap24 &bitmap)
{
    // The bytes of encodeBmp24: its header, then the rows from the bottom with their padding.
    const QByteArray head = bmp24Header(bitmap.width(), bitmap.height());
    const size_t rowBytes = (size_t(bitmap.stride()) + 3) & ~size_t(3);
    static const char zeros[4] = {};
    const size_t pad = rowBytes - size_t(bitmap.stride());
    std::vector<std::span<const char>> pieces;
    pieces.reserve(1 + size_t(bitmap.height()) * 2);
    pieces.emplace_back(head.constData(), size_t(head.size()));
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        pieces.emplace_back(reinterpret_cast<const char *>(bitmap.row(y)), size_t(bitmap.stride()));
        if (pad)
            pieces.emplace_back(zeros, pad);
    }
    writeFileAtomic(path, pieces);
}

}  // namespace tessaly
