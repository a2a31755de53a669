#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace tessaly {
class PaperView;

// The print preview: the composed sheet at a chosen zoom, with printing, the print-job file
// and picture export on its toolbar and one tab per page along the bottom.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(const QString &programDir, QWidget *parent = nullptr);

private:
    QString programDir_;
    QLabel *sLabel1_;
    QComboBox *ZoomComboBox_, *sComboBox1_;
    QPushButton *Printbutton_, *SaveButton2_, *LoadButton2_, *sButton1_;
    PaperView *PrintPreview_;
    QTabBar *PageNavigator_;
};
}  // namespace tessaly
