// Window geometry of every window class in the settings ("WindowsData"), the
// layout resets, and the one-time set-up of the application key.
//
// Per class key WindowsData\<CLASS>: "ClassName", and the Default and Current
// sets of Height, Width, LeftMargin and BottomMargin (pixels; the margins are
// the window's lower-left corner measured from the left and the bottom of its
// owner's client area).
#pragma once

#include <QString>

class QMdiArea;
class REGISTRYLOCALMACHINE;

class QWidget;

bool ISWINDOWINREGISTRY(const QString& className);
bool LOADWINDOWPOSITIONANDDIMENSION(const QString& className, int& height, int& width,
                                    int& leftMargin, int& bottomMargin, bool current);
bool SAVEWINDOWPOSITIONANDDIMENSION(const QString& className, int height, int width,
                                    int leftMargin, int bottomMargin, bool current);
// Forgets every window's geometry; asks first unless silent. True when deleted.
bool RESETWINDOWSPOSITIONANDDIMENSION(bool silent);
// Sets up the application key on its first run and moves older values into it;
// false (after a message) when the key names are missing.
bool VELTOCHECKREGISTRYSTRUCTURE();
bool GETALLVELTOCLASSESKEYS();

// The key of a class: RegistryRootPath\AppRegistryKey\WindowsData\<class, trimmed>.
QString windowClassKey(const QString& className);

// A top-level or MDI window's geometry as margins in its owner's client area,
// and back. `area` is the owner's client area (screen or MDI area) in the same
// coordinates as the window's frame.
struct WindowMargins {
    int height = 0;
    int width = 0;
    int leftMargin = 0;
    int bottomMargin = 0;
};
WindowMargins marginsOf(QWidget* window);
void applyMargins(QWidget* window, const WindowMargins& margins);
// Saves the Current set (and the Default set the first time); restores the
// Current set when it fits the owner's area. Used by the main window for itself.
void saveWindowGeometry(QWidget* window, const QString& className);
bool restoreWindowGeometry(QWidget* window, const QString& className);

// Shared by the layout resets of this file and of the main window.
namespace windowlayout {
QString cautionTitle();
bool askYesNo(const QString& text);
void tell(const QString& text);
QMdiArea* shellArea();
// The main window's children are closed before layouts go; false when the
// user would rather keep them.
bool closeChildrenFirst(const QString& question);
// RegistryRootPath\AppRegistryKey\<name>.
QString applicationSubkey(const QString& name);
void deleteSubkeysOf(REGISTRYLOCALMACHINE& registry, const QString& key);
extern const QString kCloseAllGreek;
} // namespace windowlayout
