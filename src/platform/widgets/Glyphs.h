#pragma once
#include <QPixmap>

namespace tessaly {
// The button pictures of the windows, drawn with QPainter so the program carries no icon files.
enum class Glyph {
    NewCard, OpenTemplate, SaveTemplate, Text, Shapes, Picture, Background, PrintPreview, Settings,
    BringToFront, SendToBack, Bold, Italic, Underline, AlignLeft, AlignCenter, AlignRight, Outline,
    ShadowUpLeft, ShadowUp, ShadowUpRight, ShadowLeft, ShadowRight, ShadowDownLeft, ShadowDown,
    ShadowDownRight, LoadPicture, Delete, Pick, Check, Cancel, Help, Save, Add, Edit, Print,
    Export, ZoomIn, ZoomOut, Close, Folder, Undo, Redo, QrCode, SaveAs,
};

// The glyph in colour, size x size device-independent pixels.
QPixmap glyphPixmap(Glyph glyph, int size = 16);
// The same glyph greyed: the look of a toggle button that is off.
QPixmap greyedPixmap(const QPixmap &pixmap);
}  // namespace tessaly
