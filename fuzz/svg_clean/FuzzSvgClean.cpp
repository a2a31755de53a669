// Any bytes offered to the SVG cleaner: it returns nothing or a drawing that keeps no way out
// of the file (no document type, no processing instruction, links only to "#name" or to an
// inline PNG), and cleaning its own result changes nothing.
#include "platform/vector/SvgSafety.h"

#include <QGuiApplication>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray safe = tessaly::safeSvg(bytes);
    if (safe.isEmpty())
        return 0;
    QXmlStreamReader xml(safe);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference: abort();
        case QXmlStreamReader::StartElement:
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.name() == QLatin1String("href")
                    && !a.value().startsWith(QLatin1Char('#'))
                    && !a.value().startsWith(QLatin1String("data:image/png;base64,")))
                    abort();
                if (a.name() == QLatin1String("base"))
                    abort();
            }
            break;
        default: break;
        }
    }
    if (xml.hasError())
        abort();
    if (tessaly::safeSvg(safe) != safe)
        abort();
    return 0;
}
