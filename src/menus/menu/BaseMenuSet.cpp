/*
 * Fills the base menus and the record toolbar with captions and event names, then assembles them
 * into two main-window menus. Each constructor adds its fixed entries first, then calls
 * PREPARECUSTOMITEMS, and turns on accelerator keys last where it does so at all. The event name
 * links the parts: the toolbar buttons use the same names as the Edit menu's items, so a button
 * and its item stand for the same command. These names are also what command dispatch looks up as
 * methods, so renaming one means changing the menu, the toolbar and the window that carries it
 * out.
 */
#include "menus/menu/BaseMenuSet.h"

#include <QWidget>

#include "menus/menu/MenuTexts.h"

using namespace menutexts;

namespace {

// The Turkish text of this set repeats the English one.
QString caption(const char* greek, const char* english) {
    // The English text is passed twice, filling the third place as well, so callers need to give
    // only two texts.
    return tri(greek, english, english);
}

} // namespace

VELTOBASEMENUFILES::VELTOBASEMENUFILES(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(caption("Ρυθμίσεις Εκτυπωτή", "Printer Settings"), QStringLiteral("FILEPRINTERSETUP"));
    ADDITEM(caption("Εκτύπωση", "Print"), QStringLiteral("PRINTBUTTON"));
    ADDSEPARATOR();
    // The key text in the caption is only what the user reads; the key code and flags after it
    // describe the real shortcut. Across this file the second flag is true for the Ctrl entries
    // and the third for the Alt entries, so text and flags must be changed together.
    ADDITEM(withKey(caption("Εξοδος", "Exit"), "Alt+F4"), QStringLiteral("FILEEXIT"), {}, VK_F4,
            false, false, true);
    // The item is addressed by its event name, so this has to come after the ADDITEM that creates
    // it.
    DISABLEITEM(QStringLiteral("PRINTBUTTON"));
    PREPARECUSTOMITEMS();
    ACTIVATEACCELERATORKEYS();
}

VELTOBASEMENUREPORTS::VELTOBASEMENUREPORTS(QObject* owner) : VELTOMENU(owner) {
    // No fixed items and no shortcuts here, so accelerator keys are not activated.
    PREPARECUSTOMITEMS();
}

VELTOBASEMENUEDIT::VELTOBASEMENUEDIT(QObject* owner) : VELTOMENU(owner) {
    // Letter shortcuts use the upper-case character as key code, 'X' here, which is also the
    // Windows virtual-key code of that letter.
    ADDITEM(withKey(caption("Κοπή", "Cut"), "Ctrl+X"), QStringLiteral("CUT"), {}, 'X', false, true,
            false);
    ADDITEM(withKey(caption("Αντιγραφή", "Copy"), "Ctrl+C"), QStringLiteral("COPY"), {}, 'C', false,
            true, false);
    ADDITEM(withKey(caption("Επικόλληση", "Paste"), "Ctrl+V"), QStringLiteral("PASTE"), {}, 'V',
            false, true, false);
    ADDSEPARATOR();
    ADDITEM(withKey(caption("Αλλαγή Ταξινόμησης", "Sort Change"), "Ctrl+T"),
            QStringLiteral("CHANGEINDEX"), {}, 'T', false, true, false);
    ADDSEPARATOR();
    ADDITEM(withKey(caption("Νέα Εγγραφή", "New Record"), "Ctrl+N"), QStringLiteral("NEWBUTTON"),
            {}, 'N', false, true, false);
    ADDITEM(withKey(caption("Μεταβολή Εγγραφής", "Edit Record"), "Ctrl+O"),
            QStringLiteral("EDITBUTTON"), {}, 'O', false, true, false);
    // Unlike New and Edit, deleting has no shortcut, so no single key combination in this menu
    // starts it.
    ADDITEM(caption("Διαγραφή Εγγραφής", "Delete Record"), QStringLiteral("DELETEBUTTON"));
    ADDSEPARATOR();
    // The four moves through the records have no shortcuts either; their event names return on the
    // toolbar.
    ADDITEM(caption("Αρχή Αρχείου", "Top of File"), QStringLiteral("GOTOP"));
    // "Rerocd" is the text the menu has always shown.
    ADDITEM(caption("Προηγούμενη Εγγραφή", "Previous Rerocd"), QStringLiteral("SKIPPREVIOUS"));
    ADDITEM(caption("Επόμενη Εγγραφή", "Next Record"), QStringLiteral("SKIPNEXT"));
    ADDITEM(caption("Τέλος Αρχείου", "End of File"), QStringLiteral("GOBOTTOM"));
    PREPARECUSTOMITEMS();
    ACTIVATEACCELERATORKEYS();
}

VELTOBASEMENUWINDOWS::VELTOBASEMENUWINDOWS(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(caption("Σε Σειρά", "Cascade Windows"), QStringLiteral("WINDOWCASCADE"));
    ADDITEM(caption("Σε Παράθεση", "Tile Windows"), QStringLiteral("WINDOWTILE"));
    // No window has to implement this one: when none has a method of that name, operationHolder
    // falls back to the MDI area and its child windows are closed there.
    ADDITEM(caption("Κλείσιμο Παραθύρων", "Close All Windows"), QStringLiteral("CLOSEALLCHILDREN"));
    PREPARECUSTOMITEMS();
}

VELTOBASEMENUVARIOUS::VELTOBASEMENUVARIOUS(QObject* owner) : VELTOMENU(owner) {
    // Alt+F1 is the only shortcut here, so accelerators are activated at the end for its sake.
    ADDITEM(withKey(caption("Γρήγορη Βοήθεια", "Quick Help"), "Alt+F1"),
            QStringLiteral("QUICKHELP"), {}, VK_F1, false, false, true);
    ADDSEPARATOR();
    ADDITEM(caption("Σχετικά με την εφαρμογή", "About the application"),
            QStringLiteral("HELPABOUTDIALOG"));
    PREPARECUSTOMITEMS();
    ACTIVATEACCELERATORKEYS();
}

// Each entry gives a number, the event name and a text. The texts are separate from the menu's,
// often longer in Greek and shorter in English, so changing a caption in the Edit menu does not
// change it here. The order differs too: the record commands come before the clipboard ones.
VELTOBASESTANDARDMENUTOOLBAR::VELTOBASESTANDARDMENUTOOLBAR(QWidget* owner, VELTOMENU* menu)
    : VELTOTOOLBAR(owner, menu) {
    ADDITEM(100, QStringLiteral("NEWBUTTON"), caption("Νέα Εγγραφή", "New"));
    ADDITEM(2, QStringLiteral("EDITBUTTON"), caption("Μεταβολή Εγγραφής", "Edit"));
    ADDSEPARATOR();
    ADDITEM(121, QStringLiteral("DELETEBUTTON"), caption("Διαγραφή Εγγραφής", "Delete"));
    ADDSEPARATOR();
    ADDITEM(101, QStringLiteral("CUT"), caption("Κοπή και αντιγραφή στο Clipboard", "Cut"));
    ADDITEM(31, QStringLiteral("COPY"), caption("Αντιγραφή στο Clipboard", "Copy"));
    ADDITEM(102, QStringLiteral("PASTE"), caption("Επικόλληση από το Clipboard", "Paste"));
    ADDSEPARATOR();
    ADDITEM(129, QStringLiteral("GOTOP"),
            caption("Μετακίνηση στην Αρχή του Αρχείου", "Top of File"));
    ADDITEM(127, QStringLiteral("SKIPPREVIOUS"),
            caption("Μετακίνηση στην Προηγούμενη Εγγραφή", "Previous Record"));
    ADDITEM(128, QStringLiteral("SKIPNEXT"),
            caption("Μετακίνηση στην Επόμενη Εγγραφή", "Next Record"));
    ADDITEM(130, QStringLiteral("GOBOTTOM"),
            caption("Μετακίνηση στο Τέλος του Αρχείου", "End of File"));
    ADDSEPARATOR();
    ADDITEM(38, QStringLiteral("CHANGEINDEX"),
            caption("Αλλαγή Ταξινόμησης Αρχείου", "Sort Change"));
    PREPARECUSTOMITEMS();
}

// The menu itself is created without an owner, while the sub-menus and the toolbar are given the
// window.
VELTOBASESTANDARDSHELLMENU::VELTOBASESTANDARDSHELLMENU(QWidget* owner) : VELTOMENU(nullptr) {
    ADDMENU(caption("Αρχεία", "Files"), new VELTOBASEMENUFILES(owner));
    ADDMENU(caption("Εκτυπώσεις", "Reports"), new VELTOBASEMENUREPORTS(owner));
    ADDMENU(caption("Επεξεργασία", "Edit"), new VELTOBASEMENUEDIT(owner));
    ADDMENU(caption("Παράθυρα", "Windows"), new VELTOBASEMENUWINDOWS(owner));
    ADDMENU(caption("Διάφορα", "Various"), new VELTOBASEMENUVARIOUS(owner));
    PREPARECUSTOMITEMS();
    // Built after every sub-menu is attached, so each button finds its item.
    auto* toolbar = new VELTOBASESTANDARDMENUTOOLBAR(owner, this);
    // Qt destroys children with their parent, so from here on the toolbar lives as long as this
    // menu, not as long as the window passed to its constructor.
    toolbar->setParent(this);
    // toolbarOfWindow asks a window's menu for its toolbar, so this registration lets commands
    // without an event name reach it.
    setTOOLBAR(toolbar);
    ACTIVATEACCELERATORKEYS();
}

// Leaves out Edit and Windows and has no toolbar, so the record commands, their Ctrl shortcuts and
// the window arrangement commands are absent from this menu.
VELTOBASEEMPTYSHELLMENU::VELTOBASEEMPTYSHELLMENU(QWidget* owner) : VELTOMENU(nullptr) {
    ADDMENU(caption("Αρχεία", "Files"), new VELTOBASEMENUFILES(owner));
    ADDMENU(caption("Εκτυπώσεις", "Reports"), new VELTOBASEMENUREPORTS(owner));
    ADDMENU(caption("Διάφορα", "Various"), new VELTOBASEMENUVARIOUS(owner));
    PREPARECUSTOMITEMS();
    ACTIVATEACCELERATORKEYS();
}
