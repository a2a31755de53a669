#include "templates/browser/TForm11.h"
#include "platform/widgets/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>

namespace tessaly {
TForm11::TForm11(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      programDir_(programDir)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(interfaceFont());
    setFixedSize(728, 433);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(pal);
    setAutoFillBackground(true);

    lsf_ = new QListWidget(this);
    lsf_->setObjectName(QStringLiteral("lsf"));
    lsf_->setGeometry(8, 8, 129, 361);
    lsf_->setViewMode(QListView::ListMode);
    lsf_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsf_->setContextMenuPolicy(Qt::NoContextMenu);
    lsf_->setIconSize(QSize(16, 16));

    sckonw_ = new QCheckBox(QStringLiteral("Konwertuj do :"), this);
    sckonw_->setObjectName(QStringLiteral("sckonw"));
    sckonw_->setGeometry(8, 378, 97, 17);

    formats_ = new QComboBox(this);
    formats_->setObjectName(QStringLiteral("formats"));
    formats_->setGeometry(8, 400, 129, 21);
    formats_->addItems({QStringLiteral("90 x 50"), QStringLiteral("85 x 54")});
    formats_->setCurrentIndex(0);

    ScrollBox1_ = new QScrollArea(this);
    ScrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1_->setGeometry(144, 8, 580, 417);
    ScrollBox1_->setWidgetResizable(false);
    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("tiles"));
    tiles->resize(560, 413);
    ScrollBox1_->setWidget(tiles);
}
}  // namespace tessaly
