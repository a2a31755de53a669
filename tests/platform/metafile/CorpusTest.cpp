// Real-world EMF files made by many programs, some damaged on purpose: every one loads or is
// refused cleanly and plays without a fault. With TESSALY_EMF_CONTACT_SHEET=path.png the test
// also writes a contact sheet of all of them to look at.
#include "platform/metafile/MetafileRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using tessaly::MetafileRenderer;

namespace {

// The shared corpus lies in a folder `shared` beside the checkout, or beside a folder that
// holds it (a worktree); TESSALY_EMF_CORPUS names another one.
QString corpusDir()
{
    const QByteArray env = qgetenv("TESSALY_EMF_CORPUS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    for (QDir dir(QStringLiteral(TESSALY_SOURCE_DIR)); dir.cdUp();)
        if (dir.exists(QStringLiteral("shared/corpus/emf")))
            return dir.filePath(QStringLiteral("shared/corpus/emf"));
    return QStringLiteral(TESSALY_SOURCE_DIR "/../shared/corpus/emf");
}

// Draws the picture fitted into a cell, keeping its proportions.
QImage renderFitted(const MetafileRenderer &r, int cell)
{
    QImage img(cell, cell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    const QSize s = r.defaultSize().scaled(cell - 4, cell - 4, Qt::KeepAspectRatio);
    QPainter p(&img);
    r.render(&p, QRectF((cell - s.width()) / 2.0, (cell - s.height()) / 2.0, s.width(), s.height()));
    return img;
}

}  // namespace

TEST(EmfCorpus, EveryFileLoadsOrIsRefusedAndPlays)
{
    const QFileInfoList files = QDir(corpusDir()).entryInfoList({QStringLiteral("*.emf")}, QDir::Files, QDir::Name);
    // A build machine must have it; elsewhere its absence shows as a skip.
    if (files.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
        FAIL() << "no corpus at " << corpusDir().toStdString();
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus at " << corpusDir().toStdString();
    const int cell = 180, cols = 10;
    const int rows = int((files.size() + cols - 1) / cols);
    QImage sheet(cols * cell, rows * (cell + 14), QImage::Format_RGB32);
    sheet.fill(QColor(230, 230, 230));
    QPainter sp(&sheet);
    QFont font;
    font.setPixelSize(9);
    sp.setFont(font);
    int loaded = 0;
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i].filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        MetafileRenderer r;
        const bool ok = r.load(bytes);
        const bool damaged = files[i].fileName().startsWith(QLatin1String("emf-corrupted"));
        if (!damaged) {
            EXPECT_TRUE(ok) << files[i].fileName().toStdString();
        }
        EXPECT_EQ(ok, r.isValid());
        QImage img(cell, cell, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        if (ok) {
            ++loaded;
            EXPECT_FALSE(r.defaultSize().isEmpty());
            img = renderFitted(r, cell);
        } else {
            EXPECT_FALSE(r.errorString().isEmpty());
        }
        const int x = (i % cols) * cell, y = (i / cols) * (cell + 14);
        sp.drawImage(x + 1, y + 1, img.copy(1, 1, cell - 2, cell - 2));
        sp.drawText(QRect(x + 2, y + cell, cell - 4, 14), Qt::AlignLeft | Qt::AlignVCenter,
                    files[i].completeBaseName().section(QLatin1String("__"), 1));
    }
    sp.end();
    EXPECT_GE(loaded, 97);  // all but the damaged ones, at least
    const QByteArray out = qgetenv("TESSALY_EMF_CONTACT_SHEET");
    if (!out.isEmpty())
        sheet.save(QString::fromLocal8Bit(out));
}
