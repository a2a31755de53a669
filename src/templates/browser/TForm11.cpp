#include "templates/browser/TForm11.h"

#include "designer/model/CardDocument.h"
#include "platform/core/Phrases.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "templates/browser/ThumbTile.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/TemplateTexts.h"
#include "templates/io/Thumbnail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace tessaly {
namespace {
constexpr int kFolderRole = Qt::UserRole;  // the folder whose thumbnails an entry shows
}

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
    connect(lsf_, &QListWidget::itemClicked, this, [this] { DirectoryListBox1Change(); });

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
    tilesArea_ = new QWidget;
    tilesArea_->setObjectName(QStringLiteral("tiles"));
    tilesArea_->resize(560, 413);
    ScrollBox1_->setWidget(tilesArea_);

    // Over the tile area while a folder has no templates; a child of the window, not of the
    // scrolling area, so the language files reach it.
    podpowiedz_ = new QLabel(QString::fromUtf8("Tu pojawią się zapisane szablony. Gotowe wzory: Nowy szablon."), this);
    podpowiedz_->setObjectName(QStringLiteral("podpowiedz"));
    podpowiedz_->setGeometry(160, 24, 548, 40);
    podpowiedz_->setWordWrap(true);
    podpowiedz_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    podpowiedz_->setAttribute(Qt::WA_TransparentForMouseEvents);
    podpowiedz_->hide();
    // Texts the browser puts into its list and tiles itself.
    pusta_ = new QLabel(QString::fromUtf8("Pusta wizytówka"), this);
    pusta_->setObjectName(QStringLiteral("pusta"));
    pusta_->hide();
    wzory_ = new QLabel(QStringLiteral("Gotowe wzory"), this);
    wzory_->setObjectName(QStringLiteral("wzory"));
    wzory_->hide();
    // The user's templates folder is shown by name, not as the folder is called on disk.
    szablony_ = new QLabel(QStringLiteral("szablony"), this);
    szablony_->setObjectName(QStringLiteral("szablony"));
    szablony_->hide();
    // The blank card's tile shows the format chosen.
    connect(formats_, &QComboBox::currentIndexChanged, this, [this] {
        if (shown_ > 0 && !thumbs_.isEmpty() && thumbs_.first().isEmpty())
            tiles_.first()->setPicture(blankTilePicture());
    });

    // One tile per turn of the event loop, so the tiles appear one by one and the window
    // stays responsive while a large folder is read.
    buildTimer_ = new QTimer(this);
    buildTimer_->setInterval(0);
    connect(buildTimer_, &QTimer::timeout, this, &TForm11::buildStep);
}

QString TForm11::baseFolder() const
{
    return offersBlankCard() ? designsFolder() : QDir(programDir_).filePath(QStringLiteral("szablony"));
}

QString TForm11::designsFolder() const { return QDir(programDir_).filePath(QStringLiteral("data")); }

bool TForm11::offersBlankCard() const { return document_ && document_->browserMode == QLatin1String("nowy"); }

bool TForm11::isBuilding() const { return buildTimer_->isActive(); }

void TForm11::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TForm11::hideEvent(QHideEvent *event)
{
    cancelBuild();
    QWidget::hideEvent(event);
}

void TForm11::FormShow()
{
    fillFolderList();
    ScrollBox1_->move(144, 8);
    DirectoryListBox1Change();
}

void TForm11::addFolderEntry(const QString &caption, const QString &folder, bool design)
{
    // A design group is shown by the language's name for it; the user's folders as they are.
    auto *item = new QListWidgetItem(design ? phrase(caption) : caption, lsf_);
    item->setData(kFolderRole, folder);
    // Marked, so ready-made designs listed beside the user's own folders are told apart.
    if (design)
        item->setToolTip(wzory_->text());
}

void TForm11::fillFolderList()
{
    lsf_->clear();
    const QString base = baseFolder();
    QDir dir(base);
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot;
    const QDir::SortFlags byName = QDir::Name | QDir::IgnoreCase;
    const QStringList groups = dir.entryList(folders, byName);
    // Templates saved straight into the base folder would be out of reach otherwise; with no
    // groups either, the user's own folder still comes first, empty, under its hint.
    if (!thumbnailFiles(base).isEmpty() || (!offersBlankCard() && groups.isEmpty()))
        addFolderEntry(offersBlankCard() ? dir.dirName() : szablony_->text(), base, offersBlankCard());
    for (const QString &name : groups)
        addFolderEntry(name, dir.filePath(name), offersBlankCard());
    if (!offersBlankCard()) {
        // Below the user's folders, the ready-made designs under a heading of their own.
        const QDir designs(designsFolder());
        const QStringList designGroups = designs.entryList(folders, byName);
        if (!designGroups.isEmpty()) {
            auto *heading = new QListWidgetItem(wzory_->text(), lsf_);
            heading->setFlags(Qt::NoItemFlags);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            for (const QString &name : designGroups)
                addFolderEntry(name, designs.filePath(name), true);
        }
    }
    if (lsf_->count() > 0)
        lsf_->setCurrentRow(0);
}

void TForm11::DirectoryListBox1Change()
{
    cancelBuild();
    thumbs_.clear();
    QListWidgetItem *item = lsf_->currentItem();
    tilesFolder_ = item ? item->data(kFolderRole).toString() : QString();
    if (offersBlankCard())
        thumbs_.append(QString());
    if (!tilesFolder_.isEmpty())
        thumbs_ += thumbnailFiles(tilesFolder_);
    removeTiles(int(thumbs_.size()));
    next_ = 0;
    x_ = 5;
    y_ = 5;
    firstError_.clear();
    const int rows = (int(thumbs_.size()) + 3) / 4;
    tilesArea_->resize(560, std::max(413, 5 + rows * 98));
    podpowiedz_->setVisible(thumbs_.isEmpty());
    podpowiedz_->raise();
    if (!thumbs_.isEmpty())
        buildTimer_->start();
    else
        emit buildFinished();
}

QImage TForm11::blankTilePicture() const
{
    // The tile's light grey with a white card of the format's proportions on it.
    const bool card85x54 = formats_->currentText() == kFormat85x54;
    const QSize card = card85x54 ? kCard85x54 : kCard90x50;
    QImage picture(kTileWidth, kTileHeight, QImage::Format_RGB32);
    picture.fill(QColor(236, 234, 228));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF fit = QSizeF(card).scaled(QSizeF(kTileWidth - 16, kTileHeight - 12), Qt::KeepAspectRatio);
    const QRectF box(QPointF((kTileWidth - fit.width()) / 2, (kTileHeight - fit.height()) / 2), fit);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QColor(110, 110, 110));
    p.drawText(box, Qt::AlignCenter, formats_->currentText());
    return picture;
}

void TForm11::buildStep()
{
    // The first tile goes on screen alone; later turns add tiles for a few milliseconds each,
    // so a large folder costs few repaints and the window still answers between turns.
    QElapsedTimer slice;
    slice.start();
    do
        addNextTile();
    while (next_ > 1 && next_ < thumbs_.size() && buildTimer_->isActive() && slice.elapsed() < 12);
}

void TForm11::addNextTile()
{
    if (next_ >= thumbs_.size()) {
        buildTimer_->stop();
        emit buildFinished();
        if (!firstError_.isEmpty()) {
            const QString text = std::exchange(firstError_, QString());
            Dialogs::instance().error(this, text);
        }
        return;
    }
    const int n = next_++;
    const QString &file = thumbs_[n];
    const bool blank = file.isEmpty();
    QImage picture;
    if (blank) {
        picture = blankTilePicture();
    } else {
        picture = decodeThumbnailHalf(file);
        ++decoded_;
        if (picture.isNull() && firstError_.isEmpty())
            firstError_ = templateTexts::badThumbnail(QDir::toNativeSeparators(file));
    }

    if (n == tiles_.size()) {
        auto *tile = new ThumbTile(n, picture, tilesArea_);
        tile->resize(kTileWidth, kTileHeight);
        connect(tile, &ThumbTile::clicked, this, &TForm11::clicker);
        auto *label = new QLabel(tilesArea_);
        label->setObjectName(QStringLiteral("al%1").arg(n));
        label->resize(kTileWidth, 20);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tiles_.append(tile);
        labels_.append(label);
    } else {
        tiles_[n]->setPicture(picture);
    }
    ThumbTile *tile = tiles_[n];
    QLabel *label = labels_[n];
    tile->setTwoSided(!blank && templateFileHasBack(templateForThumbnail(file)), uiText(UiText::TwoSidedTemplate));
    tile->move(x_, y_);
    label->move(x_, y_ + 78);
    label->setText(blank ? pusta_->text() : thumbnailCaption(file));
    tile->show();
    label->show();
    shown_ = n + 1;
    x_ += 138;
    if (x_ > 430) {
        x_ = 5;
        y_ += 98;
    }
    emit tileAdded(n);
}

void TForm11::cancelBuild()
{
    buildTimer_->stop();
    next_ = int(thumbs_.size());
}

void TForm11::removeTiles(int keep)
{
    // One repaint for the lot instead of one per hidden tile.
    tilesArea_->setUpdatesEnabled(false);
    for (int i = 0; i < shown_ && i < tiles_.size(); ++i) {
        tiles_[i]->hide();
        labels_[i]->hide();
    }
    shown_ = 0;
    // A tile may be the one whose click is being handled: delete later, and unname at once so
    // only the tiles in use are found by name.
    while (tiles_.size() > keep) {
        for (QWidget *w : {static_cast<QWidget *>(tiles_.takeLast()), static_cast<QWidget *>(labels_.takeLast())}) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
    }
    tilesArea_->setUpdatesEnabled(true);
}

void TForm11::clicker(int number)
{
    if (number < 0 || number >= shown_ || number >= thumbs_.size())
        return;
    cancelBuild();
    const QString thumb = thumbs_[number];
    const bool convert = sckonw_->isChecked();
    if (document_)
        document_->cardFormat = formats_->currentText();
    close();
    if (thumb.isEmpty())
        emit blankRequested();
    else
        emit openRequested(templateForThumbnail(thumb), convert);
}
}  // namespace tessaly
