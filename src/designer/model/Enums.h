#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The enumerations a card element carries, with the names under which templates store them.
// Ordinals count from 0 in declaration order; the name tables follow the same order.
namespace tessaly {

enum TjvShapeType : int {
    jstRectangle, jstSquare, jstRoundRect, jstRoundSquare, jstEllipse, jstCircle, jstValve,
    jstValveUp, jstHouse, jstTriangleRight, jstTriangleUp, jstTriangleLeft, jstTriangleDown,
    jstArrowRight, jstArrowUp, jstArrowLeft, jstArrowDown, jstDiamond, jstOctagon, jstHexagon,
    jstHexagonFlat, jstUBarUp, jstUBarLeft, jstUBarDown, jstUBarRight, jstChairLeft,
    jstChairRight, jstBowlLeft, jstBowlRight, jstBowlDown, jstBowlUp, jstIBar, jstHBar,
    jst4Point, jstWaggle, jstCloudLeft, jstCloudRight, jstDoubleOval, jstDoubleOvalV,
    jstLBarUpLeft, jstLBarUpRight, jstLBarLeft, jstLBarRight, jstCubeUpRight, jstCubeUpLeft,
    jstCubeDownRight, jstCubeDownLeft, jstCubeHalf, jstRoofRight, jstRoofLeft, jstRoofFront,
    jstRoofBack, jstPyramid, jstMoret, jstZ, jstN, jstMatta, jstPistacheTop, jstPistacheBottom,
    jstPistacheLeft, jstPistacheRight
};
inline constexpr int kShapeTypeCount = 61;

enum TjvFillDirection : int {
    jgdUp, jgdDown, jgdLeft, jgdRight, jgdRectOut, jgdRectIn, jgdHorizCenter, jgdVertCenter,
    jgdCircOut, jgdCircIn, jgdNWSE, jgdNESW, jgdSENW, jgdSWNE, jgdUright, jgdULeft, jgdUUp,
    jgdUDown, jgdRCMix, jgdRCModulo, jgdQuatro, jgdDuo, jgdLNE, jgdLNW, jgdUpDown, jgdLeftRight
};
inline constexpr int kFillDirectionCount = 26;

enum TDirection : int {
    drNone, drUp, drDown, drLeft, drRight, drUpLeft, drUpRight, drDownLeft, drDownRight
};
// The one-pixel step a direction stands for.
struct DirectionStep {
    int dx;
    int dy;
};
DirectionStep directionStep(TDirection d);

enum TShadowStyle : int {
    ssNone, ssCustom, ssRaised, ssRaisedColor, ssRaisedShadow, ssRaisedThickShadow, ssRecessed,
    ssRecessedColor, ssRecessedShadow, ssShadow, ssThickShadow
};

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : int { vaTop, vaCenter, vaBottom };

enum TBrushStyle : int {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
enum TPenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : int {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle members, bit n for ordinal n.
using TFontStyles = unsigned;
inline constexpr TFontStyles fontStyleBit(TFontStyle s) { return 1u << s; }

enum TFontPitch : int { fpDefault, fpVariable, fpFixed };

// Name tables: enumNames<E>() lists the names in ordinal order.
template <class E> const QStringList &enumNames();
template <> const QStringList &enumNames<TjvShapeType>();
template <> const QStringList &enumNames<TjvFillDirection>();
template <> const QStringList &enumNames<TDirection>();
template <> const QStringList &enumNames<TShadowStyle>();
template <> const QStringList &enumNames<TAlignment>();
template <> const QStringList &enumNames<TVerticalAlignment>();
template <> const QStringList &enumNames<TBrushStyle>();
template <> const QStringList &enumNames<TPenStyle>();
template <> const QStringList &enumNames<TPenMode>();
template <> const QStringList &enumNames<TFontStyle>();
template <> const QStringList &enumNames<TFontPitch>();

// The name of a value; empty for an ordinal outside the table.
template <class E> QString enumName(E value)
{
    const QStringList &n = enumNames<E>();
    const int i = static_cast<int>(value);
    return i >= 0 && i < n.size() ? n[i] : QString();
}

// The value of a name, matched without regard to case as the component streaming did.
template <class E> std::optional<E> enumFromName(const QString &name)
{
    const QStringList &n = enumNames<E>();
    for (int i = 0; i < n.size(); ++i)
        if (n[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    return std::nullopt;
}

// Font style sets as templates spell them: "[fsBold, fsUnderline]", "[]".
QString fontStylesToText(TFontStyles styles);
std::optional<TFontStyles> fontStylesFromText(const QString &text);

}  // namespace tessaly
