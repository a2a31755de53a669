/*
 * Turns findings into report lines. textOf picks each kind's interface text, findingLine fills in
 * the detail and where the finding was made, and codePointList names characters by code point.
 */
#include "printing/merge/MergeReport.h"

#include "platform/core/UiTexts.h"

namespace tessaly {

namespace {
UiText textOf(FindingKind kind)
{
    switch (kind) {
    case FindingKind::TextCut: return UiText::FindingTextCut;
    case FindingKind::TextShrunkCut: return UiText::FindingTextShrunkCut;
    case FindingKind::MissingCharacters: return UiText::FindingMissingCharacters;
    case FindingKind::CodeTooLong: return UiText::FindingCodeTooLong;
    case FindingKind::CodeEmpty: return UiText::FindingCodeEmpty;
    }
    // Reached only for a value outside the enumerators.
    return UiText::FindingTextCut;
}
}  // namespace

QString findingLine(const MergeFinding &finding)
{
    QString what = uiText(textOf(finding.kind));
    // The detail is passed only to texts that hold a %1; a text without one is shown unchanged.
    if (what.contains(QLatin1String("%1")))
        what = what.arg(finding.detail);
    const QString where = finding.contact.isEmpty() ? finding.element
                                                    : finding.contact + QStringLiteral(" – ") + finding.element;
    return where + QStringLiteral(": ") + what;
}

QStringList MergeReport::lines() const
{
    QStringList out;
    out.reserve(findings_.size());
    for (const MergeFinding &f : findings_)
        out << findingLine(f);
    return out;
}

QString codePointList(const QList<char32_t> &characters)
{
    QStringList parts;
    for (char32_t c : characters)
        parts << QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char(' ') + QString::fromUcs4(&c, 1);
    return parts.join(QStringLiteral(", "));
}

}  // namespace tessaly
