// tessaly-batch effect: one picture effect on a picture file, for scripts.
#include "BatchCommand.h"
#include "designer/effects/Bitmap24.h"
#include "designer/effects/BmpFile.h"
#include "designer/effects/EffectKind.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QFileInfo>
#include <new>
#include <optional>
#include <stdexcept>

namespace {
// Builds "index name" pairs for every effect from 0 to kEffectCount - 1, joined by commas. It is
// used only in the unknown-effect message.
QString effectNames()
{
    QStringList names;
    for (int i = 0; i < tessaly::kEffectCount; ++i)
        names << QStringLiteral("%1 %2").arg(i).arg(tessaly::effectScriptName(tessaly::EffectKind(i)));
    return names.join(QStringLiteral(", "));
}

int runEffect(QStringList args)
{
    // This default only fills seed for takeIntOption. It is masked to 31 bits so it fits a
    // non-negative int. Whether --seed was present is recorded separately, because without it the
    // full 64-bit default is used (see noiseSeed below).
    int seed = int(tessaly::kDefaultNoiseSeed & 0x7FFFFFFF);
    const bool seedGiven = args.contains(QStringLiteral("--seed"));
    if (!takeIntOption(args, QStringLiteral("--seed"), &seed))
        return 2;
    if (args.size() != 4) {
        batchError(QStringLiteral("usage: effect NAME_OR_INDEX P IN OUT.bmp"));
        return 2;
    }
    // NAME_OR_INDEX is resolved by findEffect. An empty result lists every valid name and index in
    // the error.
    const auto kind = tessaly::findEffect(args[0]);
    if (!kind) {
        batchError(QStringLiteral("unknown effect '%1'; effects: %2").arg(args[0], effectNames()));
        return 2;
    }
    bool ok = false;
    const int strength = args[1].toInt(&ok);
    // Strength must parse as an integer in the closed range 0 to kMaxStrength.
    if (!ok || strength < 0 || strength > tessaly::kMaxStrength) {
        batchError(QStringLiteral("strength must be a whole number from 0 to %1").arg(tessaly::kMaxStrength));
        return 2;
    }
    const QString in = args[2], out = args[3];
    // Only the suffix is checked, and case is ignored: "out.BMP" passes and "out.png" fails.
    if (QFileInfo(out).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0) {
        batchError(QStringLiteral("the result is written as a bitmap: OUT must end in .bmp"));
        return 2;
    }
    std::optional<tessaly::Bitmap24> picture;
    try {
        // A plain 24-bit bitmap goes straight into the effect's bitmap; anything else through
        // the picture decoder.
        picture = tessaly::readBmp24File(in);
        if (!picture) {
            QString error;
            picture = tessaly::decodeRasterPicture(tessaly::readWholeFile(in), &error);
            if (!picture) {
                batchError(QStringLiteral("%1: not a picture that can be read (%2)").arg(in, error));
                return 1;
            }
        }
    } catch (const tessaly::IoError &e) {
        batchError(QStringLiteral("%1: %2.").arg(in, e.text()));
        return 1;
    } catch (const std::length_error &) {
        batchError(QStringLiteral("%1: not a picture that can be read (Picture too large)").arg(in));
        return 1;
    } catch (const std::bad_alloc &) {
        batchError(QStringLiteral("%1: not a picture that can be read (Not enough memory for the picture)").arg(in));
        return 1;
    }
    // A given seed passes through uint32_t, so --seed -1 becomes 4294967295 rather than a
    // sign-extended 64-bit value.
    const uint64_t noiseSeed = seedGiven ? uint64_t(uint32_t(seed)) : tessaly::kDefaultNoiseSeed;
    try {
        tessaly::applyEffect(*picture, *kind, strength, noiseSeed);
        // The output file is written only after the effect has succeeded. Write errors name OUT,
        // and memory errors during the effect name IN.
        tessaly::writeBmp24File(out, *picture);
    } catch (const std::bad_alloc &) {
        batchError(QStringLiteral("%1: not enough memory for the effect").arg(in));
        return 1;
    } catch (const tessaly::IoError &e) {
        batchError(QStringLiteral("%1: %2.").arg(out, e.text()));
        return 1;
    } catch (const std::length_error &) {
        batchError(QStringLiteral("%1: picture too large for a bitmap file").arg(in));
        return 1;
    }
    return 0;
}

BatchCommandRegistration reg(QStringLiteral("effect"),
                             {QStringLiteral("effect NAME_OR_INDEX P IN OUT.bmp [--seed N]   apply picture effect 0..20 "
                                             "at strength 0..100, write a 24-bit bitmap"),
                              [](const QStringList &args) { return runEffect(args); }});
}  // namespace
