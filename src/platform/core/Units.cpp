/*
 * Converts paper and print-job units to page units of S pixels per inch and back, each with one
 * rounded mulDiv; 254 tenths of a millimetre give 96 pixels.
 */
#include "platform/core/Units.h"

#include "platform/core/MulDiv.h"

namespace tessaly::units {
int fromTenthsMm(int value) { return mulDiv(value, S, 254); }
int fromThousandthsInch(int value) { return mulDiv(value, S, 1000); }
int fromHundredthsMm(int value) { return mulDiv(value, S, 2540); }
int toHundredthsMm(int pixels) { return mulDiv(pixels, 2540, S); }
int toDevice(int pageUnits, int deviceDpi, int offset) { return mulDiv(pageUnits, deviceDpi, S) - offset; }
}  // namespace tessaly::units
