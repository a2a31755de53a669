#include "printing/output/PdfExport.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/Units.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/output/PdfPageBoxes.h"
#include "printing/page/PrintTexts.h"
#include "printing/page/TMetafileList.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <vector>

namespace tessaly {
namespace {
constexpr int kWriteFault = 29;

QPageLayout pageLayoutFor(const Paper &paper)
{
    const auto orientation = paper.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (paper.type == PaperType::A4 || paper.type == PaperType::Letter) {
        const QPageSize size(paper.type == PaperType::A4 ? QPageSize::A4 : QPageSize::Letter);
        // Only when the stored size is that paper; a loaded file may carry its own size.
        const QSize portrait = Paper::sizeFor(paper.type, Orientation::Portrait);
        const QSize asOriented = orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
        if (asOriented == paper.size)
            return QPageLayout(size, orientation, QMarginsF());
    }
    // The size as oriented, given as a portrait page size so that nothing is swapped again.
    const QSizeF mm(paper.size.width() * 25.4 / units::S, paper.size.height() * 25.4 / units::S);
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
}
// The paper a page was composed on, told by its own size: A4 or Letter either way round, else
// a paper of that size.
Paper paperOfPage(const MetafileRenderer &page, const Paper &fallback)
{
    if (!page.isValid())
        return fallback;
    const QSize size = page.defaultSize();
    for (const PaperType type : {PaperType::A4, PaperType::Letter})
        for (const Orientation orientation : {Orientation::Portrait, Orientation::Landscape})
            if (Paper::sizeFor(type, orientation) == size)
                return Paper{type, orientation, size};
    return Paper{PaperType::Custom, size.width() > size.height() ? Orientation::Landscape : Orientation::Portrait, size};
}
}  // namespace

QByteArray pdfOfPages(const QList<QByteArray> &pages, const Paper &paper)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Tessaly"));
        // Each page on its own paper, whatever paper the pages were stored under.
        std::vector<std::unique_ptr<MetafileRenderer>> renderers;
        for (const QByteArray &page : pages) {
            renderers.push_back(std::make_unique<MetafileRenderer>());
            renderers.back()->load(page);
        }
        writer.setPageLayout(pageLayoutFor(renderers.empty() ? paper : paperOfPage(*renderers.front(), paper)));
        // One device unit per page unit, so the page plays at its own scale.
        writer.setResolution(units::S);
        QPainter p;
        if (!p.begin(&writer))
            throw IoError(kWriteFault, QString());
        for (size_t i = 0; i < renderers.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutFor(paperOfPage(*renderers[i], paper)));
                writer.newPage();
            }
            const QSizeF points = writer.pageLayout().fullRectPoints().size();
            const QRectF target(0, 0, points.width() * units::S / 72.0, points.height() * units::S / 72.0);
            renderers[i]->render(&p, target);
        }
        p.end();
    }
    // A sheet printed from a viewer has to land on the pre-cut stock, not shrunk to the margins.
    return setPdfPrintAtActualSize(out);
}

void writePdf(const QList<QByteArray> &pages, const Paper &paper, const QString &fileName)
{
    QByteArray pdf;
    try {
        pdf = pdfOfPages(pages, paper);
    } catch (const IoError &) {
        pdf.clear();
    }
    if (pdf.isEmpty())
        throw IoError(kWriteFault, printtexts::pdfNotWritten(QFileInfo(fileName).fileName()));
    writeFileAtomic(fileName, pdf);
}

void exportPdf(TMetafileList &store, const Paper &paper, const QString &fileName)
{
    QList<QByteArray> pages;
    for (int i = 0; i < store.count(); ++i)
        pages.append(store.pageBytes(i));
    writePdf(pages, paper, fileName);
}
}  // namespace tessaly
