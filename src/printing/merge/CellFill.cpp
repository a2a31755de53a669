/*
 * Turns one card side into a filled copy for one contact entry and checks what that copy cannot
 * show. fillCard clones the side, refreshes its bound texts and then its bound codes from the
 * fields, and, when asked, passes the copy to checkCard. checkCard walks the elements, measuring
 * visible labels for cut text and missing characters and reporting visible code images left
 * without modules. contactName gives the name the findings carry.
 */
#include "printing/merge/CellFill.h"

#include "contacts/binding/CodeBinding.h"
#include "designer/model/Card.h"
#include "designer/render/GlyphCoverage.h"
#include "designer/render/TextFit.h"

namespace tessaly {

namespace {
// The longest part of a text a finding quotes.
constexpr int kQuotedText = 60;

// Collapses whitespace and keeps at most kQuotedText characters: a 75-character caption becomes
// its first 59 characters plus an ellipsis, 60 in all.
QString quoted(const QString &text)
{
    QString one = text.simplified();
    if (one.size() > kQuotedText)
        one = one.left(kQuotedText - 1) + QChar(0x2026);
    return one;
}

}  // namespace

QString contactName(const ContactFieldTexts &fields, qsizetype entry)
{
    // Index 0 opens the personal part and 7 the company part. A field of only blanks is passed
    // over, and when both are blank, entry 4 is named "#5".
    for (int field : {0, 7})
        if (!fields[size_t(field)].trimmed().isEmpty())
            return fields[size_t(field)].simplified();
    return QStringLiteral("#%1").arg(entry + 1);
}

QList<MergeFinding> checkCard(const Card &card, const QString &contact)
{
    QList<MergeFinding> findings;
    for (int i = 0; i < card.count(); ++i) {
        const Element *e = card.elementAt(i);
        if (!e->visible)
            continue;
        if (e->kind() == ElementKind::Label) {
            const auto &label = static_cast<const TKLabel &>(*e);
            // Measured as the card drawing places it, at the size it is drawn.
            const TextFit fit = fitText(card, label);
            // A cut label gives one finding, shrunk or not; characters missing from its font give
            // a separate one below.
            if (fit.cut)
                findings.append({contact, label.name, fit.shrunk ? FindingKind::TextShrunkCut : FindingKind::TextCut,
                                 quoted(label.caption())});
            const QList<char32_t> missing = missingCharacters(label.caption(), label.font().toQFont());
            if (!missing.isEmpty())
                findings.append({contact, label.name, FindingKind::MissingCharacters, codePointList(missing)});
        } else if (e->kind() == ElementKind::Image) {
            const auto &image = static_cast<const TKImage &>(*e);
            // Only a code image whose symbol has no modules is reported; an image without a code,
            // or with modules, passes.
            if (!image.code || !image.code->modules.isNull())
                continue;
            // No refused text means the contact gave nothing to encode; otherwise the detail is
            // the refused text's length.
            if (image.code->refused.isEmpty())
                findings.append({contact, image.name, FindingKind::CodeEmpty, QString()});
            else
                findings.append(
                    {contact, image.name, FindingKind::CodeTooLong, QString::number(image.code->refused.size())});
        }
    }
    return findings;
}

FilledCard fillCard(const Card &side, const ContactFieldTexts &fields, const QString &contact, QrPrefetch *codes,
                    bool check)
{
    FilledCard filled{side.clone(), {}};
    RefreshBoundTexts(*filled.card, fields);
    RefreshBoundCodes(*filled.card, fields, CodeRefresh::Merge, codes);
    if (check)
        filled.findings = checkCard(*filled.card, contact);
    return filled;
}

}  // namespace tessaly
