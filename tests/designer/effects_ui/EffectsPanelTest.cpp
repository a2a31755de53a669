/*
 * Drives the effects panel through a designer harness. A 60x40 gradient BMP is written for
 * insertion, an EffectsPanelController is built on the harness's form and controller, and the
 * effect list is filled. Tests click list items, the slider, the preview button (Button_APPLY),
 * confirm (sButton3) and cancel (sButton5). They then compare the controller's preview bitmap, its
 * saved copy and the element's picture with applyEffect results computed directly. A worker hook
 * with zero progress delay keeps runs going long enough to watch the progress dialog and to cancel
 * it.
 */
#include "designer/editing/DesignerHarness.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects_ui/BackgroundRun.h"
#include "designer/effects_ui/EffectsPanelController.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QListWidget>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

using namespace tessaly;
using namespace tessaly::test;

namespace {
// A picture whose every pixel differs, so effects show and sizes cannot be confused.
QByteArray gradientBmp(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, (x + y) * 3 % 256));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The picture is saved as BMP into memory, so that the harness can write its bytes as a
    // clip-art file.
    img.save(&buf, "BMP");
    return bytes;
}

// The expected bytes: the same effect at strength p, run directly on a copy, which is what the
// panel's preview must match.
Bitmap24 processed(const Bitmap24 &from, EffectKind kind, int p)
{
    Bitmap24 b = from;
    applyEffect(b, kind, p);
    return b;
}

// The harness plus the effects controller and the panel's widgets, found by object name. The
// widget members are looked up once the Designer base is built, before the constructor body runs.
struct Fx : Designer {
    std::unique_ptr<EffectsPanelController> fx;
    QListWidget *list = find<QListWidget>("effectslist");
    QSlider *slider = find<QSlider>("TrackBar");
    QAbstractButton *apply = find<QAbstractButton>("Button_APPLY");
    QCheckBox *autoBox = find<QCheckBox>("AutoMatic");
    QLabel *view = find<QLabel>("ProEffectImage");

    Fx()
    {
        fx = std::make_unique<EffectsPanelController>(*form, *ctl);
        fillEffectsList(*form);
        dir.write("clipart/grad.bmp", gradientBmp(QSize(60, 40)));
    }
    ~Fx() { fx.reset(); }

    // The item row follows EffectKind's numbering. Emitting itemClicked is what makes the
    // controller take the choice; setting the current item alone does not.
    void choose(EffectKind kind) const
    {
        QListWidgetItem *item = list->item(int(kind));
        list->setCurrentItem(item);
        emit list->itemClicked(item);
    }
    // A mouse release on the slider, which is the event that enables preview and, with the auto
    // box checked, runs it.
    void releaseSlider() const { QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Reads an element's current picture back as a Bitmap24 for byte comparison.
    static Bitmap24 of(const TKImage &e) { return Bitmap24::fromImage(e.picture.image()); }
};
}  // namespace

TEST(EffectsPanel, ListShowsLanguageTextsOrBuiltInOnesAndRefillDropsTheChoice)
{
    Fx f;
    ASSERT_EQ(f.list->count(), kEffectCount);
    // Before any language labels are set, the items carry their built-in texts.
    EXPECT_EQ(f.list->item(0)->text(), "Rozmycie (Gaussian)");
    EXPECT_EQ(f.list->item(20)->text(), "Negatyw");
    EXPECT_EQ(f.fx->chosenEffect(), -1);

    // Label 13 supplies item 0's text and label 33 supplies item 20's. After the refill, item 1
    // shows that unset labels leave the built-in text.
    f.form->sPanel7->languageLabels[14 - 1]->setText(QStringLiteral("Blur (Gaussian)"));
    f.form->sPanel7->languageLabels[34 - 1]->setText(QStringLiteral("Negative"));
    f.choose(EffectKind::Mosaic);
    EXPECT_EQ(f.fx->chosenEffect(), int(EffectKind::Mosaic));
    // The refill rebuilds every item and drops the choice back to -1.
    fillEffectsList(*f.form);
    ASSERT_EQ(f.list->count(), kEffectCount);
    EXPECT_EQ(f.list->item(0)->text(), "Blur (Gaussian)");
    EXPECT_EQ(f.list->item(1)->text(), "Rozmycie (Split)");
    EXPECT_EQ(f.list->item(20)->text(), "Negative");
    EXPECT_EQ(f.fx->chosenEffect(), -1);
    // Filling is no click: the slider was not reset by it.
    EXPECT_EQ(f.slider->value(), 1);
}

TEST(EffectsPanel, InsertedPictureFillsThePreviewAtFullSizeAndChoosingAppliesNothing)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 original = Fx::of(*pic);
    EXPECT_EQ(f.fx->previewBitmap(), original);
    ASSERT_TRUE(f.fx->savedCopy());
    EXPECT_EQ(*f.fx->savedCopy(), original);
    ASSERT_FALSE(f.view->pixmap().isNull());
    // The 60x40 picture is shown in the preview at 169x121, not at its own size.
    EXPECT_EQ(f.view->pixmap().size(), QSize(169, 121));

    f.slider->setValue(50);
    f.apply->setEnabled(false);
    // Choosing resets the slider to 1 and enables the preview button and the slider, but the
    // preview bitmap stays the original until the button is pressed.
    f.choose(EffectKind::Invert);
    EXPECT_EQ(f.slider->value(), 1);
    EXPECT_TRUE(f.apply->isEnabled());
    EXPECT_TRUE(f.slider->isEnabled());
    EXPECT_EQ(f.fx->previewBitmap(), original);
}

TEST(EffectsPanel, EachPreviewStartsAgainFromTheElementsPicture)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 original = Fx::of(*pic);
    f.choose(EffectKind::Invert);
    const Bitmap24 negative = processed(original, EffectKind::Invert, 1);
    // Two Invert previews in a row both give the negative and not the original back, because each
    // preview starts again from the element's picture.
    for (int run = 0; run < 2; ++run) {
        f.apply->setEnabled(true);
        f.apply->click();
        EXPECT_EQ(f.fx->previewBitmap(), negative) << run;
        EXPECT_FALSE(f.apply->isEnabled());
        // No busy cursor is left once a quick preview has ended.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The slider's strength at the time of the click is the one used.
    f.choose(EffectKind::Mosaic);
    f.slider->setValue(8);
    f.apply->click();
    EXPECT_EQ(f.fx->previewBitmap(), processed(original, EffectKind::Mosaic, 8));
    EXPECT_NE(f.fx->previewBitmap(), original);
    EXPECT_EQ(*f.fx->savedCopy(), original);
    EXPECT_EQ(Fx::of(*pic), original);  // the element changes only on confirmation
}

TEST(EffectsPanel, NoEffectChosenPreviewOnlyRefreshes)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    f.slider->setValue(40);
    // With no effect chosen, the click shows the element's picture unchanged and still turns the
    // button off.
    f.apply->click();
    EXPECT_EQ(f.fx->previewBitmap(), Fx::of(*pic));
    EXPECT_FALSE(f.apply->isEnabled());
}

TEST(EffectsPanel, ConfirmMakesAFullSizeBitmapAndCancelAfterwardsRestoresOnlyThePreview)
{
    struct Case {
        const char *what;
        bool background;
    } cases[] = {{"jpeg picture", false}, {"background", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fx f;
        // Neither the JPEG picture nor the background starts as a TBitmap, so confirmation can be
        // seen converting it.
        TKImage *e = c.background ? f.insertBackground() : f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/small.jpg"));
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(f.ctl->currentElement(), e);
        ASSERT_NE(e->picture.className(), "TBitmap");
        const QRect rect = e->rect();
        const QSize size = e->picture.size();
        const Bitmap24 original = Fx::of(*e);

        f.choose(EffectKind::Invert);
        f.apply->click();
        // On confirm, the element becomes a TBitmap with the same picture size and rectangle,
        // holding the negative.
        f.find<QAbstractButton>("sButton3")->click();
        EXPECT_EQ(e->picture.className(), "TBitmap");
        EXPECT_EQ(e->picture.size(), size);
        EXPECT_EQ(e->rect(), rect);
        const Bitmap24 negative = processed(original, EffectKind::Invert, 1);
        EXPECT_EQ(Fx::of(*e), negative);
        EXPECT_EQ(f.fx->previewBitmap(), negative);

        // Cancel after confirm resets only the preview, to the picture held before the confirm;
        // the element keeps the negative.
        f.find<QAbstractButton>("sButton5")->click();
        EXPECT_EQ(f.fx->previewBitmap(), original);
        EXPECT_EQ(Fx::of(*e), negative);

        // The next preview works on the confirmed picture: negative of the negative.
        f.releaseSlider();
        // The slider release turns the button back on. The preview then inverts the confirmed
        // negative, giving the original back, and the saved copy is now the negative.
        f.apply->click();
        EXPECT_EQ(f.fx->previewBitmap(), original);
        EXPECT_EQ(*f.fx->savedCopy(), negative);
    }
}

TEST(EffectsPanel, SliderReleaseEnablesPreviewAndRunsItOnlyWithAuto)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 original = Fx::of(*pic);
    f.choose(EffectKind::Mosaic);
    f.apply->click();
    ASSERT_FALSE(f.apply->isEnabled());

    // Keyboard moves neither enable the button nor preview.
    f.slider->setFocus();
    QTest::keyClick(f.slider, Qt::Key_Right);
    EXPECT_EQ(f.slider->value(), 2);
    EXPECT_FALSE(f.apply->isEnabled());

    f.slider->setValue(6);
    // Without auto, the release only turns the button on; the preview still shows Mosaic at 1 from
    // the earlier click.
    f.releaseSlider();
    EXPECT_TRUE(f.apply->isEnabled());
    EXPECT_EQ(f.fx->previewBitmap(), processed(original, EffectKind::Mosaic, 1));

    f.autoBox->setChecked(true);
    // With auto, the release runs the preview at the slider's 6 and turns the button off again,
    // and the element itself stays unchanged.
    f.releaseSlider();
    EXPECT_EQ(f.fx->previewBitmap(), processed(original, EffectKind::Mosaic, 6));
    EXPECT_FALSE(f.apply->isEnabled());
    EXPECT_EQ(Fx::of(*pic), original);
}

TEST(EffectsPanel, MetafileAndOtherElementsAreNeverChanged)
{
    Fx f;
    TKImage *raster = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 rasterPixels = Fx::of(*raster);
    TKImage *meta =
        f.insertPicture(QPoint(200, 10), QStringLiteral(TESSALY_SOURCE_DIR "/assets/clipart/telefon.emf"));
    ASSERT_TRUE(meta->picture.isMetafile());
    // Both land in the middle of the card: the metafile goes beside the raster picture.
    meta->left = std::min(raster->left + raster->width + 1, f.card().width() - meta->width);
    ASSERT_EQ(f.ctl->currentElement(), meta);
    const QByteArray metaBytes = meta->picture.bytes();

    // Nothing of the raster picture is left to preview or confirm, and the tools say why
    // they are off.
    EXPECT_TRUE(f.fx->previewBitmap().isEmpty());
    EXPECT_FALSE(f.fx->savedCopy());
    EXPECT_TRUE(f.view->pixmap().isNull());
    EXPECT_TRUE(f.view->text().contains("rastrowych")) << f.view->text().toStdString();
    const char *tools[] = {"effectslist", "TrackBar", "Button_APPLY", "AutoMatic", "sButton3", "sButton5"};
    for (const char *name : tools)
        EXPECT_FALSE(f.find<QWidget>(name)->isEnabled()) << name;
    // Clicks on the disabled tools change neither the metafile's bytes nor the raster picture.
    f.choose(EffectKind::Invert);
    f.apply->click();
    f.find<QAbstractButton>("sButton3")->click();
    f.find<QAbstractButton>("sButton5")->click();
    EXPECT_TRUE(meta->picture.isMetafile());
    EXPECT_EQ(meta->picture.bytes(), metaBytes);
    EXPECT_EQ(Fx::of(*raster), rasterPixels);

    // Back on the raster picture the tools return as they were.
    f.click(QPoint(raster->left + 2, raster->top + 2));
    ASSERT_EQ(f.ctl->currentElement(), raster);
    for (const char *name : tools)
        EXPECT_TRUE(f.find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(f.view->text().isEmpty());
    // Coming back to the raster picture takes a saved copy of its current pixels.
    EXPECT_EQ(*f.fx->savedCopy(), rasterPixels);

    TKLabel *text = f.insertText(QPoint(100, 100));
    ASSERT_EQ(f.ctl->currentElement(), text);
    // With a text element current, confirm must leave the raster picture alone.
    f.find<QAbstractButton>("sButton3")->click();
    EXPECT_EQ(Fx::of(*raster), rasterPixels);
}

// One click is one choice; the focus alone chooses nothing; the keyboard chooses.
TEST(EffectsPanel, ListChoosesOncePerClickAndNotOnFocus)
{
    Fx f;
    f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    QSignalSpy chosen(f.fx.get(), &EffectsPanelController::effectChosen);
    f.slider->setValue(40);

    // Focus arriving by Tab or by window activation must choose nothing and must leave the slider
    // at 40.
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason), byWindow(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    for (QFocusEvent *e : {&byTab, &byWindow}) {
        QApplication::sendEvent(f.list, e);
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(f.fx->chosenEffect(), -1);
        EXPECT_EQ(f.slider->value(), 40);
    }

    const QRect item = f.list->visualItemRect(f.list->item(int(EffectKind::Mosaic)));
    EXPECT_EQ(item.height(), 16);
    // A real mouse click on the item's centre emits effectChosen exactly once and resets the
    // slider to 1.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), int(EffectKind::Mosaic));
    EXPECT_EQ(f.fx->chosenEffect(), int(EffectKind::Mosaic));
    EXPECT_EQ(f.slider->value(), 1);
    // The same item clicked again is chosen again, once.
    f.slider->setValue(30);
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(f.slider->value(), 1);

    // The Down arrow moves to the next kind and counts as a choice, while a Shift press moves
    // nothing and emits nothing.
    QTest::keyClick(f.list, Qt::Key_Down);
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(f.fx->chosenEffect(), int(EffectKind::Mosaic) + 1);
    QTest::keyClick(f.list, Qt::Key_Shift);  // moves nothing
    EXPECT_EQ(chosen.count(), 3);

    // The slider moves by one for a page as for a step.
    EXPECT_EQ(f.slider->pageStep(), 1);
    f.slider->setFocus();
    QTest::keyClick(f.slider, Qt::Key_PageUp);
    EXPECT_EQ(f.slider->value(), 2);
}

namespace {
// Finds the progress window by object name among the top-level widgets; the result is null once a
// run has removed the window.
QWidget *progressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EffectProgress"))
            return w;
    return nullptr;
}

// Makes every run on the worker last until released (or until cancelled and released later).
struct SlowRuns {
    // The worker hook captures this pointer by copy, so the flag stays alive while a cancelled run
    // still polls it after the struct is gone.
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    explicit SlowRuns(EffectsPanelController &fx)
    {
        // A zero delay shows the progress window as soon as a run starts.
        fx.setProgressDelay(0);
        // The hook polls every 2 ms until the flag is set.
        fx.setWorkerHook([r = released] {
            while (!*r)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // Sets the flag, then waits up to 500 × 10 ms for the background worker count to reach zero.
    ~SlowRuns()
    {
        *released = true;
        // Cancelled runs end on their own; none may outlive the test.
        for (int i = 0; i < 500 && backgroundWorkers() > 0; ++i)
            QTest::qWait(10);
    }
};

// While the run is under way: notes that the progress shows (with its bar) and the windows
// still get events, then presses cancel or lets the run end.
void whileRunning(bool cancel, bool *sawProgress, const std::shared_ptr<std::atomic<bool>> &released)
{
    // The timer fires 30 ms later from the event loop that keeps running during the run. The
    // capture copies the cancel choice, the result pointer and the shared flag.
    QTimer::singleShot(30, [=] {
        QWidget *d = progressDialog();
        *sawProgress = d && d->isVisible() && d->findChild<QProgressBar *>("EffectProgressBar");
        // Cancel only when the dialog has shown. Otherwise set the flag, so that a missing dialog
        // ends the run instead of leaving it waiting.
        if (cancel && *sawProgress)
            d->findChild<QAbstractButton *>("EffectCancel")->click();
        else
            *released = true;  // (a run that shows no progress fails the test, not hangs it)

    });
}
}  // namespace

TEST(EffectsPanel, CancellingALongPreviewOrConfirmLeavesEverythingAsBefore)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 original = Fx::of(*pic);
    f.choose(EffectKind::Invert);
    {
        SlowRuns slow(*f.fx);
        bool sawProgress = false;
        whileRunning(true, &sawProgress, slow.released);
        // After the cancelled run, the preview, saved copy, element, cursor and button must all be
        // as they were before the click.
        f.apply->click();
        EXPECT_TRUE(sawProgress);
        EXPECT_EQ(f.fx->previewBitmap(), original);
        EXPECT_EQ(*f.fx->savedCopy(), original);
        EXPECT_TRUE(f.apply->isEnabled());
        EXPECT_EQ(Fx::of(*pic), original);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(progressDialog(), nullptr);  // gone with the run
    }
    // An empty hook removes the slowdown.
    f.fx->setWorkerHook({});
    f.apply->click();  // a quick preview shows no progress
    const Bitmap24 negative = processed(original, EffectKind::Invert, 1);
    ASSERT_EQ(f.fx->previewBitmap(), negative);
    {
        SlowRuns slow(*f.fx);
        bool sawProgress = false;
        whileRunning(true, &sawProgress, slow.released);
        // Cancelling a slow confirm leaves both the element's bitmap and the preview as they were.
        f.find<QAbstractButton>("sButton3")->click();
        EXPECT_TRUE(sawProgress);
        EXPECT_EQ(Fx::of(*pic), original);
        EXPECT_EQ(pic->picture.className(), "TBitmap");  // the inserted BMP, untouched
        EXPECT_EQ(f.fx->previewBitmap(), negative);
    }
}

TEST(EffectsPanel, ALongRunShowsProgressAndAppliesItsResultOnce)
{
    Fx f;
    TKImage *pic = f.insertPicture(QPoint(10, 10), QStringLiteral("clipart/grad.bmp"));
    const Bitmap24 original = Fx::of(*pic);
    const Bitmap24 negative = processed(original, EffectKind::Invert, 1);
    f.choose(EffectKind::Invert);
    SlowRuns slow(*f.fx);
    bool sawProgress = false;
    whileRunning(false, &sawProgress, slow.released);
    f.apply->click();
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(f.fx->previewBitmap(), negative);  // a second application would undo it
    EXPECT_EQ(*f.fx->savedCopy(), original);
    EXPECT_FALSE(f.apply->isEnabled());
    EXPECT_EQ(progressDialog(), nullptr);  // gone with the run

    *slow.released = false;
    whileRunning(false, &sawProgress, slow.released);
    f.find<QAbstractButton>("sButton3")->click();
    EXPECT_TRUE(sawProgress);
    // Confirm applies the previewed effect once, so the element holds the negative and not the
    // original.
    EXPECT_EQ(Fx::of(*pic), negative);
    EXPECT_EQ(f.fx->previewBitmap(), negative);
}
