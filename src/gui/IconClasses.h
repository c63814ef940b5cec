// The program's icon classes: every icon is asked for by its class name
// (`VELTO_EYE`, `ICON_EXCEL`, `SMALLCHECKICON`, ...) and shows the picture of
// the desktop's icon theme (Tango as the fallback) bound to that name. Most
// classes take a load option, a width and a height, passed on unchanged (the
// size picks the pixmap); the others take none. `HAND` is the hand pointer.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>
#include <optional>

struct VELTOICON {
    QString className;
    QIcon icon;
    std::optional<int> loadOption;
    std::optional<int> width;
    std::optional<int> height;
    // The picture at the asked size (the theme's own size when none was given).
    QPixmap pixmap() const;
};

// True when the name is one of the icon classes (letter case ignored).
bool isIconClass(const QString& className);
// True when the class takes the load option, width and height.
bool iconClassTakesLoadOptions(const QString& className);
// The freedesktop icon name that the class shows.
QString themeNameOfIconClass(const QString& className);
// A new icon of the class; nothing for an unknown class, or for load options
// given to a class that takes none.
std::optional<VELTOICON> createIcon(const QString& className,
                                    std::optional<int> loadOption = std::nullopt,
                                    std::optional<int> width = std::nullopt,
                                    std::optional<int> height = std::nullopt);
// Every icon class name, in the order of their declarations.
QStringList iconClassNames();

// The hand pointer of the hyperlink control.
QCursor HAND();
