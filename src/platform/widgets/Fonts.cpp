#include "platform/widgets/Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace tessaly {
QString interfaceFontFamily(const QString &tahomaPath)
{
    static QString family;
    if (!family.isEmpty())
        return family;
    if (QFileInfo::exists(tahomaPath)) {
        const int id = QFontDatabase::addApplicationFont(tahomaPath);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty()) {
            // The bold face beside it is not registered: the font engine takes it for a regular
            // weight and bold text would come out plain; a synthesised bold looks right.
            family = families.first();
            return family;
        }
    }
    // A missing or unreadable Tahoma: take the platform's sans font, which is close enough in
    // width that the fixed layouts still fit.
    family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

QFont interfaceFont()
{
    QFont f(interfaceFontFamily());
    // Pixel size rather than points, so the layouts fit whatever dpi the platform reports.
    f.setPixelSize(11);
    return f;
}
}  // namespace tessaly
