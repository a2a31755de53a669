#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QScrollArea;

namespace tessaly {
// The template browser: folders of stored templates on the left, their thumbnails as tiles on
// the right, and the card format a template is converted to when opened.
class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(const QString &programDir, QWidget *parent = nullptr);

private:
    QString programDir_;
    QListWidget *lsf_;
    QCheckBox *sckonw_;
    QComboBox *formats_;
    QScrollArea *ScrollBox1_;
};
}  // namespace tessaly
