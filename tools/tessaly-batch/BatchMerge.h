#pragma once
#include "BatchCommand.h"

#include "platform/core/IoError.h"
#include "printing/merge/MergeJob.h"
#include "platform/core/UiTexts.h"

// The merge options of the sheet and print commands: --merge cards|sheets, --contacts FILE
// (the personal entries: a contact file, a vCard or a CSV) and --company FILE (its first entry
// fills fields 8..14; without it they are empty), and --strict.
struct BatchMerge {
    tessaly::MergeMode mode = tessaly::MergeMode::Off;
    tessaly::MergeEntries entries;
    // --strict: a job whose cards do not all come out right is not made (exit status 3).
    bool strict = false;
};

// The exit status of a job whose cards were checked, with each finding printed on standard
// error: 3 when --strict and something was found (the job is then not made), else 0.
inline int reportFindings(const tessaly::MergeReport &report, bool strict)
{
    for (const QString &line : report.lines())
        batchError(line);
    return strict && !report.isEmpty() ? 3 : 0;
}

// Takes the options out of `args`. Returns 0, or the exit status after printing the error
// (2 for a wrong use of the options, 1 for a file that cannot be read).
inline int takeMergeOptions(QStringList &args, BatchMerge *out)
{
    out->strict = takeFlag(args, QStringLiteral("--strict"));
    QString values[3];
    const char *names[3] = {"--merge", "--contacts", "--company"};
    for (int n = 0; n < 3; ++n) {
        const int at = int(args.indexOf(QLatin1String(names[n])));
        if (at < 0)
            continue;
        if (at + 1 >= args.size()) {
            batchError(QStringLiteral("%1 needs a value").arg(QLatin1String(names[n])));
            return 2;
        }
        values[n] = args[at + 1];
        args.remove(at, 2);
    }
    const QString &merge = values[0], &contacts = values[1], &company = values[2];
    if (merge.isNull()) {
        if (!contacts.isNull() || !company.isNull()) {
            batchError(QStringLiteral("--contacts and --company need --merge cards|sheets"));
            return 2;
        }
        return 0;
    }
    if (merge == QLatin1String("cards"))
        out->mode = tessaly::MergeMode::PerCard;
    else if (merge == QLatin1String("sheets"))
        out->mode = tessaly::MergeMode::PerSheet;
    else {
        batchError(QStringLiteral("--merge takes cards or sheets, not '%1'").arg(merge));
        return 2;
    }
    if (contacts.isNull()) {
        batchError(QStringLiteral("--merge needs --contacts FILE"));
        return 2;
    }
    const QString *reading = &contacts;
    try {
        out->entries.persons = tessaly::readMergeFile(contacts, tessaly::ContactKind::Person);
        if (!company.isNull()) {
            reading = &company;
            const auto companies = tessaly::readMergeFile(company, tessaly::ContactKind::Company);
            if (!companies.empty())
                out->entries.company = companies.front();
        }
    } catch (const tessaly::IoError &e) {
        batchError(e.text().startsWith(*reading) ? e.text() : QStringLiteral("%1: %2").arg(*reading, e.text()));
        return 1;
    }
    if (out->entries.persons.empty()) {
        batchError(QStringLiteral("%1: %2").arg(contacts, tessaly::uiText(tessaly::UiText::MergeNoEntries)));
        return 1;
    }
    return 0;
}
