// Reads arbitrary bytes as a printer calibration file, reads every queue, writes a queue back
// and checks that values stay in their limits and that writing and reading again is stable.
#include "platform/core/IoError.h"
#include "printing/printer/PrinterCalibration.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

namespace {
void checkLimits(const Calibration &c)
{
    if (c.dx < -Calibration::kOffsetLimit || c.dx > Calibration::kOffsetLimit || c.dy < -Calibration::kOffsetLimit
        || c.dy > Calibration::kOffsetLimit || c.sx < Calibration::kScaleMin || c.sx > Calibration::kScaleMax
        || c.sy < Calibration::kScaleMin || c.sy > Calibration::kScaleMax || c.bdx < -Calibration::kOffsetLimit
        || c.bdx > Calibration::kOffsetLimit || c.bdy < -Calibration::kOffsetLimit || c.bdy > Calibration::kOffsetLimit)
        abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CalibrationFile f = CalibrationFile::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList queues = f.queues();
    for (const QString &q : queues) {
        checkLimits(f.get(q));
        checkLimits(f.get(q).backPage());
    }
    const QByteArray once = f.toBytes();
    if (CalibrationFile::fromBytes(once).toBytes() != once)
        abort();
    for (const QString &q : queues) {
        try {
            f.set(q, {12, -34, 1001, 999, -7, 8});
        } catch (const IoError &) {
            continue;  // a name that cannot be written back as a header
        }
        if (f.get(q) != Calibration{12, -34, 1001, 999, -7, 8})
            abort();
    }
    return 0;
}
