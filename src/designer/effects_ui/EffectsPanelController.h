#pragma once
#include "designer/effects/Bitmap24.h"
#include "designer/effects/Effects.h"
#include "designer/model/Picture.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QListWidget;
class QSlider;
class QAbstractButton;
class QCheckBox;
class QLabel;

namespace tessaly {
class TForm1;
class DesignerController;
class TKImage;

// Fills the effects list from the language strings Label14..Label34; a string that still
// holds its own name ("Label14": no language file has set it) shows the built-in Polish text.
// Afterwards no effect is chosen.
void fillEffectsList(TForm1 &form);

// The picture effects on the picture panel: choosing an effect, the strength slider, the
// preview and confirming or cancelling it. The controls are found by their object names.
// Effects always run on the picture at full size; the view only shows it reduced.
class EffectsPanelController : public QObject {
    Q_OBJECT
public:
    EffectsPanelController(TForm1 &form, DesignerController &designer, QObject *parent = nullptr);

    // The bitmap the preview holds, at the picture's full size.
    const Bitmap24 &previewBitmap() const { return preview_; }
    // The unprocessed copy of the current picture; none while no raster picture was put in.
    const std::optional<Bitmap24> &savedCopy() const { return saved_; }
    // The chosen effect's place in the list, -1 for none.
    int chosenEffect() const;

    // Effects and confirming run on a worker thread; after this long a progress dialog with a
    // cancel button shows (see runInBackground).
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }
    // Runs on the worker before each effect or confirmation: lets tests make a run last.
    void setWorkerHook(std::function<void()> hook) { workerHook_ = std::move(hook); }

public slots:
    // Puts a raster picture into the preview: a new saved copy and the preview's own copy.
    void showPicture(const Picture &picture);

    void EffectsListClick();
    void Button_APPLYClick();
    void TrackBarMouseUp();
    void sButton3Click();
    void sButton5Click();

signals:
    // EffectsListClick ran: an effect (its place in the list) was chosen.
    void effectChosen(int place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The current element's picture holder when it is a picture or the background with a
    // decoded raster picture; null otherwise (no element, another kind, metafile, unreadable).
    TKImage *rasterElement() const;
    // Reloads the saved copy and the preview from the current raster picture, if any.
    void reloadFromElement();
    void showPreview();
    // The effect tools work only while a raster picture is current; for a metafile the preview
    // says why they are off.
    void setEffectsUsable(bool usable, bool metafile);
    // Runs work in the background (runInBackground); false when cancelled. No second run
    // starts while one is under way.
    bool runJob(std::function<void()> work);

    TForm1 &form_;
    DesignerController &designer_;
    QListWidget *list_;
    QSlider *slider_;
    QAbstractButton *apply_;
    QCheckBox *auto_;
    QLabel *view_;
    Bitmap24 preview_;
    std::optional<Bitmap24> saved_;
    // Advanced on every application so noise added again to a confirmed picture is fresh.
    uint64_t noiseSeed_ = kDefaultNoiseSeed;
    QList<QWidget *> effectControls_;
    QHash<QWidget *, bool> enabledBefore_;
    bool usable_ = true;
    bool running_ = false;
    int progressDelayMs_ = 500;
    std::function<void()> workerHook_;
};
}  // namespace tessaly
