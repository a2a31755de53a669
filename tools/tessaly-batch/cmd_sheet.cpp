#include "BatchBack.h"
#include "BatchCommand.h"
#include "BatchMerge.h"
#include "BatchTemplate.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "printing/layout/LayoutFile.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PageExport.h"
#include "printing/output/PdfExport.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/page/PrintJobFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace tessaly;

namespace {
// The layout of the card's format by its exact name, or the first one; false with the error
// printed when there is none.
bool findLayout(const Card &card, const QString &name, SheetLayout *out)
{
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(layoutFileNameForCanvas(card.width()));
    try {
        const LayoutFile layouts = LayoutFile::load(file);
        const QStringList names = layouts.names();
        const int index = name.isNull() ? (names.isEmpty() ? -1 : 0) : int(names.indexOf(name));
        if (index < 0) {
            batchError(name.isNull() ? QStringLiteral("%1 lists no layout").arg(file)
                                     : QStringLiteral("%1 has no layout named '%2'").arg(file, name));
            return false;
        }
        *out = toPixels(layouts.layout(index));
        return true;
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(file, e.text()));
    } catch (const LayoutError &e) {
        batchError(QStringLiteral("%1: %2").arg(file, e.text()));
    }
    return false;
}

// One page as a picture or as its EMF, by the ending of the output name.
void writePicture(const QByteArray &page, const QString &out, const QString &suffix,
                  const std::optional<ExportFormat> &raster, int canvasWidth, int dpi)
{
    if (suffix == QLatin1String("emf")) {
        writeFileAtomic(out, page);
    } else if (raster) {
        exportPage(page, canvasWidth, out, dpi);
    } else {
        MetafileRenderer renderer;
        renderer.load(page);
        QImage image = renderPageForExport(
            renderer, exportPixelSize(pageUnitsOf(renderer), dpi, exportAdjustment(canvasWidth)), dpi);
        image.setDotsPerMeterX(exportDotsPerMetre(dpi));
        image.setDotsPerMeterY(exportDotsPerMetre(dpi));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw IoError(29, QStringLiteral("the picture could not be encoded"));
        writeFileAtomic(out, png);
    }
}

int sheet(const QStringList &argsIn)
{
    QStringList args = argsIn;
    int dpi = kExportDpi;
    const bool marks = takeFlag(args, QStringLiteral("--marks"));
    const bool marginMarks = takeFlag(args, QStringLiteral("--margin-marks"));
    const bool firstPage = takeFlag(args, QStringLiteral("--first-page"));
    BatchMerge merge;
    if (const int status = takeMergeOptions(args, &merge))
        return status;
    BatchBack back;
    if (const int status = takeBackOptions(args, &back))
        return status;
    if (!takeIntOption(args, QStringLiteral("--dpi"), &dpi))
        return 2;
    QString layoutName;
    const int at = int(args.indexOf(QStringLiteral("--layout")));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            batchError(QStringLiteral("--layout needs a name"));
            return 2;
        }
        layoutName = args[at + 1];
        args.remove(at, 2);
    }
    if (dpi < 1 || dpi > 2400) {
        batchError(QStringLiteral("--dpi must be between 1 and 2400"));
        return 2;
    }
    if (args.size() != 2) {
        batchError(QStringLiteral("sheet needs a template and an output file"));
        return 2;
    }
    const QString out = args[1];
    const QString suffix = QFileInfo(out).suffix().toLower();
    const std::optional<ExportFormat> raster = exportFormatForFileName(out);
    if (!raster && suffix != QLatin1String("png") && suffix != QLatin1String("emf") && suffix != QLatin1String("ppv")) {
        batchError(QStringLiteral("%1: the name must end in .png, .jpg, .bmp, .tif, .pdf, .emf or .ppv").arg(out));
        return 2;
    }
    Card card;
    if (!loadSidesForBatch(args[0], card, &back))
        return 1;
    SheetLayout layout;
    if (!findLayout(card, layoutName, &layout))
        return 1;
    Paper paper;
    applyLayoutPaper(paper, layout);
    try {
        MergeJob job(card, layout, PageMarks(marks, marginMarks), merge.mode, std::move(merge.entries));
        job.setBack(back.printed(), back.flip, paper.size);
        if (const int status = reportFindings(job.check(), merge.strict))
            return status;
        const int count = job.pageCount();
        QList<QByteArray> pages;
        for (int i = 0; i < count; ++i) {
            const QByteArray page = job.composePage(i, paper);
            if (page.isEmpty())
                throw IoError(kNotEnoughMemory, QStringLiteral("Not enough memory to create a new page"));
            // Judged by the first page, before the rest is made.
            if (i == 0)
                checkJobFitsStore(page.size(), count, TMetafileList::kMaxStreamBytes);
            pages.append(page);
        }
        if (suffix == QLatin1String("ppv")) {
            TMetafileList store;
            store.setPages(pages);
            savePrintJob(out, paper, store.offsets(), store.stream());
        } else if (raster == ExportFormat::Pdf) {
            writePdf(pages, paper, out);
        } else {
            // Pictures and page files: one file, or with several pages every page to its
            // numbered file unless only the first is asked for.
            const int files = firstPage ? 1 : int(pages.size());
            for (int i = 0; i < files; ++i)
                writePicture(pages[i], files > 1 ? numberedPageFileName(out, i + 1) : out, suffix, raster, card.width(),
                             dpi);
        }
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(out, e.text()));
        return 1;
    }
    return 0;
}
}  // namespace

// Composes the sheet of a template on a stock of its card format and writes it as a picture,
// a PDF, the page's EMF or a print-job file. A merge fills the bound texts from contact entries
// over as many pages as they need: a PDF or print-job file holds them all, pictures go to
// name-1, name-2 ... (or only the first page, to the name given, with --first-page). --marks
// draws the corner marks of every card, --margin-marks the cut lines in the sheet's margin.
// Every card is checked first: what it cannot show as designed is said on standard error, one
// line each, and with --strict the job is not written (exit status 3).
// A two-sided card (its own back, or --back BACK.wzz) follows every sheet with its back page,
// the sheet turned about its long edge or as --duplex says.
static BatchCommandRegistration reg(
    "sheet", {"sheet TEMPLATE.wzz OUT.{png,jpg,bmp,tif,pdf,emf,ppv} [--layout NAME] [--marks] [--margin-marks] [--dpi N]"
              " [--merge cards|sheets --contacts FILE.{adb,vcf,csv} [--company FILE]] [--strict] [--first-page]"
              " [--back BACK.wzz] [--duplex long|short]",
              sheet});
