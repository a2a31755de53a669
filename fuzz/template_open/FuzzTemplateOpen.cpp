#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"

#include <QGuiApplication>
#include <QtGlobal>

// Run with ASAN_OPTIONS=detect_leaks=0: the font configuration the kept application loads is
// reported as leaked at exit.
// Opening as the designer does: whatever template is read whole is normalised, converted to
// either format and drawn as a thumbnail, its back with it, none of which may crash or overflow
// on odd boxes.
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
    // Element drawing takes boxes as QRects; boxes near the integer range's edge are the
    // drawing's concern, not the opening's.
    const auto drawable = [](const tessaly::Card &card) {
        for (int i = 0; i < card.count(); ++i) {
            const tessaly::Element &e = *card.elementAt(i);
            for (int v : {e.left, e.top, e.width, e.height})
                if (v < -(1 << 20) || v > (1 << 20))
                    return false;
        }
        return true;
    };
    const bool backPart = tessaly::hasBackPart(bytes);
    for (const QString &format : {tessaly::kFormat90x50, tessaly::kFormat85x54}) {
        tessaly::TemplateBack back;
        auto card = tessaly::openTemplateBytes(bytes, format, true, nullptr, &back);
        if (!card)
            return 0;
        // A back read has the front's size; what the cheap look finds is a back part indeed.
        if (back.card && (back.card->size() != card->size() || back.unreadable()))
            __builtin_trap();
        if (backPart && !back.card && !back.unreadable())
            __builtin_trap();
        for (const tessaly::Card *side : {card.get(), back.card.get()}) {
            if (!side || !drawable(*side))
                continue;
            const QImage thumb = tessaly::renderThumbnail(*side);
            if (thumb.size() != tessaly::kThumbnailSize)
                __builtin_trap();
        }
    }
    return 0;
}
