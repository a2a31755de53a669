#include "designer/render/GlyphCoverage.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Whether fontconfig, asked on its own, knows a font with the character.
bool fontconfigHas(char32_t c)
{
    QProcess p;
    p.start(QStringLiteral("fc-list"), {QStringLiteral(":charset=%1").arg(uint(c), 0, 16)});
    EXPECT_TRUE(p.waitForFinished(30000)) << "fc-list is needed";
    EXPECT_EQ(p.exitCode(), 0);
    return !p.readAllStandardOutput().trimmed().isEmpty();
}
}  // namespace

TEST(GlyphCoverage, NamesEachCharacterNoFontDrawsOnceInTextOrder)
{
    // U+10FFFD is a private-use character no font carries; a cuneiform sign is carried only by
    // a font for that script.
    const char32_t privateUse = 0x10FFFD, cuneiform = 0x12000;
    const QString pua = QString::fromUcs4(&privateUse, 1), sign = QString::fromUcs4(&cuneiform, 1);
    const QList<char32_t> cuneiformMissing = fontconfigHas(cuneiform) ? QList<char32_t>{} : QList<char32_t>{cuneiform};
    const struct {
        const char *name;
        QString text;
        QList<char32_t> missing;
    } cases[] = {
        // The cards' default family is no installed font: its stand-in and the fallback fonts
        // draw these, the Noto fonts the set-up installs among them.
        {"Latin, Polish, Greek, Cyrillic", QStringLiteral("Zażółć Γεώργιος Щукин ﬁ ™ €"), {}},
        {"Hebrew, Arabic, Georgian, Armenian", QStringLiteral("דוד محمد ნინო Արամ"), {}},
        {"CJK", QStringLiteral("王小明 山田太郎 김민준"), {}},
        {"spaces, breaks and joiners draw nothing", QStringLiteral("a\tb\nc\u200Dd\u00A0e"), {}},
        {"a character no font has, twice", QStringLiteral("x") + pua + QStringLiteral("y") + pua, {privateUse}},
        {"cuneiform", QStringLiteral("Ur ") + sign, cuneiformMissing},
        {"in the order of the text", sign + QStringLiteral(" ") + pua + sign,
         cuneiformMissing.isEmpty() ? QList<char32_t>{privateUse} : QList<char32_t>{cuneiform, privateUse}},
        {"empty", QString(), {}},
    };
    for (const char *family : {"Tahoma", "DejaVu Serif"})
        for (const auto &c : cases)
            EXPECT_EQ(missingCharacters(c.text, QFont(QLatin1String(family))), c.missing) << family << ": " << c.name;
}
