/*
 * Makes the documentation's screenshots by building the designer's real main window and driving
 * its buttons, panels and canvas as a user would, then grabbing the window into PNG files. File
 * dialogs are answered from a queue, so each path under PROGRAMDIR is enqueued just before the
 * button that opens the dialog. The steps build one card (a background, a gradient shape, two
 * pictures and four texts), then select the name, the shape and a picture in turn and save a
 * picture for each. The status is 1 when any PNG cannot be written.
 */
#include "BatchCommand.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/editing/ShapePanelController.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QStyleFactory>

// Pictures of the designer with a composed card and each element panel open, for the
// documentation: the real window driven through its own controls.
namespace {
using namespace tessaly;

void pressCanvas(TForm1 &form, QPoint p)
{
    // Sends a press and then a release to ScrollBox1 at p in its own coordinates; the buttons held
    // are left on the press and none on the release, as in a real click.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), QPointF(form.ScrollBox1->mapToGlobal(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.ScrollBox1, &e);
    }
}

void settle()
{
    // Several passes let queued repaints and layout work run before the window is grabbed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(TForm1 &form, const QString &file)
{
    settle();
    return form.grab().save(file, "PNG");
}
}  // namespace

static BatchCommandRegistration reg(
    QStringLiteral("designershot"),
    {QStringLiteral("designershot PROGRAMDIR OUTDIR   pictures of the designer with each panel open"),
     [](const QStringList &args) {
         if (args.size() != 2) {
             batchError(QStringLiteral("usage: designershot PROGRAMDIR OUTDIR"));
             return 2;
         }
         // The Fusion style is used when it can be made; otherwise the current style stays.
         if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
             QApplication::setStyle(style);
         const QDir dir(args[0]), out(args[1]);
         ScopedScriptedDialogs dialogs;
         TForm1 form(dir.absolutePath());
         DesignerController ctl(form);
         form.show();
         settle();
         const auto click = [&](const char *name) { form.findChild<QAbstractButton *>(QLatin1String(name))->click(); };
         const auto edit = [&](const char *name, const QString &text) {
             form.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
         };

         // The answer is queued before the click so that the file dialog opened by sBitBtn14 takes
         // the background's path.
         dialogs->fileAnswers.enqueue(dir.filePath(QStringLiteral("backgrounds/fale.jpg")));
         click("sBitBtn14");

         click("sBitBtn4");
         // The element chosen with sBitBtn4 is placed by a press on the canvas. The calls that
         // follow act on the panel controls and give it the jstRoundRect kind, a rectangle and a
         // jgdCircIn gradient.
         pressCanvas(form, QPoint(14, 14));
         emit form.sPanel3->colorbox->activated(int(jstRoundRect));
         TKShape *shape = ctl.current<TKShape>(ElementKind::Shape);
         shape->setRect(QRect(14, 14, 58, 58));
         form.sPanel3->scgrad->click();
         form.sPanel3->Shape5->pressed(Qt::LeftButton);
         emit form.sPanel3->HexaColorPicker1->colorPicked(QColor(255, 214, 90));
         emit form.sPanel3->comboboxgr1->activated(int(jgdCircIn));

         // The same queue-then-click order holds for each picture; after placement, each one's
         // rectangle is set to 26 x 26.
         dialogs->fileAnswers.enqueue(dir.filePath(QStringLiteral("clipart/telefon.emf")));
         click("sBitBtn5");
         pressCanvas(form, QPoint(22, 110));
         if (TKImage *pic = ctl.current<TKImage>(ElementKind::Image))
             pic->setRect(QRect(22, 104, 26, 26));
         dialogs->fileAnswers.enqueue(dir.filePath(QStringLiteral("clipart/koperta.emf")));
         click("sBitBtn5");
         pressCanvas(form, QPoint(22, 140));
         if (TKImage *pic = ctl.current<TKImage>(ElementKind::Image))
             pic->setRect(QRect(22, 136, 26, 26));

         click("sBitBtn3");
         // Each text is placed by a press and then filled in through sEdit2 and sEdit1.
         pressCanvas(form, QPoint(56, 112));
         edit("sEdit2", QStringLiteral("+48 601 234 567"));
         edit("sEdit1", QStringLiteral("10"));
         click("sBitBtn3");
         pressCanvas(form, QPoint(56, 142));
         edit("sEdit2", QStringLiteral("anna.nowak@przyklad.pl"));
         edit("sEdit1", QStringLiteral("10"));

         click("sBitBtn3");
         pressCanvas(form, QPoint(90, 22));
         edit("sEdit2", QStringLiteral("Anna Nowak"));
         edit("sEdit1", QStringLiteral("20"));
         click("sBitBtn8");
         form.sPanel1->Shape2->pressed(Qt::LeftButton);
         emit form.sPanel1->HexaColorPicker2->colorPicked(QColor(20, 50, 110));
         form.sPanel1->Shape1->pressed(Qt::LeftButton);
         emit form.sPanel1->HexaColorPicker2->colorPicked(QColor(150, 170, 200));
         click("sdownright");
         click("sBitBtn3");
         pressCanvas(form, QPoint(92, 56));
         edit("sEdit2", QStringLiteral("projektantka wnętrz"));
         edit("sEdit1", QStringLiteral("11"));
         click("sBitBtn9");

         // The name selected with its handles, the text panel open.
         TKLabel *name = static_cast<TKLabel *>(ctl.card().findByName(QStringLiteral("KLabel3")));
         const QPoint inName(name->left + 10, name->top + 8);
         // Before each selection there is a press at (330, 186), followed by two presses inside
         // the element.
         pressCanvas(form, QPoint(330, 186));
         pressCanvas(form, inName);
         pressCanvas(form, inName);
         bool ok = save(form, out.filePath(QStringLiteral("designer-text.png")));

         pressCanvas(form, QPoint(330, 186));
         pressCanvas(form, QPoint(shape->left + 20, shape->top + 20));
         pressCanvas(form, QPoint(shape->left + 20, shape->top + 20));
         // save is called before the && so that every picture is still attempted after an earlier
         // one fails.
         ok = save(form, out.filePath(QStringLiteral("designer-shape.png"))) && ok;

         pressCanvas(form, QPoint(330, 186));
         pressCanvas(form, QPoint(30, 112));
         pressCanvas(form, QPoint(30, 112));
         ok = save(form, out.filePath(QStringLiteral("designer-picture.png"))) && ok;
         if (!ok) {
             batchError(QStringLiteral("cannot write the pictures into %1").arg(out.path()));
             return 1;
         }
         return 0;
     }});
