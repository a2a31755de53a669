// Any bytes offered as a bitmap file to the straight 24-bit reader: read whole, or left to the
// decoder, never a crash or a read outside the picture.
#include "designer/effects/BmpFile.h"
#include "platform/core/IoError.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The layout alone, with the size the bytes have and with a size they claim.
    (void)tessaly::bmp24Layout(data, size, size);
    const int fd = memfd_create("bmp24", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    try {
        if (auto b = tessaly::readBmp24Fd(fd)) {
            if (b->isEmpty() || b->byteCount() > qsizetype(size))
                std::abort();  // rows come only from the file's bytes
        }
    } catch (const tessaly::IoError &) {
    } catch (const std::length_error &) {
    }
    ::close(fd);
    return 0;
}
