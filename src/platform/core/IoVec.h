#pragma once
#include <sys/uio.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tessaly {
// After a vectored read or write moved n bytes: skips the buffers that are done and shortens
// the one it stopped in, so the next call goes on from iov[at].
inline void advanceIoVec(std::vector<iovec> &iov, size_t &at, ssize_t n)
{
    while (n > 0 && at < iov.size()) {
        const size_t used = std::min(size_t(n), iov[at].iov_len);
        iov[at].iov_base = static_cast<char *>(iov[at].iov_base) + used;
        iov[at].iov_len -= used;
        n -= ssize_t(used);
        if (iov[at].iov_len == 0)
            ++at;
    }
}
}  // namespace tessaly
