// The program's icon classes: each is the picture of its own name, taken from
// the desktop's icon theme (Tango as the fallback).
#pragma once

#include <QIcon>

#include "gui/ThemeIcon.h"

#define TOLVARIN_ICON_CLASS(Class, themeName)                                                      \
    class Class : public QIcon {                                                                   \
    public:                                                                                        \
        Class() : QIcon(themeIcon(QStringLiteral(themeName))) {}                                   \
    };

// The closed and the open book of the code-table trees.
TOLVARIN_ICON_CLASS(BOOK01, "x-office-address-book")
TOLVARIN_ICON_CLASS(BOOK02, "document-open")
TOLVARIN_ICON_CLASS(ICON_BUTTON_COLOR_RED_LIGHT, "media-record")
TOLVARIN_ICON_CLASS(ICON_BUTTON_SEARCH_NOW_23X140_256, "system-search")
// Setting and showing an advertisement text; nothing in this edition shows them.
TOLVARIN_ICON_CLASS(ICON_ADTEXT_SET_16_256, "accessories-text-editor")
TOLVARIN_ICON_CLASS(ICON_ADTEXT_SHOW_16_256, "document-print-preview")

#undef TOLVARIN_ICON_CLASS
