#include "printing/ui/TMainForm.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Panel.h"
#include "printing/ui/PaperView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>

namespace tessaly {
namespace {
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(26);
    return line;
}
}  // namespace

TMainForm::TMainForm(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowSystemMenuHint),
      programDir_(programDir)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(interfaceFont());
    resize(1024, 700);  // the size it returns to if the window manager un-maximizes it
    setWindowState(Qt::WindowMaximized);

    auto *toolbar = new Panel(this);
    toolbar->setFixedHeight(42);
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(6);

    sLabel1_ = named(new QLabel(QStringLiteral("Zoom :"), toolbar), "sLabel1");
    ZoomComboBox_ = named(new QComboBox(toolbar), "ZoomComboBox");
    ZoomComboBox_->addItems({QStringLiteral("%100"), QStringLiteral("Cała strona")});
    ZoomComboBox_->setCurrentIndex(1);  // the preview starts by showing the whole page
    ZoomComboBox_->setFixedWidth(110);

    Printbutton_ = named(new BitBtn(Glyph::Print, QStringLiteral("Drukuj..."), toolbar), "Printbutton");
    SaveButton2_ = named(new BitBtn(Glyph::Save, QStringLiteral("Zapisz do pliku..."), toolbar), "SaveButton2");
    LoadButton2_ = named(new BitBtn(Glyph::OpenTemplate, QStringLiteral("Wczytaj z pliku..."), toolbar), "LoadButton2");
    sButton1_ = named(new BitBtn(Glyph::Export, QStringLiteral("Eksportuj do .."), toolbar), "sButton1");
    for (QPushButton *b : {Printbutton_, SaveButton2_, LoadButton2_, sButton1_})
        b->setFixedSize(b->sizeHint().width() + 16, 28);
    // Nothing is stored until a page is composed: no printing or saving yet.
    Printbutton_->setEnabled(false);
    SaveButton2_->setEnabled(false);

    sComboBox1_ = named(new QComboBox(toolbar), "sComboBox1");
    sComboBox1_->setEditable(true);
    sComboBox1_->addItems({QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("TIFF")});
    sComboBox1_->setCurrentIndex(0);
    sComboBox1_->setFixedWidth(70);

    bar->addWidget(sLabel1_);
    bar->addWidget(ZoomComboBox_);
    bar->addSpacing(4);
    bar->addWidget(separator(toolbar));
    bar->addSpacing(4);
    bar->addWidget(Printbutton_);
    bar->addWidget(SaveButton2_);
    bar->addWidget(LoadButton2_);
    bar->addSpacing(4);
    bar->addWidget(separator(toolbar));
    bar->addSpacing(4);
    bar->addWidget(sButton1_);
    bar->addWidget(sComboBox1_);
    bar->addStretch(1);

    PrintPreview_ = named(new PaperView(this), "PrintPreview");

    auto *tabStrip = new Panel(this);
    tabStrip->setFixedHeight(34);
    auto *tabs = new QHBoxLayout(tabStrip);
    tabs->setContentsMargins(6, 0, 6, 2);
    PageNavigator_ = named(new QTabBar(tabStrip), "PageNavigator");
    PageNavigator_->setShape(QTabBar::RoundedSouth);
    PageNavigator_->setExpanding(false);
    PageNavigator_->setDrawBase(false);
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(19);
    tabFont.setBold(true);
    PageNavigator_->setFont(tabFont);
    tabs->addWidget(PageNavigator_, 0, Qt::AlignTop | Qt::AlignLeft);
    tabs->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(toolbar);
    main->addWidget(PrintPreview_, 1);
    main->addWidget(tabStrip);
}
}  // namespace tessaly
