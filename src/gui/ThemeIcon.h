// Pictures by freedesktop icon name: the desktop's icon theme, else the Tango
// theme the program installs (plain images of every size the windows use),
// else the program's own picture of the name (application-pdf, which the
// installed themes lack).
#pragma once

#include <QIcon>
#include <QString>

// The icon of that name (or its "-symbolic" form, or the program's own); null
// when none has it.
// The theme is searched when the icon is first painted, sized or asked isNull().
QIcon themeIcon(const QString& name);
