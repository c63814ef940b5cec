// The program's fonts named by the families that are installed. A family no
// font file carries (the window system's "Sans Serif", an alias of
// fontconfig's; a family of another system such as "Calibri") makes Qt ask
// fontconfig for its stand-ins once for every script and style a text is drawn
// in; named by the installed family fontconfig stands in with, a text is drawn
// in the same font without that search.
#pragma once

#include <QFont>
#include <QString>

namespace installedfonts {

// The family Qt draws `family` in, when Qt's font database has it; else
// `family` as given.
QString familyFor(const QString& family);
// The application's font named by its installed family (once the application
// object is made; the font's size and look are kept).
void useInstalledApplicationFamily();

} // namespace installedfonts
