/*
 * Turns errno values into the program's IoCode numbers and user texts, and reads or writes files
 * directly with POSIX calls. readWholeFile and writeFileAtomic hold descriptors in Fd, so every
 * thrown error closes them. writeFileAtomic writes into a fresh temporary file in the same
 * directory, then sets its mode, syncs it, closes it and renames it over the target. It refuses
 * when an existing target could not be opened for writing, and copies that target's permission
 * bits.
 */
#include "platform/core/FileIo.h"
#include "platform/core/IoVec.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tessaly {

IoError::IoError(int code, const QString &text)
    : std::runtime_error(text.toStdString()), code_(code), text_(text)
{
}

// Codes without their own text get the numbered message, including kNotEnoughMemory and any raw
// errno passed through.
QString ioErrorText(int code)
{
    switch (code) {
    case kFileNotFound: return uiText(UiText::FileNotFound);
    case kPathNotFound: return uiText(UiText::PathNotFound);
    case kTooManyOpenFiles: return uiText(UiText::TooManyOpenFiles);
    case kAccessDenied: return uiText(UiText::AccessDenied);
    case kReadBeyondEnd: return uiText(UiText::ReadBeyondEnd);
    case kDiskFull: return uiText(UiText::DiskFull);
    case kInvalidFilename: return uiText(UiText::InvalidFilename);
    default: return uiText(UiText::IoErrorNumber).arg(code);
    }
}

// An errno with no mapping is kept as the code itself, so its message is the numbered one.
IoError IoError::fromErrno(int err)
{
    int code;
    switch (err) {
    case ENOENT: code = kFileNotFound; break;
    case ENOTDIR: code = kPathNotFound; break;
    case EMFILE:
    case ENFILE: code = kTooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: code = kAccessDenied; break;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: code = kDiskFull; break;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: code = kInvalidFilename; break;
    default: code = err; break;
    }
    return IoError(code, ioErrorText(code));
}

IoError IoError::readBeyondEnd() { return IoError(kReadBeyondEnd, ioErrorText(kReadBeyondEnd)); }

namespace {
// Closes the descriptor when it goes out of scope unless it has been reset to -1 after an explicit
// close.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};
}  // namespace

QByteArray readWholeFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // An empty path encodes to empty bytes and is reported as an invalid filename rather than
    // passed to open.
    if (native.isEmpty())
        throw IoError(kInvalidFilename, ioErrorText(kInvalidFilename));
    Fd f;
    f.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        throw IoError::fromErrno(errno);
    struct stat st{};
    if (::fstat(f.fd, &st) != 0)
        throw IoError::fromErrno(errno);
    // Opening a directory read-only succeeds, so it is caught here and reported as access denied
    // through the EISDIR mapping.
    if (S_ISDIR(st.st_mode))
        throw IoError::fromErrno(EISDIR);
    QByteArray out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            // A read interrupted by a signal is retried instead of failing.
            if (errno == EINTR)
                continue;
            throw IoError::fromErrno(errno);
        }
        // Zero bytes read means end of file; a file of size 0 gives an empty array.
        if (n == 0)
            break;
        out.append(buf, n);
    }
    return out;
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    // The single buffer becomes a one-piece list for the vectored writer.
    writeFileAtomic(path, {std::span<const char>(bytes.constData(), size_t(bytes.size()))});
}

void writeFileAtomic(const QString &path, const std::vector<std::span<const char>> &pieces)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        throw IoError(kInvalidFilename, ioErrorText(kInvalidFilename));
    struct stat st{};
    // A new file gets 0644. fchmod below sets it exactly, so the umask does not apply.
    mode_t mode = 0644;
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw IoError::fromErrno(EISDIR);
        // A read-only file stays protected, as it would be when written in place: the check is
        // an open for writing (the effective identity and privileges), which writes nothing.
        const int probe = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0)
            throw IoError::fromErrno(errno);
        ::close(probe);
        // Keeps the full permission bits, special ones included, so the replacement has the old
        // file's mode.
        mode = st.st_mode & 07777;
    }
    // mkostemp replaces XXXXXX with a unique suffix. The file stays in the target's directory so
    // that rename does not cross filesystems.
    QByteArray tmp = native + ".tmp-XXXXXX";
    Fd f;
    f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (f.fd < 0)
        throw IoError::fromErrno(errno);
    // Resets fd to -1 after closing so Fd's destructor does not close it a second time, then
    // removes the temporary file before throwing.
    auto fail = [&](int err) {
        ::close(f.fd);
        f.fd = -1;
        ::unlink(tmp.constData());
        throw IoError::fromErrno(err);
    };
    // Up to 1024 pieces a call (what every system takes); a short write goes on from where it
    // stopped.
    std::vector<iovec> iov;
    iov.reserve(pieces.size());
    // Empty pieces are left out, so every entry has bytes and advanceIoVec always moves at
    // forward.
    for (const auto &piece : pieces)
        if (!piece.empty())
            iov.push_back({const_cast<char *>(piece.data()), piece.size()});
    size_t at = 0;
    while (at < iov.size()) {
        // Passes at most 1024 buffers per call; with 3000 pieces that is 1024, 1024 and then 952,
        // plus any calls needed after short writes.
        const int count = int(std::min<size_t>(iov.size() - at, 1024));
        ssize_t n = ::writev(f.fd, iov.data() + at, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        advanceIoVec(iov, at, n);
    }
    // mkostemp creates the file with mode 0600, so the target's mode is applied before it becomes
    // visible.
    if (::fchmod(f.fd, mode) != 0)
        fail(errno);
    // The data must be on disk before the rename, or a crash could leave the new name pointing at
    // incomplete content.
    if (::fsync(f.fd) != 0)
        fail(errno);
    if (::close(f.fd) != 0) {
        // The descriptor is released even when close reports an error, so fd is reset before
        // anything else.
        f.fd = -1;
        const int err = errno;
        ::unlink(tmp.constData());
        throw IoError::fromErrno(err);
    }
    f.fd = -1;
    // rename replaces the old file in one step; if it fails, the old file is untouched and only
    // the temporary file is removed.
    if (::rename(tmp.constData(), native.constData()) != 0) {
        const int err = errno;
        ::unlink(tmp.constData());
        throw IoError::fromErrno(err);
    }
}
}  // namespace tessaly
