// The pictures of the controls' buttons, by the program's bitmap and icon
// names (case ignored), drawn from the desktop's icon theme. Never a file of
// the current folder.
#pragma once

#include <QIcon>
#include <QString>

QIcon controlPicture(const QString& name);
