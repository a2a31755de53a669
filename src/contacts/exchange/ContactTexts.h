#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tessaly {
// Which of the two lists a file of another program is read for or written from: the same
// vCard or CSV column means a different field of a personal and of a company entry.
enum class ContactKind { Person, Company };

// One entry as another program holds it: seven texts in field order (field 1 the name), not yet
// cut to the stored length nor converted to Windows-1250.
using ContactTexts = std::array<QString, 7>;

// The entries of another program's file with what reading them noticed, so that an import can
// say where each entry it skipped or changed stood.
struct ReadEntries {
    std::vector<ContactTexts> entries;
    // Where each entry stood: the line its card begins on in a vCard file, the row a
    // spreadsheet shows it in for a CSV file (the header is row 1). 0 when not known.
    std::vector<int> lines;
    // Entries (by index) whose card had no END line: read up to the next card or the file's end.
    std::vector<size_t> unterminated;
    // CSV headings of the columns that hold text but gave none of it to any field.
    QStringList unusedColumns;

    void add(const ContactTexts &entry, int line)
    {
        entries.push_back(entry);
        lines.push_back(line);
    }
};

// The captions of the seven fields on the contact panel, without the trailing colon: the header
// row of an exported CSV file.
const std::array<QString, 7> &polishFieldCaptions(ContactKind kind);
}  // namespace tessaly
