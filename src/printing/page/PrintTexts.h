#pragma once
#include <QString>

// The printing output's own messages (print-job files, export), in the interface's built-in
// language. Language files do not reach them yet; keeping them here keeps that step small.
namespace tessaly::printtexts {
// Kept in English: users and older files know this text.
inline QString notPreviewData() { return QStringLiteral("The content is not Print Preview data"); }
inline QString getDibitsFailed() { return QStringLiteral("Error: GetDIBits failed"); }

inline QString jobTooLarge() { return QStringLiteral("Plik wydruku jest za duży (ponad 2 GB)"); }
inline QString jobHeaderCut() { return QStringLiteral("Plik wydruku kończy się w nagłówku"); }
inline QString jobOrientation(qint32 v)
{
    return QStringLiteral("Plik wydruku podaje nieznaną orientację papieru (%1)").arg(v);
}
inline QString jobPaperType(qint32 v) { return QStringLiteral("Plik wydruku podaje nieznany rodzaj papieru (%1)").arg(v); }
inline QString jobPaperSize(qint32 w, qint32 h)
{
    return QStringLiteral("Plik wydruku podaje niemożliwy rozmiar papieru (%1 x %2 setnych mm)").arg(w).arg(h);
}
inline QString jobPageCount(qint32 n)
{
    return QStringLiteral("Plik wydruku zapowiada %1 stron, a nie mieści tylu").arg(n);
}
inline QString jobPageOrder(int page)
{
    return QStringLiteral("Strona %1 pliku wydruku nie zaczyna się za poprzednią").arg(page);
}
inline QString jobPageOutside(int page)
{
    return QStringLiteral("Strona %1 pliku wydruku leży poza danymi stron").arg(page);
}
inline QString jobPageNotEmf(int page)
{
    return QStringLiteral("Strona %1 pliku wydruku nie jest obrazem EMF").arg(page);
}
inline QString jobPageTooLong(int page)
{
    return QStringLiteral("Strona %1 pliku wydruku jest dłuższa niż jej miejsce w pliku").arg(page);
}

inline QString exportUnknownEnding(const QString &file)
{
    return QStringLiteral("Nie wiadomo, w jakim formacie zapisać „%1”: nazwa musi kończyć się na .jpg, .jpeg, "
                          ".bmp, .tif, .tiff lub .pdf")
        .arg(file);
}
inline QString exportNotWritten(const QString &file)
{
    return QStringLiteral("Nie udało się zapisać obrazu „%1”").arg(file);
}
inline QString exportTooLarge(int dpi)
{
    return QStringLiteral("Strona jest za duża, by zapisać ją jako obraz w %1 dpi").arg(dpi);
}
inline QString pdfNotWritten(const QString &file) { return QStringLiteral("Nie udało się zapisać pliku PDF „%1”").arg(file); }
}  // namespace tessaly::printtexts
