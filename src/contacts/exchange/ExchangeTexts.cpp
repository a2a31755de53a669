#include "contacts/exchange/ExchangeTexts.h"

#include <cstring>

namespace tessaly {
const std::vector<ExchangeText> &exchangeTexts()
{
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
        {"impSkrocone", "Teksty skrócone do 50 znaków: %1"},
        {"impZnaki", "Teksty, w których znaki spoza polskiego zestawu zamieniono na \"?\": %1"},
        {"impOdmowa", "Pliku tej listy nie udało się odczytać, więc nie można do niej importować."},
        {"ekspGotowe", "Zapisano wpisów: %1"},
        {"exchTyp", "Wybierz plik z rozszerzeniem .vcf lub .csv."},
    };
    return texts;
}

QString builtInExchangeText(const char *name)
{
    for (const ExchangeText &t : exchangeTexts())
        if (std::strcmp(t.name, name) == 0)
            return QString::fromUtf8(t.polish);
    return QString();
}

QString importReportText(const ImportReport &report, const std::function<QString(const char *)> &text)
{
    const std::pair<const char *, int> lines[] = {
        {"impDodane", report.added},       {"impBezNazwy", report.withoutName},
        {"impIstniejace", report.existing}, {"impSkrocone", report.cutTexts},
        {"impZnaki", report.replacedTexts},
    };
    QStringList out;
    for (const auto &[name, count] : lines)
        out.append(text(name).arg(count));
    return out.join(u'\n');
}
}  // namespace tessaly
