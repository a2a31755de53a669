#pragma once
#include <QString>
#include <stdexcept>

namespace tessaly {
// The one error the domain code throws for file reading and writing. The text is the
// user-facing message without the final full stop ("File not found", "Disk full", ...);
// the handler guard shows it in the application's error display.
class IoError : public std::runtime_error {
public:
    IoError(int code, const QString &text);
    int code() const { return code_; }
    QString text() const { return text_; }
    // The error for an errno value from a failed open, read or write.
    static IoError fromErrno(int err);
    static IoError readBeyondEnd();

private:
    int code_;
    QString text_;
};

// Codes kept from the run-time library whose messages the users know.
enum IoCode : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kNotEnoughMemory = 8,
    kReadBeyondEnd = 100,
    kDiskFull = 101,
    kInvalidFilename = 123,
};

QString ioErrorText(int code);
}  // namespace tessaly
