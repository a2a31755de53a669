#pragma once
#include <QFrame>

namespace tessaly {
// A raised panel with an optional caption in its centre. Its colours come from the palette,
// so a skin re-colours it like every other control.
class Panel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit Panel(QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    void setBevel(bool raised) { raised_ = raised; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    bool raised_ = true;
};
}  // namespace tessaly
