// Pictures by freedesktop icon name: the desktop's icon theme, else the Tango
// theme the program installs (plain images of every size the windows use).
#pragma once

#include <QIcon>
#include <QString>

// The icon of that name (or its "-symbolic" form); null when no theme has it.
// The theme is searched when the icon is first painted, sized or asked isNull().
QIcon themeIcon(const QString& name);
