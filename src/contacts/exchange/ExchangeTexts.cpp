/*
 * Holds the built-in Polish texts of contact import and export in one static table keyed by name,
 * and turns an ImportReport into message lines. builtInExchangeText looks a name up in that table.
 * importReportLines gets every language string through the caller's `text` function, so texts a
 * language file replaced are used. It writes the count added, then one section per kind of skipped
 * or changed entry in a fixed order, then the file notes. importReportText joins those lines into
 * one message.
 */
#include "contacts/exchange/ExchangeTexts.h"

#include <cstring>

namespace tessaly {
const std::vector<ExchangeText> &exchangeTexts()
{
    // A function-local static, so the table is built on the first call and the returned reference
    // stays valid for the rest of the program.
    static const std::vector<ExchangeText> texts{
        // Context menu entries of the two grids.
        {"importn", "Importuj kontakty..."},
        {"eksportn", "Eksportuj kontakty..."},
        {"importf", "Importuj kontakty..."},
        {"eksportf", "Eksportuj kontakty..."},
        // Dialog titles and messages (hidden language strings).
        {"impTytul", "Import kontaktów"},
        {"ekspTytul", "Eksport kontaktów"},
        {"impDodane", "Dodano wpisów: %1"},
        {"impBezNazwy", "Pominięto wpisy bez nazwy: %1"},
        {"impIstniejace", "Pominięto wpisy o nazwie, która już jest na liście: %1"},
        {"impSkrocone", "Teksty skrócone do 200 znaków: %1"},
        {"impBezLiter", "Pominięto wpisy, z których nazwy nie da się zapisać w pliku kontaktów ani jednej litery: %1"},
        {"impBezEnd", "Wizytówki bez wiersza END:VCARD, odczytane do początku następnej: %1"},
        {"impLitery", "Wpisy, w których litery, jakich plik kontaktów nie mieści, zastąpiono najbliższymi: %1"},
        {"impKolumny", "Kolumny, których dane nie zostały użyte: %1"},
        // Pieces of the lists under those lines.
        {"impPozycja", "„%1” (wiersz %2)"},
        {"impWiersz", "wiersz %1"},
        {"impZamiana", "%1 na %2"},
        {"impPominiety", "%1 pominięto"},
        {"impWiecej", "i jeszcze %1"},
        {"impOdmowa", "Pliku tej listy nie udało się odczytać, więc nie można do niej importować."},
        {"ekspGotowe", "Zapisano wpisów: %1"},
        {"exchTyp", "Wybierz plik z rozszerzeniem .vcf lub .csv."},
    };
    return texts;
}

QString builtInExchangeText(const char *name)
{
    // Names are compared by content, not by pointer, and the first matching row wins.
    for (const ExchangeText &t : exchangeTexts())
        if (std::strcmp(t.name, name) == 0)
            return QString::fromUtf8(t.polish);
    return QString();
}

QStringList importReportLines(const ImportReport &report, const std::function<QString(const char *)> &text, int limit)
{
    QStringList out{text("impDodane").arg(report.added)};
    // An entry without a name is shown by its line number alone; otherwise it shows its name, with
    // the line added when the line is above 0, then its letter changes.
    auto entry = [&](const ReportedEntry &e) {
        if (e.name.isEmpty())
            return text("impWiersz").arg(e.line);
        // One line each: a name with a line break in it is shown on one.
        QString name = e.name;
        name.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
        QString shown = e.line > 0 ? text("impPozycja").arg(name, QString::number(e.line)) : name;
        QStringList letters;
        for (const LetterChange &c : e.letters)
            letters.append(c.to.isEmpty() ? text("impPominiety").arg(c.from) : text("impZamiana").arg(c.from, c.to));
        if (!letters.isEmpty())
            shown += QStringLiteral(": ") + letters.join(QStringLiteral(", "));
        return shown;
    };
    // A heading with its count, then at most `limit` items and how many more there are.
    auto section = [&](const char *heading, qsizetype count, const QStringList &items) {
        if (count == 0)
            return;
        out.append(text(heading).arg(count));
        // The "and N more" line takes the place of the last item, so a section never lists more
        // than `limit` lines. With limit 8 and 20 items, 7 are shown and then "i jeszcze 13". With
        // exactly 8 items, all 8 are shown, and limit 0 shows everything.
        const qsizetype shown = limit > 0 && items.size() > limit ? limit - 1 : items.size();
        for (qsizetype i = 0; i < shown; ++i)
            out.append(QStringLiteral("   \u2022 ") + items[i]);
        if (shown < items.size())
            out.append(QStringLiteral("   ") + text("impWiecej").arg(items.size() - shown));
    };
    auto entries = [&](const std::vector<ReportedEntry> &list) {
        QStringList items;
        for (const ReportedEntry &e : list)
            items.append(entry(e));
        return items;
    };
    section("impBezNazwy", qsizetype(report.withoutName.size()), entries(report.withoutName));
    section("impIstniejace", qsizetype(report.existing.size()), entries(report.existing));
    section("impBezLiter", qsizetype(report.unstorableName.size()), entries(report.unstorableName));
    section("impBezEnd", qsizetype(report.unterminated.size()), entries(report.unterminated));
    // The letters of the record form matter only when it is all that was written.
    if (!report.exactNotWritten.isEmpty())
        out.append(report.exactNotWritten);
    section("impLitery", qsizetype(report.changed.size()), entries(report.changed));
    // The heading counts the texts that were cut, while the list names the entries holding them,
    // so the two numbers can differ.
    section("impSkrocone", report.cutTexts, entries(report.cut));
    // The unused columns are already strings, so they are listed directly, without entry().
    section("impKolumny", report.unusedColumns.size(), report.unusedColumns);
    // The file notes come last, each on its own line, with no heading and no limit.
    out += report.fileNotes;
    return out;
}

QString importReportText(const ImportReport &report, const std::function<QString(const char *)> &text, int limit)
{
    return importReportLines(report, text, limit).join(u'\n');
}
}  // namespace tessaly
