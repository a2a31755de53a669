#pragma once
#include "platform/widgets/BitBtn.h"

#include <QComboBox>
#include <QWidget>

#include <array>

namespace tessaly {
// The row under the card: six alignment buttons, two distribution buttons, the snapping toggle
// and the zoom box "sZoom" (50 % to 400 % and "Dopasuj").
class AlignBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 9 * 21 + 12 + 74;
    static constexpr int kHeight = 22;
    // The percentages of the zoom box, before its "Dopasuj" entry.
    static constexpr std::array<int, 6> kZoomSteps{50, 100, 150, 200, 300, 400};

    explicit AlignBar(QWidget *parent = nullptr);

    BitBtn *sBtnAlignLeft, *sBtnAlignCenter, *sBtnAlignRight;
    BitBtn *sBtnAlignTop, *sBtnAlignMiddle, *sBtnAlignBottom;
    BitBtn *sBtnDistributeH, *sBtnDistributeV;
    // Snapping to guides while dragging, a toggle (greyed: off).
    BitBtn *sBtnSnap;
    QComboBox *sZoom;

    // The box shows a zoom (a percentage of its own, or one typed in), or "Dopasuj".
    void showZoom(double zoom, bool fit);
    // The fit entry's text in the language shown.
    void refreshFitText();

protected:
    void changeEvent(QEvent *event) override;
};
}  // namespace tessaly
