#pragma once
#include "platform/skins/SkinFile.h"

#include <QObject>
#include <QPalette>
#include <QStringList>

namespace tessaly {
// The skin engine: skins live in sub-directories of one skin directory, each with an
// Options.dat (see SkinFile.h). Applying a skin sets the application's palette and style
// sheet, which re-colours every window at once. A name that names no skin leaves the
// windows in their plain look.
class SkinEngine : public QObject {
    Q_OBJECT
public:
    explicit SkinEngine(QObject *parent = nullptr);

    void setSkinDirectory(const QString &dir) { dir_ = dir; }
    QString skinDirectory() const { return dir_; }

    // Sorted names of the sub-directories that hold an Options.dat; firstFound gets the first
    // such name in directory order (empty when there is none).
    QStringList skinNames(QString *firstFound = nullptr) const;

    // Applies the skin of that name; false (and the plain look) when it names no readable skin.
    // The engine holds the name either way, as the skin box shows it.
    bool applySkin(const QString &name);
    QString skinName() const { return name_; }
    bool isSkinned() const { return skinned_; }

    // The look without a skin: the grey of the classic desktop.
    static QPalette plainPalette();
    static void applyPlainLook();

signals:
    void skinChanged(const QString &name);

private:
    QString dir_;
    QString name_;
    bool skinned_ = false;
};
}  // namespace tessaly
