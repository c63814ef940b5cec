// A data window's standard menu (Files, Reports, Edit, Windows, Various and
// Help, with the window's toolbar) names the commands of every part of the
// program, so it belongs to the program's menus, above the windows that show
// it (CUSTOMSTANDARDMENU, app/menus/ShellMenus.h). They register it with the
// class registry under that name; a window asks for it here.
#pragma once

#include "menus/menu/VeltoMenu.h"

// A new standard menu of the window; the window sets it with setMENU().
VELTOMENU* newStandardMenu(QObject* window);

// True when the menu is a standard menu.
bool isStandardMenu(const QObject* menu);

// The groups of a standard menu that windows grey out together (the same as
// CUSTOMSTANDARDMENU's methods of these names): the edit command alone, the
// edit commands with the find and new commands, and the record movement.
void DISABLEEDITITEMONLY(VELTOMENU* menu);
void DISABLEEDITITEMS(VELTOMENU* menu);
void DISABLEMOVEITEMS(VELTOMENU* menu);

// The record movement of a list window follows the rows it lists (enabled
// while there are rows); a window that greyed it out with DISABLEMOVEITEMS
// keeps it greyed.
void followRowsWithMoveItems(VELTOMENU* menu, bool rowsListed);
