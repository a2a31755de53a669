#include "printing/output/CmykConversion.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <lcms2.h>

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

#include <limits>
#include <vector>

namespace tessaly {
namespace {
constexpr int kConversionFault = 31;
// Not one of Ghostscript's codes: the library could not even make an instance.
constexpr int kNotStarted = std::numeric_limits<int>::min();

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
        // The notice about the interpreter we chose says nothing about this run.
        if (!text.isEmpty() && !lines.contains(text) && !text.contains(QLatin1String("legacy PDF interpreter")))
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

// Runs Ghostscript with these arguments (after the program name); its messages go to `log`.
// Returns Ghostscript's code, 0 when the run ended normally.
int runGhostscript(QList<QByteArray> args, QByteArray &log)
{
    args.prepend("tessaly");
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    Instance gs;
    if (gsapi_new_instance(&gs.gs, &log) < 0 || !gs.gs) {
        gs.gs = nullptr;
        return kNotStarted;
    }
    gsapi_set_stdio(gs.gs, nullptr, collect, collect);
    gsapi_set_arg_encoding(gs.gs, GS_ARG_ENCODING_UTF8);
    int code = gsapi_init_with_args(gs.gs, int(argv.size()), argv.data());
    gs.initialised = true;
    const int exitCode = gsapi_exit(gs.gs);
    gs.initialised = false;
    if (code == gs_error_Quit)
        code = 0;
    return code == 0 ? exitCode : code;
}

bool holdsGhostscriptProfiles(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists(QStringLiteral("default_gray.icc")) && dir.exists(QStringLiteral("default_rgb.icc"))
        && dir.exists(QStringLiteral("default_cmyk.icc"));
}

// The folder Ghostscript reads its own ICC profiles from, as the library says; builds that
// keep them inside the library itself name no folder, and Debian's is the usual one then.
QString ghostscriptProfileFolder()
{
    static const QString folder = [] {
        QByteArray log;
        const int code = runGhostscript({"-dSAFER", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-c",
                                         "currentuserparams /ICCProfilesDir get print"},
                                        log);
        const QString said = QString::fromUtf8(log).trimmed();
        if (code == 0 && !said.startsWith(QLatin1Char('%')) && holdsGhostscriptProfiles(said))
            return said;
        const QString debian = QStringLiteral("/usr/share/color/icc/ghostscript");
        return holdsGhostscriptProfiles(debian) ? debian : QString();
    }();
    return folder;
}

// The converted file prints at 100 % from a viewer, as the RGB one asks.
constexpr char kPrintAtActualSize[] = "[{Catalog} << /ViewerPreferences << /PrintScaling /None >> >> /PUT pdfmark";
}  // namespace

namespace {
// Output profiles run to a few megabytes; far more is no profile.
constexpr qint64 kMaxProfileBytes = qint64(64) << 20;

// Why Little CMS cannot convert screen colours through the profile, or empty.
QString unusableProfile(const QByteArray &bytes)
{
    struct Profile {
        cmsHPROFILE h;
        ~Profile()
        {
            if (h)
                cmsCloseProfile(h);
        }
    };
    const Profile profile{cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()))};
    if (!profile.h)
        return QStringLiteral("its contents cannot be read");
    const Profile srgb{cmsCreate_sRGBProfile()};
    const cmsHTRANSFORM t =
        srgb.h ? cmsCreateTransform(srgb.h, TYPE_RGB_8, profile.h, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0) : nullptr;
    if (!t)
        return QStringLiteral("it holds no usable conversion from colours to inks");
    cmsDeleteTransform(t);
    return QString();
}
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

QString iccProfileDescription(const QByteArray &bytes)
{
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    if (!h)
        return {};
    char text[256] = {};
    const cmsUInt32Number n = cmsGetProfileInfoASCII(h, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(h);
    return n > 0 ? QString::fromLatin1(text).trimmed() : QString();
}

QByteArray ghostscriptDefaultCmykProfile()
{
    const QString folder = ghostscriptProfileFolder();
    QFile f(folder + QStringLiteral("/default_cmyk.icc"));
    if (folder.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw IoError(kConversionFault, uiText(UiText::ShopCmykFailed).arg(QStringLiteral("Ghostscript's own ICC profiles were not found")));
    return f.readAll();
}

QByteArray readIccOutputProfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(kFileNotFound, uiText(UiText::ShopNotIccProfile).arg(path, ioErrorText(kFileNotFound)));
    const QByteArray bytes = file.read(kMaxProfileBytes + 1);
    QString problem = iccOutputProfileProblem(bytes);
    // A cut-off profile passes the header but makes Ghostscript draw nothing.
    if (problem.isEmpty() && bytes.size() < qint64(bigEndian32(bytes, 0)))
        problem = QStringLiteral("the file has %1 of the %2 bytes its header gives").arg(bytes.size()).arg(bigEndian32(bytes, 0));
    else if (problem.isEmpty() && bytes.size() > kMaxProfileBytes)
        problem = QStringLiteral("larger than %1 MB").arg(kMaxProfileBytes >> 20);
    // Read through by Little CMS: a profile whose tables are damaged passes the header and
    // only makes Ghostscript stop with an error of its own words.
    if (problem.isEmpty())
        problem = unusableProfile(bytes);
    if (!problem.isEmpty())
        throw IoError(kConversionFault, uiText(UiText::ShopNotIccProfile).arg(path, problem));
    return bytes;
}

QByteArray convertPdfToCmyk(const QByteArray &pdf, const QByteArray &profile, const QString &profileName)
{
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
        "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-dPDFSTOPONERROR", "-sDEVICE=pdfwrite",
        // The newer PDF interpreter of Ghostscript 10.0 cuts the characters of a font's
        // ToUnicode map to one byte, so copied text loses its Polish letters; the older one
        // keeps them.
        "-dNEWPDF=false", "-sColorConversionStrategy=CMYK", "-sProcessColorModel=DeviceCMYK",
        // PDF/X-4 is PDF 1.6.
        "-dCompatibilityLevel=1.6",
        // A print shop gets every pixel: no downsampling and no lossy recompression.
        "-dDownsampleColorImages=false", "-dDownsampleGrayImages=false", "-dDownsampleMonoImages=false",
        "-dAutoFilterColorImages=false", "-dAutoFilterGrayImages=false", "-dColorImageFilter=/FlateEncode",
        "-dGrayImageFilter=/FlateEncode", "-dEmbedAllFonts=true", "-dSubsetFonts=true"};
    if (!profile.isEmpty()) {
        // pdfwrite converts to whatever default_cmyk.icc its profile folder holds and takes no
        // output profile otherwise, so it gets a folder of its own: Ghostscript's profiles with
        // the chosen one in place of its default CMYK profile. It may read that folder only.
        const QString source = ghostscriptProfileFolder();
        if (source.isEmpty())
            throw failed(QStringLiteral("Ghostscript's own ICC profiles were not found"));
        const QString icc = dir.filePath(QStringLiteral("icc"));
        if (!QDir().mkdir(icc))
            throw failed(QStringLiteral("no temporary folder"));
        const QString cmykName = QStringLiteral("default_cmyk.icc");
        for (const QString &name : QDir(source).entryList({QStringLiteral("*.icc")}, QDir::Files))
            if (name != cmykName && !QFile::copy(QDir(source).filePath(name), icc + QLatin1Char('/') + name))
                throw failed(QStringLiteral("Ghostscript's profile %1 could not be copied").arg(name));
        QFile chosen(icc + QLatin1Char('/') + cmykName);
        if (!chosen.open(QIODevice::WriteOnly) || chosen.write(profile) != profile.size() || !chosen.flush())
            throw failed(QStringLiteral("%1 could not be copied").arg(profileName));
        chosen.close();
        const QByteArray folder = (icc + QLatin1Char('/')).toUtf8();
        args << "--permit-file-read=" + folder << "-sICCProfilesDir=" + folder << "-sOutputFile=" + out.toUtf8()
             << "-c" << kPrintAtActualSize << "-f";
    } else {
        args << "-sOutputFile=" + out.toUtf8() << "-c" << kPrintAtActualSize << "-f";
    }
    args << in.toUtf8();

    QByteArray log;
    const int code = runGhostscript(args, log);
    if (code < 0)
        throw failed(code == kNotStarted ? QStringLiteral("Ghostscript could not be started") : reasonFrom(log, code));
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
