#pragma once
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace tessaly::test {
// A mouse event delivered straight to a widget, with the screen position the widget maps to.
inline void mouseAt(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                     : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The designer window with its editing attached, on a program directory with pictures.
struct Designer {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<CardDocument> document;
    std::unique_ptr<DesignerController> ctl;

    Designer()
    {
        dir.write("ustawienia.opt", "ustawienia= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        dir.write("clipart/wide.bmp", pictureBytes(QSize(400, 200)));
        dir.write("clipart/small.jpg", pictureBytes(QSize(100, 80), "JPG", Qt::red));
        dir.write("clipart/broken.jpg", "not a picture at all");
        dir.write("backgrounds/sky.jpg", pictureBytes(QSize(680, 384), "JPG", Qt::cyan));
        form = std::make_unique<TForm1>(dir.path());
        document = std::make_unique<CardDocument>(form->ScrollBox1->size());
        ctl = std::make_unique<DesignerController>(*form, *document);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.first().text.toStdString();
    }
    ~Designer()
    {
        ctl.reset();
        form.reset();
    }

    CardCanvas *canvas() const { return form->ScrollBox1; }
    Card &card() const { return ctl->card(); }
    QPoint global(QPoint canvasPoint) const { return canvas()->mapToGlobal(canvasPoint); }

    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) const
    {
        mouseAt(canvas(), QEvent::MouseButtonPress, global(p), b);
    }
    void release(QPoint p) const { mouseAt(canvas(), QEvent::MouseButtonRelease, global(p)); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) const
    {
        press(p, b);
        release(p);
    }
    // Moves the held mouse over the canvas in one-pixel steps, as a hand on the mouse does.
    void moveTo(QPoint &p, QPoint to) const
    {
        while (p != to) {
            p += QPoint((to.x() > p.x()) - (to.x() < p.x()), (to.y() > p.y()) - (to.y() < p.y()));
            mouseAt(canvas(), QEvent::MouseMove, global(p));
        }
    }
    // Press at the first point, move through the others, release at the last.
    void drag(std::initializer_list<QPoint> path) const
    {
        QPoint p = *path.begin();
        press(p);
        for (QPoint to : path)
            moveTo(p, to);
        release(p);
    }
    void drag(QPoint from, QPoint to) const { drag({from, to}); }
    // Where handle k lies over the canvas (its centre, in canvas coordinates).
    QPoint handlePlace(int k) const
    {
        return canvas()->mapFrom(form.get(), ctl->sort1().handle(k)->geometry().center());
    }
    // Drags handle k by an offset with the events a mouse gives the canvas: a press at the
    // handle's place, moves in one-pixel steps, the release.
    void dragHandle(int k, QPoint by) const
    {
        const QPoint start = handlePlace(k);
        drag({start, start + by});
    }
    // The same through the window, which routes each event to the widget under the pointer
    // (the handle for the press) or to the one holding the mouse.
    void dragHandleThroughWindow(int k, QPoint by) const
    {
        QWindow *w = form->windowHandle();
        const QPoint start = canvas()->mapTo(form.get(), handlePlace(k));
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        QPoint d;
        while (d != by) {
            d += QPoint((by.x() > d.x()) - (by.x() < d.x()), (by.y() > d.y()) - (by.y() < d.y()));
            QTest::mouseMove(w, start + d);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, start + by);
    }

    template <class T> T *find(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void clickButton(const char *name) const { find<QAbstractButton>(name)->click(); }

    TKLabel *insertText(QPoint at)
    {
        clickButton("sBitBtn3");
        click(at);
        return static_cast<TKLabel *>(card().stacking().last());
    }
    TKShape *insertShape(QPoint at)
    {
        clickButton("sBitBtn4");
        click(at);
        return static_cast<TKShape *>(card().stacking().last());
    }
    TKImage *insertPicture(QPoint at, const QString &file)
    {
        dialogs->fileAnswers.enqueue(QDir::isAbsolutePath(file) ? file : dir.file(file));
        clickButton("sBitBtn5");
        click(at);
        return static_cast<TKImage *>(card().stacking().last());
    }
    TKImage2 *insertBackground()
    {
        dialogs->fileAnswers.enqueue(dir.file(QStringLiteral("backgrounds/sky.jpg")));
        clickButton("sBitBtn14");
        return card().background();
    }
    // The first press selects; the second press and release shows the handles.
    void selectWithHandles(const Element &e) const
    {
        const QPoint inside(e.left + e.width / 2, e.top + e.height / 2);
        click(inside);
        click(inside);
    }
    QString visiblePanel() const
    {
        QString shown;
        for (const char *n : {"sPanel1", "sPanel3", "sPanel4", "sPanel7"})
            if (find<QWidget>(n)->isVisible())
                shown += QLatin1String(shown.isEmpty() ? "" : ",") + QLatin1String(n);
        return shown;
    }
};
}  // namespace tessaly::test
