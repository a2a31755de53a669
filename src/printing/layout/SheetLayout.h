#pragma once
#include "platform/core/Units.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tessaly {
// One label-sheet layout. Read from a layout file the lengths are in 1/100 mm; once selected
// for printing (toPixels) they are screen pixels. Rows and columns are counts either way.
struct SheetLayout {
    QString name;
    int cardWidth = 0;
    int cardHeight = 0;
    int rows = 0;
    int columns = 0;
    int topMargin = 0;
    int leftMargin = 0;
    int columnGap = 0;
    int rowGap = 0;
    QString paper;        // "A4" or "Letter"
    QString orientation;  // "0" portrait, "1" landscape
    QString note1;
    QString note2;

    bool operator==(const SheetLayout &) const = default;
};

// The screen resolution the card formats and print pages are laid out for (one place for it).
inline constexpr int kScreenDpi = units::S;

// A layout value that cannot be used: a malformed number, a missing block, a margin too large
// to store. text() is the user-facing message.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

int hundredthsMmToPixels(int value);
// Throws LayoutError when the result does not fit a stored integer.
int pixelsToHundredthsMm(int pixels);

// The lengths converted from 1/100 mm to screen pixels; everything else as it was.
SheetLayout toPixels(const SheetLayout &raw);

// A decimal integer as the layout file holds it: optional sign, digits, surrounding blanks
// allowed. Throws LayoutError naming the text.
int parseLayoutInt(const QString &text);

// Which of the seven sheet pictures (1..7) shows this layout (lengths in pixels); 0 for none.
int sheetPictureFor(const SheetLayout &pixels);

// The lines of the details box for a selected layout (raw card size in 1/100 mm).
QStringList layoutDetails(const SheetLayout &raw);

// The paper of a layout as it lies, in 1/100 mm (landscape: wider than tall); an empty size
// when the paper is neither "A4" nor "Letter".
QSize paperSize(const SheetLayout &raw);
// Whether every card of a layout (1/100 mm) lies on its paper.
bool cardsFitPaper(const SheetLayout &raw);

// Whether a layout name holds every word of a search, ignoring case: "avery letter" finds
// "Avery 5371 (10 kart, Letter)". An empty search finds every name.
bool layoutNameMatches(const QString &name, const QString &search);

// The layout file of a card format, told by the canvas width.
QString layoutFileNameForCanvas(int canvasWidth);
// Where margins are saved: only the two real card formats have a file; empty otherwise.
QString layoutSaveFileNameForCanvas(int canvasWidth);
}  // namespace tessaly
