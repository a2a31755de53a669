// Reads arbitrary bytes as the PDF whose page boxes are set or that is marked PDF/X-4, and as an
// ICC profile (header and description). What is taken must be sound: the update keeps the
// file's bytes in front of it and can be read back by the same reader only as an already
// updated file, which it refuses.
#include "platform/core/IoError.h"
#include "printing/output/CmykConversion.h"
#include "printing/output/PdfPageBoxes.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    iccOutputProfileProblem(bytes);
    iccProfileDescription(bytes);
    try {
        const QByteArray marked = markPdfX4(bytes, PdfX4Marks{QStringLiteral("t"), QStringLiteral("c"), bytes.left(64),
                                                              QStringLiteral("o"), QDateTime::fromSecsSinceEpoch(0)});
        if (!marked.startsWith(bytes))
            std::abort();
    } catch (const IoError &) {
    }
    const PdfPageBoxes boxes{QRectF(0, 0, 100, 50), QRectF(1, 1, 98, 48), QRectF(2, 2, 96, 46)};
    for (int pages = 1; pages <= 2; ++pages) {
        QByteArray updated;
        try {
            updated = setPdfPageBoxes(bytes, QList<PdfPageBoxes>(pages, boxes));
        } catch (const IoError &) {
            continue;
        }
        if (!updated.startsWith(bytes))
            std::abort();
        try {
            setPdfPageBoxes(updated, QList<PdfPageBoxes>(pages, boxes));
            std::abort();
        } catch (const IoError &) {
        }
    }
    try {
        const QByteArray updated = setPdfPrintAtActualSize(bytes);
        if (!updated.startsWith(bytes))
            std::abort();
    } catch (const IoError &) {
    }
    return 0;
}
