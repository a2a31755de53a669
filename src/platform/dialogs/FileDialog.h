#pragma once
#include <QObject>
#include <QString>

namespace tessaly {
// A file dialog as a named part of the window that uses it. It holds what the language files
// translate, the dialog's title; the dialog itself is shown through Dialogs with that title.
class FileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    FileDialog(const QString &name, QObject *owner) : QObject(owner) { setObjectName(name); }
    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

private:
    QString title_;
};
}  // namespace tessaly
