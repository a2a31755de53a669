#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly {
// How far one printer misses the paper: an offset in 0.1 mm (right and down are positive) and
// a scale in 0.1 % (1000 = unchanged) for each direction. The back of a sheet may land
// elsewhere than its front: bdx, bdy (0.1 mm, right and down as the back is seen) move back
// pages further.
struct Calibration {
    static constexpr int kOffsetLimit = 500;            // 50 mm either way
    static constexpr int kScaleMin = 900, kScaleMax = 1100;  // 90 % to 110 %
    int dx = 0, dy = 0, sx = 1000, sy = 1000;
    int bdx = 0, bdy = 0;

    bool isIdentity() const { return dx == 0 && dy == 0 && sx == 1000 && sy == 1000 && bdx == 0 && bdy == 0; }
    // The values brought into their limits.
    Calibration clamped() const;
    // What a back page is printed with: the front's offset and the back's own added.
    Calibration backPage() const;
    bool operator==(const Calibration &) const = default;
};

// drukarki.opt: one section per printer queue, "[queue]" followed by dx=, dy=, sx=, sy= lines
// and, for a printer whose backs are offset, bdx=, bdy= (missing: 0);
// Windows-1250, CR LF. Any bytes are read: unknown lines and keys are kept as they are, a value
// that is not a whole number or lies outside its limits counts as the default (or the limit).
class CalibrationFile {
public:
    static QString fileName() { return QStringLiteral("drukarki.opt"); }
    static QString pathIn(const QString &programDir);

    static CalibrationFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
    // A missing file reads as an empty one; other failures throw IoError.
    static CalibrationFile load(const QString &path);
    // Written through a temporary file and a rename. Throws IoError.
    void save(const QString &path) const;
    // Writes an empty file when there is none.
    static void createIfMissing(const QString &path);

    // The queues that have a section, in file order.
    QStringList queues() const;
    // The calibration of a queue (names compare without regard to case); the identity when the
    // queue has no section.
    Calibration get(const QString &queue) const;
    // Sets the keys of the queue's section, adding the section or keys when missing (the back's
    // keys only when they are not 0, so files of one-sided printers stay as they were). A
    // name that could not be read back as a section header ([, ], line breaks, empty) throws
    // IoError.
    void set(const QString &queue, const Calibration &calibration);

private:
    struct Section {
        QString name;
        QList<QByteArray> lines;  // the lines after the header, as read
    };
    const Section *find(const QString &queue) const;

    QList<QByteArray> preamble_;  // lines before the first section
    QList<Section> sections_;
};

// The calibration of a queue from the file beside the program; the identity when the file is
// missing or unreadable (printing then goes on uncalibrated).
Calibration calibrationFor(const QString &programDir, const QString &queue);
}  // namespace tessaly
