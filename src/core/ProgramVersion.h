// The program's version text and its build: shown in the caption and the
// about dialog, named in backup files, compared by the online update and kept
// in the database (Version.Build) by the upgrade that last changed it. The
// schema level moves with the program's scripts alone (sql/SchemaScripts.h):
// a new script does not change the build, nor a new build the level.
#pragma once

#include <QString>

// "3.01.0115".
QString programVersionText();
// The build of this program (115).
int programBuild();
// The build of a version text: the digits after its last point ("3.01.0115"
// gives 115), the whole text without a point ("120"); 0 without leading digits.
int buildOfVersionText(const QString& version);
