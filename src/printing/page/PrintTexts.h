/*
 * Provides the printing code's message texts: two fixed English strings, and the rest looked up
 * through uiText with their values filled in by QString::arg in placeholder order. The print-job
 * reader throws the job texts with 1-based page numbers or the raw integer it read from the file.
 */
#pragma once
#include "platform/core/UiTexts.h"

#include <QString>

// The printing output's own messages (print-job files, export), in the interface language.
namespace tessaly::printtexts {
// Kept in English in every language: users and older files know these texts.
inline QString notPreviewData() { return QStringLiteral("The content is not Print Preview data"); }
// Also fixed English, like notPreviewData.
inline QString getDibitsFailed() { return QStringLiteral("Error: GetDIBits failed"); }

inline QString jobTooLarge() { return uiText(UiText::JobTooLarge); }
inline QString jobHeaderCut() { return uiText(UiText::JobHeaderCut); }
inline QString jobOrientation(qint32 v) { return uiText(UiText::JobOrientation).arg(v); }
inline QString jobPaperType(qint32 v) { return uiText(UiText::JobPaperType).arg(v); }
// Width, then height, as the hundredths of a millimetre read from the file.
inline QString jobPaperSize(qint32 w, qint32 h) { return uiText(UiText::JobPaperSize).arg(w).arg(h); }
// readPrintJob passes 0 when the count field itself is missing.
inline QString jobPageCount(qint32 n) { return uiText(UiText::JobPageCount).arg(n); }
inline QString jobPageOrder(int page) { return uiText(UiText::JobPageOrder).arg(page); }
inline QString jobPageOutside(int page) { return uiText(UiText::JobPageOutside).arg(page); }
inline QString jobPageNotEmf(int page) { return uiText(UiText::JobPageNotEmf).arg(page); }
inline QString jobPageTooLong(int page) { return uiText(UiText::JobPageTooLong).arg(page); }

inline QString exportUnknownEnding(const QString &file) { return uiText(UiText::ExportUnknownEnding).arg(file); }
inline QString exportNotWritten(const QString &file) { return uiText(UiText::ExportNotWritten).arg(file); }
// The argument is a resolution in dots per inch.
inline QString exportTooLarge(int dpi) { return uiText(UiText::ExportTooLarge).arg(dpi); }
inline QString pdfNotWritten(const QString &file) { return uiText(UiText::PdfNotWritten).arg(file); }
}  // namespace tessaly::printtexts
