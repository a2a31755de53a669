#include "printing/output/CmykConversion.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

#include <vector>

namespace tessaly {
namespace {
constexpr int kConversionFault = 31;

quint32 bigEndian32(const QByteArray &b, int at)
{
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8
         | quint32(uchar(b[at + 3]));
}

// Ghostscript's messages, gathered for the error text.
int GSDLLCALL collect(void *handle, const char *text, int length)
{
    if (length > 0 && handle) {
        QByteArray &log = *static_cast<QByteArray *>(handle);
        // Enough to say why; a run that fails page after page would fill memory.
        if (log.size() < 16384)
            log.append(text, length);
    }
    return length;
}

QString reasonFrom(const QByteArray &log, int code)
{
    QStringList lines;
    for (const QByteArray &line : log.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty() && !lines.contains(text))
            lines << text;
    }
    // The last lines say what stopped the run.
    while (lines.size() > 4)
        lines.removeFirst();
    return lines.isEmpty() ? QStringLiteral("Ghostscript %1").arg(code) : lines.join(QStringLiteral("; "));
}

struct Instance {
    void *gs = nullptr;
    bool initialised = false;
    ~Instance()
    {
        if (!gs)
            return;
        if (initialised)
            gsapi_exit(gs);
        gsapi_delete_instance(gs);
    }
};
}  // namespace

QString iccOutputProfileProblem(const QByteArray &b)
{
    if (b.size() < 128 || b.mid(36, 4) != "acsp")
        return QStringLiteral("no ICC profile header");
    if (bigEndian32(b, 0) < 128)
        return QStringLiteral("the header gives a size of %1 bytes").arg(bigEndian32(b, 0));
    const QByteArray deviceClass = b.mid(12, 4), space = b.mid(16, 4);
    if (deviceClass != "prtr")
        return QStringLiteral("a profile of class '%1', not an output profile ('prtr')")
            .arg(QString::fromLatin1(deviceClass).trimmed());
    if (space != "CMYK")
        return QStringLiteral("an output profile for '%1' colours, not CMYK").arg(QString::fromLatin1(space).trimmed());
    return QString();
}

void checkIccOutputProfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(kFileNotFound, uiText(UiText::ShopNotIccProfile).arg(path, ioErrorText(kFileNotFound)));
    const QString problem = iccOutputProfileProblem(file.read(128));
    if (!problem.isEmpty())
        throw IoError(kConversionFault, uiText(UiText::ShopNotIccProfile).arg(path, problem));
}

QByteArray convertPdfToCmyk(const QByteArray &pdf, const QString &profile)
{
    if (!profile.isEmpty())
        checkIccOutputProfile(profile);
    const auto failed = [](const QString &why) { return IoError(kConversionFault, uiText(UiText::ShopCmykFailed).arg(why)); };
    // Ghostscript reads and writes files; both live in a folder of our own that goes away with it.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw failed(QStringLiteral("no temporary folder"));
    const QString in = dir.filePath(QStringLiteral("rgb.pdf")), out = dir.filePath(QStringLiteral("cmyk.pdf"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size() || !f.flush())
            throw failed(QStringLiteral("the temporary file could not be written"));
    }

    QList<QByteArray> args = {
        "tessaly", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-dPDFSTOPONERROR", "-sDEVICE=pdfwrite",
        "-sColorConversionStrategy=CMYK", "-sProcessColorModel=DeviceCMYK",
        // A print shop gets every pixel: no downsampling and no lossy recompression.
        "-dDownsampleColorImages=false", "-dDownsampleGrayImages=false", "-dDownsampleMonoImages=false",
        "-dAutoFilterColorImages=false", "-dAutoFilterGrayImages=false", "-dColorImageFilter=/FlateEncode",
        "-dGrayImageFilter=/FlateEncode", "-dEmbedAllFonts=true", "-dSubsetFonts=true"};
    if (!profile.isEmpty()) {
        const QString absolute = QFileInfo(profile).absoluteFilePath();
        args << "--permit-file-read=" + absolute.toUtf8() << "-sOutputICCProfile=" + absolute.toUtf8();
    }
    args << "-sOutputFile=" + out.toUtf8() << in.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());

    QByteArray log;
    Instance gs;
    if (gsapi_new_instance(&gs.gs, &log) < 0 || !gs.gs) {
        gs.gs = nullptr;
        throw failed(QStringLiteral("Ghostscript could not be started"));
    }
    gsapi_set_stdio(gs.gs, nullptr, collect, collect);
    gsapi_set_arg_encoding(gs.gs, GS_ARG_ENCODING_UTF8);
    int code = gsapi_init_with_args(gs.gs, int(argv.size()), argv.data());
    gs.initialised = true;
    const int exitCode = gsapi_exit(gs.gs);
    gs.initialised = false;
    if (code == gs_error_Quit)
        code = 0;
    if (code == 0)
        code = exitCode;
    if (code < 0)
        throw failed(reasonFrom(log, code));
    QByteArray result;
    try {
        result = readWholeFile(out);
    } catch (const IoError &e) {
        throw failed(e.text());
    }
    if (!result.startsWith("%PDF-"))
        throw failed(reasonFrom(log, code));
    return result;
}
}  // namespace tessaly
