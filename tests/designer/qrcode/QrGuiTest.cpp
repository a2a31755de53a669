// The code as a user reaches it in the program as start-up assembles it: insert, choose what it
// holds, pick another person, save, reopen and preview.
#include "app/Startup.h"
#include "contacts/ContactFixtures.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/qrcode/QrElement.h"
#include "designer/ui/TForm1.h"
#include "platform/core/UiTexts.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/merge/CellFill.h"
#include "platform/grid/StringGrid.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"
#include "templates/ui/TemplateController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray asset(const QString &relative)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// Field texts that make a vCard no one-inch code holds.
const char *const kLong = "Wiele s\xb3\xf3w opisu stanowiska i danych osoby, d\xb3ugo";

struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    Program()
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        dir.write("ust90x50.opt", asset("ust90x50.opt"));
        dir.mkdir("szablony");
        dir.write("baza.adb", recordBytes({"Anna Nowak", "Prezes", "22 111 11 11", "", "anna@x.pl"}) +
                                  recordBytes({"\xa3ukasz \xaf\xf3\xb3\xe6", "Grafik", "22 222 22 22"}) +
                                  recordBytes({"Maria D\xb3uga", kLong, kLong, kLong, kLong, kLong, kLong}));
        dir.write("bazaf.adb", recordBytes({"Drukarnia", "ul. D\xb3uga 5", "31-147 Krak\xf3w", "12 345"}));
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
    }
    ~Program() { startup.reset(); }

    TForm1 *form() const { return startup->form1(); }
    Card &card() const { return startup->document()->card(); }
    DesignerController *designer() const { return form()->findChild<DesignerController *>("DesignerController"); }
    template <class T = QWidget> T *ctl(const char *name) const
    {
        T *w = form()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char *name) const { QTest::mouseClick(ctl<QAbstractButton>(name), Qt::LeftButton); }
    void pressCanvas(QPoint p) const
    {
        CardCanvas *c = form()->ScrollBox1;
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &r);
    }
    void clickRow(const char *gridName, int row) const
    {
        auto *grid = ctl<StringGrid>(gridName);
        const QModelIndex i = grid->model()->index(row - 1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
    }
    const TKImage *code() const
    {
        auto *image = static_cast<const TKImage *>(card().findByName(QStringLiteral("KImage1")));
        EXPECT_TRUE(image && image->code);
        return image && image->code ? image : nullptr;
    }
    QString payload() const { return code() ? QString::fromUtf8(code()->code->payload) : QString(); }
};
}  // namespace

TEST(QrCodeGui, InsertedCodeFollowsThePersonChosenAndIsSetFromItsPanel)
{
    Program p;
    p.click("sBitBtnQr");
    p.pressCanvas(QPoint(200, 60));
    ASSERT_TRUE(p.code());
    EXPECT_EQ(p.designer()->currentElement(), p.code());
    EXPECT_TRUE(p.ctl("sPanelQr")->isVisible());
    EXPECT_FALSE(p.ctl("sPanel4")->isVisible());
    EXPECT_TRUE(p.ctl<QRadioButton>("sRadioQrVcard")->isChecked());
    EXPECT_TRUE(p.payload().contains(QStringLiteral("FN:Anna Nowak\r\n"))) << p.payload().toStdString();
    EXPECT_TRUE(p.payload().contains(QStringLiteral("ORG:Drukarnia\r\n")));
    EXPECT_EQ(p.code()->width, p.code()->height);
    // The canvas shows its modules: dark pixels inside its box, in a widget placed in its window.
    const QImage canvas = p.form()->grab().toImage();
    int dark = 0;
    const QRect box = p.code()->rect().translated(p.form()->ScrollBox1->mapTo(p.form(), QPoint(0, 0)));
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(canvas.pixel(x, y)) < 64;
    EXPECT_GT(dark, box.width() * box.height() / 5);

    // Another person in the grid: the code holds that person.
    p.clickRow("main_stringgrid", 2);
    EXPECT_TRUE(p.payload().contains(QStringLiteral("FN:Łukasz Żółć\r\n"))) << p.payload().toStdString();

    // The size and the level from the panel; the code stays square. At the size it had, the
    // vCard would not fit level H.
    p.ctl<QSpinBox>("sSpinQrSize")->setValue(30);
    EXPECT_EQ(p.code()->width, 113);  // 30 mm at 96 pixels to the inch: 113.4
    EXPECT_EQ(p.code()->height, p.code()->width);
    auto *level = p.ctl<QComboBox>("sComboQrLevel");
    level->setCurrentIndex(3);
    emit level->activated(3);
    EXPECT_EQ(p.code()->code->settings.level, QrLevel::H);

    // A web address typed; then a text too long for this size at H keeps the address, and says so.
    p.click("sRadioQrUrl");
    QTest::keyClicks(p.ctl<QLineEdit>("sEditQrText"), QStringLiteral("example.com"));
    EXPECT_EQ(p.payload(), QStringLiteral("https://example.com"));
    EXPECT_TRUE(p.ctl<QLabel>("sLabelQrStatus")->text().isEmpty());
    p.click("sRadioQrText");
    p.ctl<QLineEdit>("sEditQrText")->setText(QString(600, QLatin1Char('x')));
    emit p.ctl<QLineEdit>("sEditQrText")->textEdited(QString(600, QLatin1Char('x')));
    EXPECT_EQ(p.payload(), QStringLiteral("https://example.com"));
    EXPECT_FALSE(p.ctl<QLabel>("sLabelQrStatus")->text().isEmpty());

    // Back to the contact: saved, the template holds the live code; undone, the code is gone.
    p.click("sRadioQrVcard");
    EXPECT_TRUE(p.payload().contains(QStringLiteral("FN:Łukasz Żółć\r\n")));
    Card back;
    ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(p.card())));
    const auto *stored = static_cast<const TKImage *>(back.findByName(QStringLiteral("KImage1")));
    ASSERT_TRUE(stored && stored->code);
    EXPECT_EQ(stored->code->payload, p.code()->code->payload);
    EXPECT_EQ(stored->code->settings.level, QrLevel::H);
}

TEST(QrCodeGui, AContactWhoseVCardDoesNotFitGetsABlankCodeAndThePanelSaysWhy)
{
    Program p;
    p.click("sBitBtnQr");
    p.pressCanvas(QPoint(200, 60));
    ASSERT_TRUE(p.code());
    EXPECT_TRUE(p.payload().contains(QStringLiteral("FN:Anna Nowak\r\n")));

    // Maria's vCard does not fit: the code is blank, never Anna's beside Maria's name.
    p.clickRow("main_stringgrid", 3);
    EXPECT_TRUE(p.code()->code->modules.isNull());
    EXPECT_TRUE(p.payload().isEmpty());
    EXPECT_EQ(p.ctl<QLabel>("sLabelQrStatus")->text(), uiText(UiText::QrVCardTooLong).arg(QStringLiteral("M")));
    const QList<MergeFinding> said = checkCard(p.card(), QString());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].kind, FindingKind::CodeTooLong);
    EXPECT_EQ(said[0].element, QStringLiteral("KImage1"));

    // Saved and read back blank; Łukasz fits again and the panel is quiet.
    Card back;
    ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(p.card())));
    const auto *stored = static_cast<const TKImage *>(back.findByName(QStringLiteral("KImage1")));
    ASSERT_TRUE(stored && stored->code);
    EXPECT_TRUE(stored->code->modules.isNull());
    p.clickRow("main_stringgrid", 2);
    EXPECT_TRUE(p.payload().contains(QStringLiteral("FN:Łukasz Żółć\r\n")));
    EXPECT_FALSE(p.code()->code->modules.isNull());
    EXPECT_TRUE(p.ctl<QLabel>("sLabelQrStatus")->text().isEmpty());
}

TEST(QrCodeGui, ADamagedCodeOnEitherSideOpensAsItsPictureWithAMessage)
{
    for (const bool onBack : {false, true}) {
        SCOPED_TRACE(onBack ? "back" : "front");
        Program p;
        p.click("sBitBtnQr");
        p.pressCanvas(QPoint(200, 60));
        QByteArray bytes = saveCardToBytes(p.card());
        ASSERT_TRUE(bytes.contains("'level=M'"));
        bytes.replace("'level=M'", "'level=?'");
        // On the back: a front of its own comes first, with a text where the code would be.
        if (onBack) {
            Card front(p.card().size());
            front.insertText(QPoint(10, 10));
            bytes = saveCardToBytes(front) + bytes;
        }
        p.dir.write("szablony/zly.wzz", bytes);
        p.dir.write("szablony/zly.jpg", QByteArray());
        auto *templates = p.form()->findChild<TemplateController *>();
        ASSERT_TRUE(templates);
        p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);  // the inserted code is not saved
        templates->OpenTemplate(p.dir.file("szablony/zly.wzz"), false);
        CardDocument &document = *p.startup->document();
        ASSERT_EQ(document.twoSided(), onBack);
        const Card &side = onBack ? document.back() : document.front();
        const auto *image = static_cast<const TKImage *>(side.findByName(QStringLiteral("KImage1")));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->code);
        EXPECT_TRUE(image->picture.isMetafile());
        // (The program directory has no language file, which is warned of at start.) The
        // message names the element and, on the back, the side.
        const QStringList warnings = p.dialogs->texts(QStringLiteral("warning")).filter(QStringLiteral("KImage1"));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings[0].contains(QStringLiteral("KImage1 (tył)")), onBack) << warnings[0].toStdString();
        EXPECT_TRUE(p.dialogs->texts(QStringLiteral("error")).isEmpty());
    }
}

TEST(QrCodeGui, ThePanelStandsWithTheOtherPanelsAndCoversNothingOfTheCard)
{
    Program p;
    // At the window's first size and larger, where a panel left in its first place would lie
    // over the card's grown area.
    for (const QSize size : {QSize(TForm1::kClientWidth, TForm1::kClientHeight), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        p.form()->resize(size);
        QApplication::processEvents();
        p.click("sBitBtnQr");
        p.pressCanvas(p.form()->ScrollBox1->toView(QPointF(40, 40)).toPoint());
        ASSERT_TRUE(p.ctl("sPanelQr")->isVisible());
        EXPECT_EQ(p.ctl("sPanelQr")->geometry(), p.ctl("sPanel1")->geometry());
        EXPECT_EQ(p.ctl("sPanelQr")->geometry(), p.ctl("sPanel7")->geometry());
        // The window's picture shows the card as the canvas draws it, except under the handles.
        CardCanvas *canvas = p.form()->ScrollBox1;
        const QImage window = p.form()->grab().toImage();
        const QImage own = canvas->grab().toImage();
        const QPoint at = canvas->mapTo(p.form(), QPoint(0, 0));
        QRegion handles;
        for (QWidget *h : p.form()->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^Node[0-7]$"))))
            if (h->isVisible())
                handles += h->geometry().adjusted(-1, -1, 1, 1);
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                if (!handles.contains(at + QPoint(x, y)) && window.pixel(at + QPoint(x, y)) != own.pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}
