#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly {

// What a card of a job cannot show as designed.
enum class FindingKind {
    TextCut,           // a text crosses the card's edge and is cut there
    TextShrunkCut,     // a shrink-to-fit text at its smallest size, still cut
    MissingCharacters, // characters no installed font can draw
    CodeTooLong,       // the contact's vCard does not fit the code's size: the code is blank
    CodeEmpty,         // the contact gives the vCard nothing: the code is blank
};

// One finding: the contact the card is for (empty for a card printed as it stands), the
// element's name, the kind and its detail (the text, the characters, the vCard's bytes).
struct MergeFinding {
    QString contact;
    QString element;
    FindingKind kind = FindingKind::TextCut;
    QString detail;
    bool operator==(const MergeFinding &) const = default;
};

// The findings of one job, card after card, each once.
class MergeReport {
public:
    void add(const QList<MergeFinding> &findings) { findings_ += findings; }
    const QList<MergeFinding> &findings() const { return findings_; }
    bool isEmpty() const { return findings_.isEmpty(); }
    // One line per finding in the interface language: "contact – element: what".
    QStringList lines() const;

private:
    QList<MergeFinding> findings_;
};

// A finding as one line of the report.
QString findingLine(const MergeFinding &finding);
// Characters named by their code points: "U+12000 𒀀, U+1F600 😀".
QString codePointList(const QList<char32_t> &characters);

}  // namespace tessaly
