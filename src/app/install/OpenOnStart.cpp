/*
 * Opens a file named at start-up, choosing by suffix between the designer's template controller
 * and the print preview; it all runs inside guarded with the designer, so an IoError thrown here
 * is shown rather than ending start-up.
 */
#include "app/install/OpenOnStart.h"
#include "platform/core/UiTexts.h"

#include "app/Startup.h"
#include "designer/ui/TForm1.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/Dialogs.h"
#include "printing/ui/TMainForm.h"
#include "templates/ui/TemplateController.h"

#include <QFileInfo>
#include <cerrno>

namespace tessaly {
void openOnStart(Startup &startup, const QString &file)
{
    TForm1 *form = startup.form1();
    guarded(form, [&] {
        const QFileInfo info(file);
        // Opening a template skips a missing file silently; named on the command line it is an error.
        if (!info.isFile())
            throw IoError(kFileNotFound, QStringLiteral("%1: %2").arg(file, IoError::fromErrno(ENOENT).text()));
        // Lower-cased, so "CARD.WZZ" counts as a template too.
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("wzz")) {
            // If the designer has no TemplateController child, the template is quietly not opened.
            if (auto *templates = form->findChild<TemplateController *>())
                templates->OpenTemplate(info.absoluteFilePath(), false);
        } else if (suffix == QLatin1String("ppv")) {
            startup.mainForm()->openPrintJob(info.absoluteFilePath());
        } else {
            throw IoError(0, uiText(UiText::NotTemplateOrJob).arg(file));
        }
    });
}
}  // namespace tessaly
