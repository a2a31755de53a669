/*
 * Builds the template workflow's messages for failing to read or write a template or its
 * thumbnail, each by putting the file name into the interface-language text.
 */
#pragma once
#include "platform/core/UiTexts.h"

#include <QString>

namespace tessaly::templateTexts {
// The template workflow's own messages, in the interface language.
inline QString cannotRead(const QString &file) { return uiText(UiText::TemplateNotRead).arg(file); }
inline QString cannotWrite(const QString &file) { return uiText(UiText::TemplateNotWritten).arg(file); }
inline QString cannotWriteThumbnail(const QString &file) { return uiText(UiText::ThumbnailNotWritten).arg(file); }
inline QString badThumbnail(const QString &file) { return uiText(UiText::ThumbnailNotRead).arg(file); }
}  // namespace tessaly::templateTexts
