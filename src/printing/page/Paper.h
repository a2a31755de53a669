#pragma once
#include <QSize>

namespace tessaly {
struct SheetLayout;

// The paper types a page is composed on. The numbers are the ones print-job files store.
enum class PaperType : int { Letter = 0, A4 = 8, Custom = 66 };
enum class Orientation : int { Portrait = 0, Landscape = 1 };

// The paper of a page: its type, its orientation and its size in page units (screen pixels),
// already swapped for landscape.
struct Paper {
    PaperType type = PaperType::A4;
    Orientation orientation = Orientation::Landscape;
    QSize size = sizeFor(PaperType::A4, Orientation::Landscape);

    // The size of a paper type in page units, A4 from 2100 x 2970 tenths of a millimetre and
    // Letter from 8500 x 11000 thousandths of an inch. Custom has no size of its own.
    static QSize sizeFor(PaperType type, Orientation orientation);
    // The size in 1/100 mm, as oriented: what a print-job header and a page's frame carry.
    QSize sizeInHundredthsMm() const;

    bool operator==(const Paper &) const = default;
};

// Takes orientation ("0", "1") and paper ("A4", "Letter") from a layout; any other text leaves
// that part as it was. A change of either sets the size from the paper table.
void applyLayoutPaper(Paper &paper, const SheetLayout &layout);
}  // namespace tessaly
