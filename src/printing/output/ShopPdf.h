#pragma once
#include "printing/merge/MergeReport.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace tessaly {
class Card;
struct MergeEntries;
struct PdfPageBoxes;

// A PDF for a print shop: one page per card side at the card's final (trim) size plus a bleed
// on every side, the page boxes set, fonts embedded and pictures at their own resolution;
// optionally with crop marks and a slug line, and converted to CMYK.

inline constexpr double kShopBleedDefaultMm = 3.0;
inline constexpr double kShopBleedMaxMm = 5.0;
// Pictures printing below this many dots per inch are named in a warning.
inline constexpr int kShopMinPictureDpi = 250;
// The device resolution the pages are drawn at: gradients are made at it; texts, shapes and
// pictures do not depend on it.
inline constexpr int kShopPdfDpi = 300;

struct ShopPdfOptions {
    double bleedMm = kShopBleedDefaultMm;  // 0 to 5
    bool marks = false;                    // crop marks and the slug line
    bool cmyk = false;
    QString profile;  // the CMYK output profile; empty: Ghostscript's default
    QString name;     // the template's name, in the slug line
    QDate date;       // in the slug line; today when null
};

// One card as the print shop gets it: its front and, when it has one, its back.
struct ShopCard {
    const Card *front = nullptr;
    const Card *back = nullptr;
};

// The cards of a job: the card as it stands, or one filled copy per personal entry of a merge
// (bound texts on both sides filled the way a merged sheet fills them), checked as it is made.
class ShopJob {
public:
    ShopJob(const Card &front, const Card *back);
    ShopJob(const Card &front, const Card *back, const MergeEntries &entries);
    ~ShopJob();
    ShopJob(const ShopJob &) = delete;
    ShopJob &operator=(const ShopJob &) = delete;
    const QList<ShopCard> &cards() const { return cards_; }
    // What the job's cards cannot show as designed, found as they were filled.
    const MergeReport &report() const { return report_; }
    // One page per side of every card.
    int pageCount() const;

private:
    std::vector<std::unique_ptr<Card>> filled_;
    QList<ShopCard> cards_;
    MergeReport report_;
};

// The size a print shop cuts a card of this canvas to: the format's nominal 90 x 50 or
// 85 x 54 mm, or the canvas's own size for any other canvas.
QSizeF shopTrimMm(QSize canvas);

// Where things lie on a page, in points from its top-left corner.
struct ShopPageGeometry {
    QSizeF page;
    QRectF bleed;
    QRectF trim;
    // The card's drawing: scaled uniformly so that its width fills the trim, centred on it.
    QRectF card;
    // Crop marks begin this far outside the trim, past the bleed, and are this long.
    double markOffset = 0;
    double markLength = 0;
};
ShopPageGeometry shopPageGeometry(QSize canvas, double bleedMm, bool marks);
// The geometry's boxes the way a PDF page carries them (origin at the lower left).
PdfPageBoxes shopPdfBoxes(const ShopPageGeometry &g);

// Draws one side on a painter working in points from the page's top-left corner: the card
// exactly as its own drawing shows it inside the card's rectangle, and into the bleed the
// extension of every element that reaches the card's edge (shapes continue outward, pictures
// and the background are mirrored at the edge, texts stay on the card). With marks, the crop
// marks and the slug text outside the bleed.
void drawShopSide(QPainter &painter, const Card &card, const ShopPageGeometry &g, bool marks, const QString &slug);

// The warnings of a job: every picture that prints below kShopMinPictureDpi, once.
QStringList shopWarnings(const QList<ShopCard> &cards);

// Throws IoError for a bleed outside 0..5 mm or, with CMYK, a profile that is no CMYK output
// profile.
void checkShopOptions(const ShopPdfOptions &options);
// The RGB PDF of the cards, boxes set. Throws IoError.
QByteArray shopPdfBytes(const QList<ShopCard> &cards, const ShopPdfOptions &options);
// The whole export: checked, drawn, converted to CMYK (as PDF/X-4, titled with the name or
// else the file's own) when asked, and written through a temporary file and a rename, so that a
// failure at any step writes nothing. Returns the number of pages. Throws IoError.
int writeShopPdf(const QList<ShopCard> &cards, const ShopPdfOptions &options, const QString &fileName);
}  // namespace tessaly
