#pragma once
#include <QLabel>

namespace tessaly {
// A label that looks like a link and opens its target address with the desktop's handler.
// Only web and mail addresses are opened: the target comes from a language file, and a file
// path or a program there must not be launched by a click.
class WebLabel : public QLabel {
    Q_OBJECT
public:
    explicit WebLabel(QWidget *parent = nullptr);

    QString url() const { return url_; }
    void setUrl(const QString &url) { url_ = url; setToolTip(url); }
    static bool isOpenableUrl(const QString &url);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString url_;
};
}  // namespace tessaly
