#include "gui/InstalledFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>

#include "platform/system/FontConfigWarmUp.h"

namespace installedfonts {

QString familyFor(const QString& family)
{
    static QHash<QString, QString> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    // A font that has the program's Greek letters is drawn as named. Qt lists
    // fontconfig's aliases too, with the Latin letters alone.
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Greek))
        return *known.insert(family, family);
    const QString installed = fontwarmup::installedFamily(family);
    // fontconfig may pick a font Qt does not list (a bitmap font, say); Qt
    // then goes on to the next stand-in, so the name stays as it was.
    const bool listed = !installed.isEmpty() && QFontDatabase::families().contains(installed, Qt::CaseInsensitive);
    return *known.insert(family, listed ? installed : family);
}

void useInstalledApplicationFamily()
{
    QFont font = QApplication::font();
    const QString installed = familyFor(font.family());
    if (installed == font.family())
        return;
    font.setFamilies({installed});
    QApplication::setFont(font);
}

} // namespace installedfonts
