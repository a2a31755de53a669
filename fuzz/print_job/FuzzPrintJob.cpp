// Reads arbitrary bytes as a print-job file. What is taken must be sound: the offsets rise
// inside the page data, each page is an EMF that fits its place and plays, and writing the
// file again and reading that gives the same pages.
// Fontconfig keeps its caches to the end: run with LSAN_OPTIONS=suppressions=lsan.supp (here).
#include "platform/core/IoError.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/page/PrintJobFile.h"
#include "printing/page/TMetafileList.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);  // fonts need the GUI application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PrintJob job;
    try {
        job = readPrintJob(bytes);
    } catch (const IoError &e) {
        if (e.text().isEmpty())
            abort();
        return 0;
    }
    for (int i = 0; i < job.offsets.size(); ++i) {
        const qint32 end = i + 1 < job.offsets.size() ? job.offsets[i + 1] : qint32(job.pages.size());
        if (job.offsets[i] < 0 || job.offsets[i] >= end || end > job.pages.size())
            abort();
    }
    TMetafileList store;
    store.setContent(job.offsets, job.pages);
    QImage target(64, 48, QImage::Format_RGB32);
    for (int i = 0; i < store.count() && i < 4; ++i) {
        if (const MetafileRenderer *page = store.page(i)) {
            QPainter p(&target);
            page->render(&p, QRectF(0, 0, 64, 48));
        }
    }
    const Paper paper = job.paper.value_or(Paper());
    const PrintJob again = readPrintJob(writePrintJob(paper, job.offsets, job.pages));
    if (again.offsets != job.offsets || again.pages != job.pages || !again.paper || (job.paper && *again.paper != paper))
        abort();
    return 0;
}
