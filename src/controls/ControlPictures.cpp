/*
 * Translates the program's picture names into icon theme names through a fixed table and fetches
 * the icon from the theme.
 */
#include "controls/ControlPictures.h"

#include <QHash>

#include "gui/ThemeIcon.h"

QIcon controlPicture(const QString& name) {
    static const QHash<QString, QString> themeNames = {
        {QStringLiteral("rsle_calup"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("calendar"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("rsle_calcup"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("rsle_foldup"), QStringLiteral("folder-open")},
        {QStringLiteral("rsle_magnifup"), QStringLiteral("edit-find")},
        {QStringLiteral("clipico"), QStringLiteral("mail-attachment")},
    };
    const QString key = name.trimmed().toLower();
    // A name without an entry is looked up as its own trimmed, lower-case form: " Edit-Find "
    // becomes "edit-find".
    return themeIcon(themeNames.value(key, key));
}
