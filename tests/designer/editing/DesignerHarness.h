#pragma once
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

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

inline QByteArray pictureBytes(QSize size, const char *format = "BMP", QColor colour = Qt::blue)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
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
    // Drags from a point in one-pixel steps, as a hand on the mouse does.
    void drag(QPoint from, QPoint to) const
    {
        press(from);
        QPoint p = from;
        while (p != to) {
            p += QPoint((to.x() > p.x()) - (to.x() < p.x()), (to.y() > p.y()) - (to.y() < p.y()));
            mouseAt(canvas(), QEvent::MouseMove, global(p));
        }
        release(to);
    }
    // Drags handle k by an offset in one-pixel steps.
    void dragHandle(int k, QPoint by) const
    {
        QWidget *h = ctl->sort1().handle(k);
        const QPoint start = h->mapToGlobal(QPoint(2, 2));
        mouseAt(h, QEvent::MouseButtonPress, start);
        QPoint d;
        while (d != by) {
            d += QPoint((by.x() > d.x()) - (by.x() < d.x()), (by.y() > d.y()) - (by.y() < d.y()));
            mouseAt(h, QEvent::MouseMove, start + d);
        }
        mouseAt(h, QEvent::MouseButtonRelease, start + by);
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
