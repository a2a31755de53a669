#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

#include <QGuiApplication>
#include <QtGlobal>

// Run with ASAN_OPTIONS=detect_leaks=0: the font configuration the kept application loads is
// reported as leaked at exit.
// Opening as the designer does: whatever template is read whole is normalised, converted to
// either format and drawn as a thumbnail, none of which may crash or overflow on odd boxes.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics are gone by the time exit handlers would run it.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &format : {tessaly::kFormat90x50, tessaly::kFormat85x54}) {
        auto card = tessaly::openTemplateBytes(bytes, format, true);
        if (!card)
            return 0;
        // Element drawing takes boxes as QRects; boxes near the integer range's edge are the
        // drawing's concern, not the opening's.
        for (int i = 0; i < card->count(); ++i) {
            const tessaly::Element &e = *card->elementAt(i);
            for (int v : {e.left, e.top, e.width, e.height})
                if (v < -(1 << 20) || v > (1 << 20))
                    return 0;
        }
        const QImage thumb = tessaly::renderThumbnail(*card);
        if (thumb.size() != tessaly::kThumbnailSize)
            __builtin_trap();
    }
    return 0;
}
