#pragma once
#include "designer/model/CardDocument.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QTimer;

namespace tessaly {
class CardDocument;
class ThumbTile;

// The template browser: folders of stored templates on the left, their thumbnails as tiles on
// the right, and the card format a template is converted to when opened. Which folder it shows
// and the chosen format live in the card document.
class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(const QString &programDir, QWidget *parent = nullptr);

    void setDocument(CardDocument *document) { document_ = document; }

    // The folder whose entries lsf lists: szablony/ or data/ by the browser mode. With the
    // user's templates the groups of ready-made designs in data/ follow, marked as designs.
    QString baseFolder() const;
    QString designsFolder() const;
    bool isBuilding() const;
    int tileCount() const { return shown_; }
    // Thumbnails decoded since the window was made (the benchmark compares it with the tiles).
    int decodedCount() const { return decoded_; }

    static constexpr int kTileWidth = 136;
    static constexpr int kTileHeight = 76;

    // Ready-made designs begin with a blank card of the format in the formats box.
    bool offersBlankCard() const;

signals:
    // A tile was clicked: open this template, converted to the document's card format if asked.
    void openRequested(const QString &templateFile, bool convert);
    // The blank card's tile was clicked: a blank card of the document's card format.
    void blankRequested();
    void tileAdded(int number);
    void buildFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormShow();
    void DirectoryListBox1Change();
    void clicker(int number);
    void buildStep();
    void addNextTile();
    void cancelBuild();
    // Hides the tiles of the last build and lets go of those the next build will not need;
    // the others are reused in place.
    void removeTiles(int keep);
    void fillFolderList();
    void addFolderEntry(const QString &caption, const QString &folder, bool design);
    // The picture of the blank card's tile, for the format chosen now.
    QImage blankTilePicture() const;
    void showEmptyHint();

    QString programDir_;
    QPointer<CardDocument> document_;
    QListWidget *lsf_;
    QCheckBox *sckonw_;
    QComboBox *formats_;
    QScrollArea *ScrollBox1_;
    QLabel *podpowiedz_;  // the hint over the empty tile area
    QLabel *pusta_;       // language string: the blank card's caption
    QLabel *wzory_;       // language string: the heading of the ready-made designs
    QLabel *szablony_;    // language string: the user's own templates folder in the list
    QWidget *tilesArea_;
    QTimer *buildTimer_;

    QString tilesFolder_;
    QStringList thumbs_;  // of the current build, numbered as the tiles; empty for the blank card
    int next_ = 0;
    int x_ = 5, y_ = 5;
    QString firstError_;
    QList<ThumbTile *> tiles_;  // tile n and its label n, children of tilesArea_
    QList<QLabel *> labels_;
    int shown_ = 0;
    int decoded_ = 0;
};
}  // namespace tessaly
