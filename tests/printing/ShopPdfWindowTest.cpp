// "PDF do drukarni" in the preview window, in the program as Startup assembles it.
#include "LayoutBlock.h"
#include "PrintCheck.h"
#include "app/Startup.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "platform/widgets/StatusLine.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "printing/ui/TShopPdfForm.h"
#include "support/TempDir.h"
#include "templates/io/TemplateFiles.h"
#include "templates/ui/TemplateController.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;
using printfixture::layoutBlock;

namespace {
class ShopPdfWindow : public ::testing::Test {
protected:
    ShopPdfWindow()
    {
        // The settings select the "Polski" language and the "Las" skin, and the next two files
        // provide them.
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Las\r\n");
        dir.write("skins/Las/Options.dat", "[Palette]\nWindow=#203040\n");
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        // The 90 x 50 layout file holds one stock of 9000 x 5000 hundredths of a millimetre,
        // followed by the "end" line.
        dir.write("ust90x50.opt", layoutBlock("A4 poziomo", 9000, 5000, 3, 3, 1500, 1350, "A4", "1") + "end\r\n");
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        // The preview's printer check is replaced by one that always passes.
        preview()->setPrinterCheckForTesting([] { return true; });
        CardDocument &document = *startup->document();
        // The front gets a navy band and a 40 x 20 red picture stretched to 120 x 60. The back
        // gets the text "Rewers", which the PDF text must later contain.
        TKShape *band = document.front().insertShape(QPoint(0, 0));
        band->setRect(QRect(0, 0, 340, 40));
        band->setBrushColor(clNavy);
        QImage small(40, 20, QImage::Format_RGB32);
        small.fill(Qt::red);
        TKImage *logo = document.front().insertPicture(Picture::fromImage(small), QPoint(200, 100));
        logo->setRect(QRect(200, 100, 120, 60));
        logo->stretch = true;
        document.back().insertText(QPoint(40, 80))->setCaption(QStringLiteral("Rewers"));
    }
    // The windows are closed while `startup` still owns them; only then is `startup` destroyed.
    // The skin is applied program-wide, so the plain look is restored for the next test.
    ~ShopPdfWindow() override
    {
        preview()->close();
        startup->form2()->close();
        startup.reset();
        SkinEngine::applyPlainLook();
    }
    TMainForm *preview() { return startup->mainForm(); }
    // "Podgląd wydruku", the stock, "Drukuj": the preview opens.
    void openPreview()
    {
        // This opens the stock window; row 0 is the single stock of the 90 x 50 file written by
        // the constructor.
        startup->form1()->sPanel2->sBitBtn19->click();
        startup->form2()->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
        startup->form2()->findChild<QPushButton *>(QStringLiteral("sBitBtn3"))->click();
        ASSERT_TRUE(preview()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview()));
    }
    // The returned form may be null, so callers assert on it before use.
    TShopPdfForm *openShopDialog()
    {
        preview()->findChild<QPushButton *>(QStringLiteral("ShopPdfButton"))->click();
        TShopPdfForm *form = preview()->shopPdfForm();
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    // Looks a child up by object name and returns null when none matches.
    template <typename T> T *control(QWidget *form, const char *name) { return form->findChild<T *>(QLatin1String(name)); }

    // Members are destroyed in reverse order, so `startup` goes before the scripted dialogs and
    // the temporary directory.
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;
};
}  // namespace

TEST_F(ShopPdfWindow, TheOptionsGoIntoTheFileAndBadChoicesWriteNothing)
{
    openPreview();
    TShopPdfForm *form = openShopDialog();
    ASSERT_TRUE(form);
    // The stretched 40-pixel picture prints at about 30 dpi, and the dialog says so.
    QLabel *warning = control<QLabel>(form, "ShopWarningLabel");
    EXPECT_TRUE(warning->isVisibleTo(form));
    EXPECT_TRUE(warning->text().contains(QLatin1String("KImage"))) << warning->text().toStdString();

    // A profile that is no CMYK output profile: said before any file is asked for; the dialog
    // stays for another choice.
    QByteArray monitor(128, '\0');
    // Builds a minimal ICC header with the "acsp" signature, a monitor device class and an RGB
    // colour space. It reads as a profile, but not as a CMYK output one.
    monitor.replace(12, 4, "mntr").replace(16, 4, "RGB ").replace(36, 4, "acsp");
    monitor[2] = 1;
    dir.write("monitor.icc", monitor);
    control<QCheckBox>(form, "CmykBox")->setChecked(true);
    // The queued answer is what the scripted file dialog returns when the profile button asks for
    // a file.
    dialogs->fileAnswers.enqueue(dir.file("monitor.icc"));
    control<QPushButton>(form, "ProfileButton")->click();
    EXPECT_EQ(control<QLineEdit>(form, "ProfileEdit")->text(), dir.file("monitor.icc"));
    // The profile is refused before any save dialog, so "save" stays empty and the form stays
    // open.
    control<QPushButton>(form, "ShopSaveButton")->click();
    ASSERT_EQ(dialogs->texts("error").size(), 1);
    EXPECT_TRUE(dialogs->texts("error")[0].contains(QLatin1String("monitor.icc")));
    EXPECT_TRUE(dialogs->texts("save").isEmpty());
    EXPECT_TRUE(form->isVisible());

    // A cancelled save dialog writes nothing either.
    control<QCheckBox>(form, "CmykBox")->setChecked(false);
    // With no file answer queued, the save dialog opens once and yields no file.
    control<QPushButton>(form, "ShopSaveButton")->click();
    EXPECT_EQ(dialogs->texts("save").size(), 1);
    EXPECT_TRUE(form->isVisible());

    // 2 mm of bleed with marks: the front and the back, each on its page.
    control<QDoubleSpinBox>(form, "BleedEdit")->setValue(2);
    control<QCheckBox>(form, "CropMarksBox")->setChecked(true);
    dialogs->fileAnswers.enqueue(dir.file("karta.pdf"));
    control<QPushButton>(form, "ShopSaveButton")->click();
    ASSERT_TRUE(QFile::exists(dir.file("karta.pdf")));
    // Still the one error from the monitor profile: this save raises none.
    EXPECT_EQ(dialogs->texts("error").size(), 1);
    // Gives the event loop a moment before checking that the dialog has gone.
    QTest::qWait(10);
    EXPECT_FALSE(preview()->shopPdfForm() && preview()->shopPdfForm()->isVisible());
    EXPECT_TRUE(preview()->statusLine()->text().contains(QLatin1String("karta.pdf")));
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    {
        const printcheck::Info info = printcheck::info(dir.file("karta.pdf"));
        EXPECT_EQ(info.pages, 2);
        const QString text = QString::fromUtf8(printcheck::run(QStringLiteral("pdftotext"), {dir.file("karta.pdf"), QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QStringLiteral("Rewers")));
        EXPECT_TRUE(text.contains(QStringLiteral("karta"))) << text.toStdString();  // the slug line
        const QString boxes = QString::fromUtf8(printcheck::run(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), dir.file("karta.pdf")}));
        // Captures the box name and its first number, the left edge in points.
        static const QRegularExpression box(QStringLiteral("(Bleed|Trim)Box: +([\\d.]+)"));
        QMap<QString, double> left;
        for (const QRegularExpressionMatch &m : box.globalMatch(boxes))
            left[m.captured(1)] = m.captured(2).toDouble();
        // 2 mm of bleed is 2 × 72 / 25.4 ≈ 5.67 pt between the left edges of the trim box and the
        // bleed box.
        EXPECT_NEAR(left.value(QStringLiteral("Trim")) - left.value(QStringLiteral("Bleed")), 2 * 72 / 25.4, 0.05);
    }
}

TEST_F(ShopPdfWindow, TheSlugNamesTheTemplateTheCardWasOpenedFrom)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "pdftotext is needed";
    // The card is saved as a template and then opened from it. The slug should show that
    // template's name rather than "wydruk", the name of the output file.
    const QString file = SaveTemplate(startup->document()->front(), dir.file("Projekt Jana"), false);
    startup->templates()->OpenTemplate(file, false);
    openPreview();
    TShopPdfForm *form = openShopDialog();
    ASSERT_TRUE(form);
    control<QCheckBox>(form, "CropMarksBox")->setChecked(true);
    dialogs->fileAnswers.enqueue(dir.file("wydruk.pdf"));
    control<QPushButton>(form, "ShopSaveButton")->click();
    const QString text = QString::fromUtf8(printcheck::run(QStringLiteral("pdftotext"), {dir.file("wydruk.pdf"), QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(QStringLiteral("Projekt Jana"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("wydruk"))) << text.toStdString();
}
