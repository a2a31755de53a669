#include "designer/effects_ui/EffectsPanelController.h"
#include "platform/core/UiTexts.h"

#include "designer/editing/DesignerController.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects_ui/BackgroundRun.h"
#include "designer/model/Elements.h"
#include "designer/model/Picture.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <memory>
#include <stdexcept>

namespace tessaly {
namespace {
constexpr int kFirstEffectLabel = 14;
constexpr int kItemHeight = 16;

template <class T> T *control(TForm1 &form, const char *name)
{
    T *w = form.findChild<T *>(QLatin1String(name));
    if (!w)
        throw std::logic_error(std::string("picture effects: no control ") + name);
    return w;
}

// The hourglass for the length of an effect; restored however the effect ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
}  // namespace

void fillEffectsList(TForm1 &form)
{
    auto *list = control<QListWidget>(form, "effectslist");
    // Filling chooses nothing: the controller must not take the rows appearing for a click.
    const QSignalBlocker block(list);
    list->clear();
    for (int place = 0; place < kEffectCount; ++place) {
        const int n = kFirstEffectLabel + place;
        QString text = form.languageString(n);
        if (text == QStringLiteral("Label%1").arg(n))
            text = effectBuiltInText(EffectKind(place));
        auto *item = new QListWidgetItem(text, list);
        item->setSizeHint(QSize(list->fontMetrics().horizontalAdvance(text) + 6, kItemHeight));
    }
    list->setCurrentRow(-1);
    list->clearSelection();
}

EffectsPanelController::EffectsPanelController(TForm1 &form, DesignerController &designer, QObject *parent)
    : QObject(parent),
      form_(form),
      designer_(designer),
      list_(control<QListWidget>(form, "effectslist")),
      slider_(control<QSlider>(form, "TrackBar")),
      apply_(control<QAbstractButton>(form, "Button_APPLY")),
      auto_(control<QCheckBox>(form, "AutoMatic")),
      view_(control<QLabel>(form, "ProEffectImage"))
{
    using T = EffectsPanelController;
    auto *confirm = control<QAbstractButton>(form, "sButton3");
    auto *cancel = control<QAbstractButton>(form, "sButton5");
    connect(&designer_, &DesignerController::effectsPictureChanged, this, &T::showPicture);
    // One click, one choice. The keyboard chooses too (see eventFilter); the focus alone,
    // which moves the list's current row without selecting it, chooses nothing.
    connect(list_, &QListWidget::itemClicked, this, &T::EffectsListClick);
    list_->installEventFilter(this);
    connect(apply_, &QAbstractButton::clicked, this, &T::Button_APPLYClick);
    connect(confirm, &QAbstractButton::clicked, this, &T::sButton3Click);
    connect(cancel, &QAbstractButton::clicked, this, &T::sButton5Click);
    // Only a mouse release counts: keyboard moves of the slider neither enable nor preview.
    slider_->installEventFilter(this);
    effectControls_ = {list_, slider_, apply_, auto_, confirm, cancel};
    view_->setWordWrap(true);
    view_->setAlignment(Qt::AlignCenter);
}

int EffectsPanelController::chosenEffect() const
{
    // The selected row, not the current one: focus gives the list a current row of its own.
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    const int row = selected.isEmpty() ? -1 : list_->row(selected.first());
    return row >= 0 && row < kEffectCount ? row : -1;
}

bool EffectsPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        // The list handles the key first; a key that moved the choice chose an effect. The
        // event keeps its accepted state, so keys the list leaves go on to its parents.
        const int before = chosenEffect();
        static_cast<QObject *>(list_)->event(event);
        if (const int now = chosenEffect(); now >= 0 && now != before)
            EffectsListClick();
        return true;
    }
    if (watched == slider_ && event->type() == QEvent::MouseButtonRelease) {
        // The slider has already taken its value from the press and the moves.
        TrackBarMouseUp();
    }
    return QObject::eventFilter(watched, event);
}

TKImage *EffectsPanelController::rasterElement() const
{
    Element *e = designer_.currentElement();
    if (!e || (e->kind() != ElementKind::Image && e->kind() != ElementKind::Background))
        return nullptr;
    auto *image = static_cast<TKImage *>(e);
    const Picture &p = image->picture;
    if (p.isNull() || p.isMetafile() || p.image().isNull())
        return nullptr;
    return image;
}

void EffectsPanelController::showPicture(const Picture &picture)
{
    const bool raster = !picture.isNull() && !picture.isMetafile() && !picture.image().isNull();
    setEffectsUsable(raster, picture.isMetafile());
    if (!raster) {
        // Nothing left over from an earlier picture to preview, confirm or cancel into this one.
        preview_ = Bitmap24();
        saved_.reset();
        return;
    }
    guarded(&form_, [&] {
        Bitmap24 copy = Bitmap24::fromImage(picture.image());
        preview_ = copy;
        saved_ = std::move(copy);
    });
    showPreview();
}

void EffectsPanelController::setEffectsUsable(bool usable, bool metafile)
{
    if (usable != usable_) {
        // The slider and "Podgląd" have states of their own, which come back as they were.
        for (QWidget *w : effectControls_) {
            if (!usable)
                enabledBefore_[w] = w->isEnabled();
            w->setEnabled(usable ? enabledBefore_.value(w, true) : false);
        }
        usable_ = usable;
    }
    view_->clear();
    view_->setToolTip(QString());
    if (metafile) {
        view_->setText(uiText(UiText::EffectsRasterOnly));
        view_->setToolTip(view_->text());
    }
}

void EffectsPanelController::reloadFromElement()
{
    if (TKImage *image = rasterElement())
        showPicture(image->picture);
}

void EffectsPanelController::showPreview()
{
    if (preview_.isEmpty()) {
        view_->clear();
        return;
    }
    // Reduced once here: the view stretches it over its whole size, proportions not kept.
    view_->setPixmap(QPixmap::fromImage(
        preview_.toImage().scaled(view_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void EffectsPanelController::EffectsListClick()
{
    if (!usable_)
        return;
    reloadFromElement();
    apply_->setEnabled(true);
    slider_->setEnabled(true);
    slider_->setValue(1);
    emit effectChosen(chosenEffect());
}

void EffectsPanelController::Button_APPLYClick()
{
    if (running_)
        return;
    apply_->setEnabled(false);
    const int place = chosenEffect();
    TKImage *image = rasterElement();
    if (place < 0 || (!image && preview_.isEmpty())) {
        // Nothing to apply: the preview only starts again from the element's picture.
        reloadFromElement();
        return;
    }
    guarded(&form_, [&] {
        const WaitCursor wait;
        // Every preview starts again from the element's picture; the worker makes the new saved
        // copy and the processed one, and only a finished run replaces ours.
        struct Job {
            QImage source;  // the element's picture, if it has one
            Bitmap24 saved, result;
        };
        auto job = std::make_shared<Job>();
        if (image)
            job->source = image->picture.image();
        else
            job->result = preview_;
        const auto kind = EffectKind(place);
        const int strength = slider_->value();
        const uint64_t seed = noiseSeed_;
        const auto hook = workerHook_;
        if (!runJob([job, kind, strength, seed, hook] {
                if (hook)
                    hook();
                if (!job->source.isNull()) {
                    job->saved = Bitmap24::fromImage(job->source);
                    job->result = job->saved;
                }
                applyEffect(job->result, kind, strength, seed);
            })) {
            apply_->setEnabled(true);  // cancelled: as before the click
            return;
        }
        if (rasterElement() != image)
            return;  // another picture became current meanwhile: this result is not its
        if (image)
            saved_ = std::move(job->saved);
        preview_ = std::move(job->result);
        noiseSeed_ = noiseSeed_ * 6364136223846793005ull + 1442695040888963407ull;
    });
    showPreview();
}

bool EffectsPanelController::runJob(std::function<void()> work)
{
    running_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{running_};
    return runInBackground(&form_, std::move(work), progressDelayMs_);
}

void EffectsPanelController::TrackBarMouseUp()
{
    if (!usable_)
        return;
    if (!apply_->isEnabled())
        apply_->setEnabled(true);
    if (auto_->isChecked())
        Button_APPLYClick();
}

void EffectsPanelController::sButton3Click()
{
    TKImage *image = rasterElement();
    if (!image || preview_.isEmpty() || running_)
        return;
    guarded(&form_, [&] {
        const WaitCursor wait;
        // The element keeps its place and size; its picture is a bitmap from now on. The
        // worker makes it from its own copy of the preview.
        struct Job {
            Bitmap24 preview;
            Picture picture;
        };
        auto job = std::make_shared<Job>();
        job->preview = preview_;
        const auto hook = workerHook_;
        if (!runJob([job, hook] {
                if (hook)
                    hook();
                job->picture = Picture::fromImage(job->preview.toImage());
            }))
            return;  // cancelled: the element keeps its picture
        if (rasterElement() != image)
            return;  // another element became current meanwhile (a timer's work, say)
        image->picture = std::move(job->picture);
        designer_.changed();
    });
}

void EffectsPanelController::sButton5Click()
{
    if (!rasterElement() || !saved_)
        return;
    preview_ = *saved_;
    showPreview();
}
}  // namespace tessaly
