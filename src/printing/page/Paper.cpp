/*
 * Computes paper sizes in page units from a fixed table for A4 and Letter, gives a paper's size in
 * hundredths of a millimetre, and folds a layout's orientation and paper texts into a Paper.
 * applyLayoutPaper applies the orientation first by transposing the size already held, then
 * replaces the size from the table only if the type changed, so a Custom size is kept (swapped)
 * unless the layout names A4 or Letter.
 */
#include "printing/page/Paper.h"

#include "platform/core/Units.h"
#include "printing/layout/SheetLayout.h"

namespace tessaly {
QSize Paper::sizeFor(PaperType type, Orientation orientation)
{
    QSize portrait;
    switch (type) {
    case PaperType::A4: portrait = QSize(units::fromTenthsMm(2100), units::fromTenthsMm(2970)); break;
    case PaperType::Letter:
        portrait = QSize(units::fromThousandthsInch(8500), units::fromThousandthsInch(11000));
        break;
    // Custom yields a default, invalid QSize; applyLayoutPaper never switches a paper to Custom,
    // so it never stores this result.
    case PaperType::Custom: return {};
    }
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

QSize Paper::sizeInHundredthsMm() const
{
    return QSize(units::toHundredthsMm(size.width()), units::toHundredthsMm(size.height()));
}

void applyLayoutPaper(Paper &paper, const SheetLayout &layout)
{
    Orientation orientation = paper.orientation;
    if (layout.orientation == QLatin1String("1"))
        orientation = Orientation::Landscape;
    else if (layout.orientation == QLatin1String("0"))
        orientation = Orientation::Portrait;
    if (orientation != paper.orientation) {
        paper.orientation = orientation;
        // Transposing rather than looking the size up keeps a size that has no table entry, just
        // swapped.
        paper.size.transpose();
    }
    PaperType type = paper.type;
    if (layout.paper == QLatin1String("A4"))
        type = PaperType::A4;
    else if (layout.paper == QLatin1String("Letter"))
        type = PaperType::Letter;
    // This runs after the orientation step, so the table size comes out already oriented for the
    // new orientation.
    if (type != paper.type) {
        paper.type = type;
        paper.size = Paper::sizeFor(type, paper.orientation);
    }
}
}  // namespace tessaly
