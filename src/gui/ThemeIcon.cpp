#include "gui/ThemeIcon.h"

#include <QStandardPaths>
#include <QStringList>

QIcon themeIcon(const QString& name)
{
    static const bool prepared = [] {
        // Platforms without a desktop theme look only in the data folders.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons))
                paths << icons;
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Tango"));
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
        return true;
    }();
    Q_UNUSED(prepared);
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    return icon;
}
