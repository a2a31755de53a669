#pragma once
#include "printing/printer/PrinterCalibration.h"
#include "printing/page/Duplex.h"
#include "printing/page/Paper.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace tessaly {
// The paper's size in millimetres as oriented: exact for A4 and Letter.
QSizeF paperSizeMm(const Paper &paper);

// Where the calibration page puts its crosshairs, in millimetres from the paper's top-left
// corner: 20 mm in from each edge on whole centimetres, so distances between them are round.
QList<QPointF> calibrationCrosshairs(const Paper &paper);

// The explanation printed on the page (and shown in the dialog), one paragraph each, in the
// interface language: how to read the offsets and scales off the printed sheet.
QStringList calibrationHelpLines();

// The calibration page in page units: millimetre rulers along the four edges, crosshairs at the
// positions above with their coordinates, the printer and the values it was printed with, and
// the explanation.
void drawCalibrationPage(QPainter &painter, const Paper &paper, const QString &queue, const Calibration &current);

// Where the back of the calibration page puts its crosshairs, in millimetres from the back's
// own top-left corner: behind the front's crosshairs for a sheet turned as `flip` says.
QList<QPointF> calibrationBackCrosshairs(const Paper &paper, DuplexFlip flip);
// The back of the calibration page: each crosshair is the zero of two millimetre scales along
// its arms. Held against the light, the front's crosshair shows through on those scales where
// the back must move to meet it: the reading is the back offset to add, right and down as the
// back is seen.
void drawCalibrationBack(QPainter &painter, const Paper &paper, DuplexFlip flip, const Calibration &current);
}  // namespace tessaly
