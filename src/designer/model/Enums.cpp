/*
 * Defines the name tables behind enumName and enumFromName, the one-pixel steps that directions
 * stand for, and the bracketed text form of font style sets. Each table is a function-local static
 * built on its first call. Its position i must be the enumerator with ordinal i, because the
 * header templates index it directly. The font style text functions go through the TFontStyle
 * table, so bit n of a set is named by entry n.
 */
#include "designer/model/Enums.h"

namespace tessaly {

DirectionStep directionStep(TDirection d)
{
    // Indexed by TDirection ordinal: drUp is (0,-1) because y grows downward, and drDownRight is
    // (1,1).
    static constexpr DirectionStep steps[] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0},
                                              {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const int i = static_cast<int>(d);
    // Any ordinal outside 0..8 gives no step rather than reading past the table.
    return i >= 0 && i < 9 ? steps[i] : DirectionStep{0, 0};
}

template <> const QStringList &enumNames<TjvShapeType>()
{
    // 61 names, matching kShapeTypeCount; inserting a name shifts the ordinal of every later
    // shape.
    static const QStringList n = {
        "jstRectangle", "jstSquare", "jstRoundRect", "jstRoundSquare", "jstEllipse", "jstCircle",
        "jstValve", "jstValveUp", "jstHouse", "jstTriangleRight", "jstTriangleUp", "jstTriangleLeft",
        "jstTriangleDown", "jstArrowRight", "jstArrowUp", "jstArrowLeft", "jstArrowDown", "jstDiamond",
        "jstOctagon", "jstHexagon", "jstHexagonFlat", "jstUBarUp", "jstUBarLeft", "jstUBarDown",
        "jstUBarRight", "jstChairLeft", "jstChairRight", "jstBowlLeft", "jstBowlRight", "jstBowlDown",
        "jstBowlUp", "jstIBar", "jstHBar", "jst4Point", "jstWaggle", "jstCloudLeft", "jstCloudRight",
        "jstDoubleOval", "jstDoubleOvalV", "jstLBarUpLeft", "jstLBarUpRight", "jstLBarLeft",
        "jstLBarRight", "jstCubeUpRight", "jstCubeUpLeft", "jstCubeDownRight", "jstCubeDownLeft",
        "jstCubeHalf", "jstRoofRight", "jstRoofLeft", "jstRoofFront", "jstRoofBack", "jstPyramid",
        "jstMoret", "jstZ", "jstN", "jstMatta", "jstPistacheTop", "jstPistacheBottom",
        "jstPistacheLeft", "jstPistacheRight"};
    return n;
}

template <> const QStringList &enumNames<TjvFillDirection>()
{
    // 26 names, matching kFillDirectionCount.
    static const QStringList n = {
        "jgdUp", "jgdDown", "jgdLeft", "jgdRight", "jgdRectOut", "jgdRectIn", "jgdHorizCenter",
        "jgdVertCenter", "jgdCircOut", "jgdCircIn", "jgdNWSE", "jgdNESW", "jgdSENW", "jgdSWNE",
        "jgdUright", "jgdULeft", "jgdUUp", "jgdUDown", "jgdRCMix", "jgdRCModulo", "jgdQuatro",
        "jgdDuo", "jgdLNE", "jgdLNW", "jgdUpDown", "jgdLeftRight"};
    return n;
}

template <> const QStringList &enumNames<TDirection>()
{
    // drNone is entry 0, which matches the zero step and the label's default direction.
    static const QStringList n = {"drNone", "drUp", "drDown", "drLeft", "drRight",
                                  "drUpLeft", "drUpRight", "drDownLeft", "drDownRight"};
    return n;
}

template <> const QStringList &enumNames<TShadowStyle>()
{
    static const QStringList n = {"ssNone", "ssCustom", "ssRaised", "ssRaisedColor",
                                  "ssRaisedShadow", "ssRaisedThickShadow", "ssRecessed",
                                  "ssRecessedColor", "ssRecessedShadow", "ssShadow", "ssThickShadow"};
    return n;
}

template <> const QStringList &enumNames<TAlignment>()
{
    static const QStringList n = {"taLeftJustify", "taRightJustify", "taCenter"};
    return n;
}

template <> const QStringList &enumNames<TVerticalAlignment>()
{
    static const QStringList n = {"vaTop", "vaCenter", "vaBottom"};
    return n;
}

template <> const QStringList &enumNames<TBrushStyle>()
{
    static const QStringList n = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                  "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
    return n;
}

template <> const QStringList &enumNames<TPenStyle>()
{
    static const QStringList n = {"psSolid", "psDash", "psDot", "psDashDot",
                                  "psDashDotDot", "psClear", "psInsideFrame"};
    return n;
}

template <> const QStringList &enumNames<TPenMode>()
{
    // Entry 4 is pmCopy, which is the shape's default pen mode.
    static const QStringList n = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                  "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                  "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
    return n;
}

template <> const QStringList &enumNames<TFontStyle>()
{
    // Position here is also the bit index in a TFontStyles set: fsBold is bit 0 and fsStrikeOut is
    // bit 3.
    static const QStringList n = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    return n;
}

template <> const QStringList &enumNames<TFontPitch>()
{
    static const QStringList n = {"fpDefault", "fpVariable", "fpFixed"};
    return n;
}

QString fontStylesToText(TFontStyles styles)
{
    QStringList members;
    const QStringList &names = enumNames<TFontStyle>();
    // Only bits 0..3 have names; any higher bit is silently left out of the text.
    for (int i = 0; i < names.size(); ++i)
        if (styles & (1u << i))
            members << names[i];
    // For example, styles 5 (bits 0 and 2) gives "[fsBold, fsUnderline]", and 0 gives "[]".
    return QLatin1Char('[') + members.join(QLatin1String(", ")) + QLatin1Char(']');
}

std::optional<TFontStyles> fontStylesFromText(const QString &text)
{
    // Whitespace around the brackets is allowed; text without both brackets is rejected.
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return std::nullopt;
    TFontStyles result = 0;
    const QString inner = t.mid(1, t.size() - 2).trimmed();
    // "[]" and "[  ]" both give the empty set.
    if (inner.isEmpty())
        return result;
    // Names are matched without regard to case, so "[fsItalic,FSBOLD]" gives 3. A repeated name
    // sets the same bit again.
    for (const QString &part : inner.split(QLatin1Char(','))) {
        const auto s = enumFromName<TFontStyle>(part.trimmed());
        if (!s)
            return std::nullopt;
        result |= fontStyleBit(*s);
    }
    return result;
}

}  // namespace tessaly
