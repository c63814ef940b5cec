/*
 * Makes a window's standard menu through the class registry and switches groups of its commands by
 * event name, handling it only as a VELTOMENU. DISABLEMOVEITEMS also marks the menu with a
 * property, and followRowsWithMoveItems reads that mark before it lets the listed rows switch the
 * record movement.
 */
#include "framework/StandardMenu.h"

#include <QString>

#include "core/ClassRegistry.h"

namespace {

const char* const kStandardMenuClass = "CUSTOMSTANDARDMENU";

// The edit commands and the record movement, greyed out as groups.
constexpr const char* kEditEvents[] = {"CHANGEINDEX", "SEARCHBUTTON", "NEWBUTTON", "EDITBUTTON",
                                       "DELETEBUTTON"};
constexpr const char* kMoveEvents[] = {"GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM"};
// Set on a menu whose window greyed out the record movement for good.
constexpr const char* kMovesOffProperty = "tolvarinMoveItemsOff";

template <std::size_t N> void disableAll(VELTOMENU* menu, const char* const (&events)[N]) {
    if (!menu)
        return;
    for (const char* event : events)
        menu->DISABLEITEM(QString::fromLatin1(event));
}

} // namespace

VELTOMENU* newStandardMenu(QObject* window) {
    QObject* made = ClassRegistry::create(QString::fromLatin1(kStandardMenuClass), window);
    auto* menu = qobject_cast<VELTOMENU*>(made);
    Q_ASSERT_X(menu, "newStandardMenu", "the program's menus register CUSTOMSTANDARDMENU");
    // Release builds usually compile the assertion out, so an object of another type is deleted
    // here and the caller gets null; deleting a null pointer does nothing.
    if (!menu)
        delete made;
    return menu;
}

bool isStandardMenu(const QObject* menu) {
    return menu && menu->inherits(kStandardMenuClass);
}

void DISABLEEDITITEMONLY(VELTOMENU* menu) {
    if (menu)
        menu->DISABLEITEM(QStringLiteral("EDITBUTTON"));
}

void DISABLEEDITITEMS(VELTOMENU* menu) {
    disableAll(menu, kEditEvents);
}

void DISABLEMOVEITEMS(VELTOMENU* menu) {
    disableAll(menu, kMoveEvents);
    if (menu)
        menu->setProperty(kMovesOffProperty, true);
}

void followRowsWithMoveItems(VELTOMENU* menu, bool rowsListed) {
    // An unset property reads as an invalid QVariant, whose toBool() is false, so an unmarked menu
    // follows its rows.
    if (!menu || menu->property(kMovesOffProperty).toBool())
        return;
    for (const char* event : kMoveEvents) {
        if (rowsListed)
            menu->ENABLEITEM(QString::fromLatin1(event));
        else
            menu->DISABLEITEM(QString::fromLatin1(event));
    }
}
