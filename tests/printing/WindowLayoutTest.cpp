// The preview and the browser hold the controls their later behaviour is built on, named,
// placed and in their first state.
#include "printing/ui/TPrintPreview.h"
#include "printing/ui/TMainForm.h"
#include "templates/browser/TForm11.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Finds the descendant of type T with this object name; a miss is reported as a non-fatal failure
// carrying the name, and the null result is still returned to the caller.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Collects every entry's text in index order, so a whole list of entries, order included, can be
// compared in one check.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
}  // namespace

TEST(MainFormLayout, ToolbarStartsWithNothingToPrintOrSave)
{
    TMainForm form(QStringLiteral("/nonexistent"));
    EXPECT_EQ(form.objectName(), QStringLiteral("MainForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessaly"));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(child<QLabel>(form, "sLabel1")->text(), QStringLiteral("Zoom :"));
    QComboBox *zoom = child<QComboBox>(form, "ZoomComboBox");
    // The two entries it always had come first, then the other modes and percentages.
    EXPECT_EQ(items(zoom), QStringList({"%100", "Cała strona", "Szerokość strony", "Wysokość strony", "%50", "%150",
                                        "%200", "%400"}));
    // The selection starts on the second entry, not the first.
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Cała strona"));
    // Each row gives a button's object name, its caption and whether it starts enabled: print and
    // save start disabled, load and export enabled.
    const struct { const char *name, *text; bool enabled; } buttons[] = {
        {"Printbutton", "Drukuj...", false}, {"SaveButton2", "Zapisz do pliku...", false},
        {"LoadButton2", "Wczytaj z pliku...", true}, {"sButton1", "Eksportuj do ..", true},
    };
    for (const auto &b : buttons) {
        QPushButton *button = child<QPushButton>(form, b.name);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
        // The name is streamed with the check so a failure tells which button differed.
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
    }
    QComboBox *format = child<QComboBox>(form, "sComboBox1");
    // The format box is editable, so its text is not limited to the four listed entries.
    EXPECT_TRUE(format->isEditable());
    EXPECT_EQ(items(format), QStringList({"JPG", "BMP", "TIFF", "PDF"}));
    EXPECT_EQ(format->currentText(), QStringLiteral("JPG"));
    QTabBar *tabs = child<QTabBar>(form, "PageNavigator");
    // No pages exist yet, so the navigator holds no tabs.
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_TRUE(tabs->font().bold());
    EXPECT_EQ(tabs->font().pixelSize(), 19);

    // The window is taken out of the maximized state and given a fixed size, so the grab has the
    // same dimensions on any screen, the offscreen platform included.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1000, 640);
    const QImage shot = form.grab().toImage();
    // When the variable is set, its value is used as a file path and the grab is saved there for
    // inspection; the checks below do not depend on it.
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT_MAINFORM"))
        shot.save(qEnvironmentVariable("TESSALY_SCREENSHOT_MAINFORM"));
    // Before anything is composed the preview box is empty.
    auto *preview = child<TPrintPreview>(form, "PrintPreview");
    EXPECT_EQ(preview->pageCount(), 0);
    EXPECT_FALSE(preview->paperView()->isVisible());
    // The shot covers the whole form, so the preview's centre is mapped into form coordinates
    // first; with no paper view shown, that pixel must be the preview's grey background.
    EXPECT_EQ(shot.pixelColor(preview->mapTo(&form, preview->rect().center())), QColor(171, 171, 171));
}

TEST(Form11Layout, BrowserControlsStandWhereTheTilesExpectThem)
{
    TForm11 form(QStringLiteral("/nonexistent"));
    EXPECT_EQ(form.objectName(), QStringLiteral("Form11"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessaly"));
    // The browser window is expected to stay above other windows.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.size(), QSize(728, 433));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(212, 208, 200));
    // Geometry is relative to the form: the list on the left, the checkbox and format choice
    // beneath it, the scroll box filling the right side.
    const struct { const char *name; QRect geometry; } places[] = {
        {"lsf", {8, 8, 129, 361}}, {"sckonw", {8, 378, 97, 17}}, {"formats", {8, 400, 129, 21}},
        {"ScrollBox1", {144, 8, 580, 417}},
    };
    for (const auto &p : places)
        EXPECT_EQ(child<QWidget>(form, p.name)->geometry(), p.geometry) << p.name;
    QCheckBox *convert = child<QCheckBox>(form, "sckonw");
    EXPECT_EQ(convert->text(), QStringLiteral("Konwertuj do :"));
    EXPECT_FALSE(convert->isChecked());
    QComboBox *formats = child<QComboBox>(form, "formats");
    EXPECT_FALSE(formats->isEditable());
    EXPECT_EQ(items(formats), QStringList({"90 x 50", "85 x 54"}));
    EXPECT_EQ(formats->currentText(), QStringLiteral("90 x 50"));
    // The list does not allow its items to be edited in place.
    EXPECT_EQ(child<QListWidget>(form, "lsf")->editTriggers(), QAbstractItemView::NoEditTriggers);
    // When the variable is set, the form is grabbed and saved to that path.
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT_FORM11"))
        form.grab().save(qEnvironmentVariable("TESSALY_SCREENSHOT_FORM11"));
}
