/*
 * Fills the button sets of the program's toolbars and ties the buttons to menu commands.
 * Constructors call CREATE; the POSTCREATE overrides name the toolbar, run the base step, register
 * buttons in the object from OCONFIG, give it a default layout and hand it over with
 * SETCONFIGURATION. A button has a number, an event name, a caption and a longer text. Layouts
 * refer to the numbers, and the zeros in them part the groups. Where ShellMenus.cpp has an item
 * with the same event name, it uses the same number, so the two have to change together.
 */
#include "app/menus/ProgramToolbars.h"

#include <QMainWindow>

#include "core/Globals.h"
#include "menus/menu/MenuTexts.h"
#include "menus/menu/VeltoMenu.h"
#include "menus/menu/WindowKinds.h"

using namespace menutexts;

namespace {

// The record-movement buttons, shared by the find and record toolbars.
void addMoveButtons(VELTOTOOLBARCONFIG* c) {
    // Numbers 26 to 29 stand as a block in the default layouts of both callers and on the movement
    // items of the Edit menu, so renumbering one here means renumbering it there too.
    c->ADDBUTTON(26, QStringLiteral("GOTOP"), tri("Αρχή", "Top", "Top"),
                 tri("Αρχή Αρχείου", "Top of File", "Top of File"));
    c->ADDBUTTON(27, QStringLiteral("SKIPPREVIOUS"), tri("Προηγούμενη", "Previous", "Previous"),
                 tri("Προηγούμενη Εγγραφή", "Previous Record", "Previous Record"));
    c->ADDBUTTON(28, QStringLiteral("SKIPNEXT"), tri("Επόμενη", "Next", "Next"),
                 tri("Επόμενη Εγγραφή", "Next Record", "Next Record"));
    c->ADDBUTTON(29, QStringLiteral("GOBOTTOM"), tri("Τέλος", "End", "End"),
                 tri("Τέλος του Αρχείου", "End of File", "End of File"));
}

// The window-size buttons (English texts in every language).
void addWindowSizeButtons(VELTOTOOLBARCONFIG* c) {
    // The caller decides whether these belong to its window; the Edit menu applies the same
    // restriction to its own Max and Min items.
    c->ADDBUTTON(120, QStringLiteral("MAXIMIZEBUTTON"), one("Max"), one("Maximize Window"),
                 BTNS_SHOWTEXT);
    c->ADDBUTTON(121, QStringLiteral("MINIMIZEBUTTON"), one("Min"), one("Minimize Window"),
                 BTNS_SHOWTEXT);
}

} // namespace

// CREATE is called from this constructor because a virtual call made while the base class is still
// being constructed would not reach this class's POSTCREATE.
VELTOTOOLBARFIND::VELTOTOOLBARFIND(QWidget* owner, VELTOMENU* linkedMenu)
    : VELTOTOOLBARBASE(owner, linkedMenu) {
    CREATE();
}

// The layout depends on the owner window. A code table gets 12 entries, ending with 53; another
// window gets 15, with 0, 120 and 121 appended. Buttons 52, 37, 39 and 38 are registered as well
// but are not part of the default layout.
void VELTOTOOLBARFIND::POSTCREATE(std::optional<int> width) {
    STOOLBARNAME = QStringLiteral("TOOLBARFIND");
    const bool codeTable = isCodeTableWindow(OOWNERWINDOW());
    VELTOTOOLBARBASE::POSTCREATE(width);
    VELTOTOOLBARCONFIG* c = OCONFIG();
    c->ADDBUTTON(6, QStringLiteral("NEWBUTTON"), tri("Νέο", "New", "Yeni kayıt"),
                 tri("Νέα Εγγραφή", "New Record", "Yeni kayıt"));
    c->ADDBUTTON(7, QStringLiteral("EDITBUTTON"), tri("Μεταβολή", "Edit", "Kayıt değişme"),
                 tri("Μεταβολή Εγγραφής", "Edit Record", "Kayıt değişme"));
    c->ADDBUTTON(8, QStringLiteral("DELETEBUTTON"), tri("Διαγραφή", "Delete", "Kayıt iptalı"),
                 tri("Διαγραφή Εγγραφής", "Delete Record", "Kayıt iptalı"));
    addMoveButtons(c);
    c->ADDBUTTON(40, QStringLiteral("CHANGEINDEX"),
                 tri("Τρόποι Αναζήτησης (Ctrl+T)", "Search By (Ctrl+T)", "Search By (Ctrl+T)"),
                 tri("Εναλλαγή Τρόπων Αναζήτησης", "Search By", "Search By"), BTNS_SHOWTEXT);
    c->ADDBUTTON(53, QStringLiteral("SEARCHBUTTON"), one("Refresh"), one("Refresh"), BTNS_SHOWTEXT);
    // The window-size buttons are registered under the same condition that later puts 120 and 121
    // into the layout. If the two tests drifted apart, the layout could name numbers that have no
    // button.
    if (!codeTable) {
        addWindowSizeButtons(c);
    }
    c->ADDBUTTON(52, QStringLiteral("PRINTBUTTON"), two("Εκτύπωση", "Print"),
                 two("Εκτύπωση", "Print"), BTNS_SHOWTEXT);
    c->ADDBUTTON(37, QStringLiteral("GOBACK"), two("Προηγούμενη (F7)", "Previous (F7)"),
                 two("Προηγούμενη Ημερομηνία", "Previous Date"));
    c->ADDBUTTON(39, QStringLiteral("GOTODAY"), two("Σήμερα", "Today"),
                 two("Εργασίες Ημέρας", "Today"));
    c->ADDBUTTON(38, QStringLiteral("GONEXT"), two("Επόμενη (F8)", "Next (F8)"),
                 two("Επόμενη Ημερομηνία", "Next Date"));
    QVector<int> definition{6, 7, 8, 0, 26, 27, 28, 29, 0, 40, 0, 53};
    if (!codeTable)
        definition << 0 << 120 << 121;
    c->setDEFAULT(definition);
    // Captions to the right before the buttons are made: they take their look once.
    SETTEXTTORIGHT();
    // The configuration is handed over last, when buttons and default layout are complete.
    SETCONFIGURATION(STOOLBARNAME, c);
}

VELTOTOOLBARMAIN::VELTOTOOLBARMAIN(QWidget* owner, VELTOMENU* linkedMenu)
    : VELTOTOOLBARBASE(owner, linkedMenu) {
    CREATE();
}

// The layout is fixed and does not depend on the owner's kind: ten buttons in five groups, with a
// zero between neighbouring groups.
void VELTOTOOLBARMAIN::POSTCREATE(std::optional<int> width) {
    STOOLBARNAME = QStringLiteral("TOOLBARMAIN");
    VELTOTOOLBARBASE::POSTCREATE(width);
    VELTOTOOLBARCONFIG* c = OCONFIG();
    c->ADDBUTTON(99, QStringLiteral("SHOWLASTUPDATEINFO"),
                 tri("Ιστορικό Τελευταίας Ενημέρωσης", "Last Update History", "Last Update Hitory"),
                 tri("Πληροφορίες Τελευταίας Ενημέρωσης", "Last Update Information",
                     "Last Update Information"));
    c->ADDBUTTON(36, QStringLiteral("CUT"), tri("Κοπή", "Cut", "Cut"),
                 tri("Κοπή και αντιγραφή στο Clipboard", "Cut and Copy to Clipboard",
                     "Clipboard'da kesim ve kopya etme"));
    c->ADDBUTTON(24, QStringLiteral("COPY"), tri("Αντιγραφή", "Copy", "Copy"),
                 tri("Αντιγραφή στο Clipboard", "Copy to Clipboard", "Clipboard'da kopya etme"));
    c->ADDBUTTON(51, QStringLiteral("PASTE"), tri("Επικόλληση", "Paste", "Paste"),
                 tri("Επικόλληση από το Clipboard", "Paste from Clipboard",
                     "Clipboard'dan üstüne yapıştırma"));
    addMoveButtons(c);
    c->ADDBUTTON(5, QStringLiteral("MEDIAVIEWERBUTTON"), one("Media Viewer"), one("Media Viewer"),
                 BTNS_SHOWTEXT);
    c->ADDBUTTON(52, QStringLiteral("PRINTBUTTON"), tri("Εκτύπωση", "Print", "Basım"),
                 tri("Εκτύπωση", "Print", "Basım"), BTNS_SHOWTEXT);
    c->setDEFAULT({99, 0, 36, 24, 51, 0, 26, 27, 28, 29, 0, 5, 0, 52});
    SETTEXTTORIGHT();
    SETCONFIGURATION(STOOLBARNAME, c);
    // Print and Media Viewer start out disabled through the linked menu, whose items bear the same
    // event names. This waits until the configuration has been handed over. The linked menu can be
    // null, hence the test.
    if (VELTOMENU* menu = OLINKEDMENU()) {
        menu->DISABLEITEM(QStringLiteral("MEDIAVIEWERBUTTON"));
        menu->DISABLEITEM(QStringLiteral("PRINTBUTTON"));
    }
}

VELTOTOOLBARAJENDA::VELTOTOOLBARAJENDA(QWidget* owner, VELTOMENU* linkedMenu)
    : VELTOTOOLBARBASE(owner, linkedMenu) {
    CREATE();
}

// The default layout, not the order of registration, gives the sequence: 64 and 52 are registered
// after 38 but stand before 37, 39 and 38 in the list.
void VELTOTOOLBARAJENDA::POSTCREATE(std::optional<int> width) {
    STOOLBARNAME = QStringLiteral("TOOLBARAGENDA");
    VELTOTOOLBARBASE::POSTCREATE(width);
    VELTOTOOLBARCONFIG* c = OCONFIG();
    c->ADDBUTTON(6, QStringLiteral("NEWBUTTON"), two("Νέο", "New"), two("Νέο", "New"));
    c->ADDBUTTON(7, QStringLiteral("EDITBUTTON"), two("Μεταβολή", "Edit"), two("Μεταβολή", "Edit"));
    c->ADDBUTTON(8, QStringLiteral("DELETEBUTTON"), two("Διαγραφή", "Delete"),
                 two("Διαγραφή", "Delete"));
    // Numbers 37, 39 and 38 carry other event names here than in the find toolbar, PREVIOUSSET
    // instead of GOBACK for example. A number therefore identifies a button within its own
    // toolbar, not a command across toolbars.
    c->ADDBUTTON(37, QStringLiteral("PREVIOUSSET"), two("Προηγούμενη (F7)", "Previous (F7)"),
                 two("Προηγούμενη Ημερομηνία", "Previous Day"));
    c->ADDBUTTON(39, QStringLiteral("TODAYAPPOINTMENT"), two("Σήμερα", "Today"),
                 two("Εργασίες Ημέρας", "Daily Tasks"));
    c->ADDBUTTON(38, QStringLiteral("NEXTSET"), two("Επόμενη (F8)", "Next (F8)"),
                 two("Επόμενη Ημερομηνία", "Next Day"));
    // This edition's record card is the company's.
    c->ADDBUTTON(64, QStringLiteral("CUSTOMERBUTTON"), two("Εταιρία (F10)", "Company (F10)"),
                 two("Εμφάνιση Καρτέλας Εταιρίας", "Show Company"));
    c->ADDBUTTON(52, QStringLiteral("PRINTBUTTON"), two("Εκτύπωση", "Print"),
                 two("Εκτύπωση", "Print"), BTNS_SHOWTEXT);
    c->ADDBUTTON(53, QStringLiteral("REFRESHBUTTON"), one("Refresh"),
                 GLFORCEENGLISH ? QString() : one("Refresh"), BTNS_SHOWTEXT);
    addWindowSizeButtons(c);
    // The list button has no texts of its own in the system: these are ours.
    c->ADDBUTTON(80, QStringLiteral("LISTBUTTON"), two("Λίστα", "List"),
                 two("Λίστα Ραντεβού", "Appointment List"), BTNS_SHOWTEXT);
    c->ADDBUTTON(105, QStringLiteral("FORGOTTENBUTTON"), two("Ξεχασμένα", "Forgotten Jobs"),
                 two("Ξεχασμένα", "Forgotten Jobs"), BTNS_SHOWTEXT);
    c->setDEFAULT({6, 7, 8, 0, 64, 52, 0, 37, 39, 38, 0, 80, 0, 105, 0, 53, 0, 120, 121});
    SETTEXTTORIGHT();
    SETCONFIGURATION(STOOLBARNAME, c);
}

// For a plain shell toolbar. A subclass has to use the Deferred constructor instead, since CREATE
// would run here while the object is still a VELTOTOOLBARSHELL and would miss the subclass's
// POSTCREATE.
VELTOTOOLBARSHELL::VELTOTOOLBARSHELL(QWidget* owner, VELTOMENU* linkedMenu)
    : VELTOTOOLBARBASE(owner, linkedMenu) {
    CREATE();
}

// Leaves out CREATE, so the subclass constructor must call it exactly once itself.
VELTOTOOLBARSHELL::VELTOTOOLBARSHELL(QWidget* owner, VELTOMENU* linkedMenu, Deferred)
    : VELTOTOOLBARBASE(owner, linkedMenu) {}

// Hands over no configuration. A subclass calls this first and then registers its buttons.
void VELTOTOOLBARSHELL::POSTCREATE(std::optional<int> width) {
    STOOLBARNAME = QStringLiteral("TOOLBARSHELL");
    VELTOTOOLBARBASE::POSTCREATE(width);
}

// When this body runs, the object is already a TOLVARINIKOSHELLTOOLBAR, so virtual calls from
// CREATE reach the POSTCREATE below.
TOLVARINIKOSHELLTOOLBAR::TOLVARINIKOSHELLTOOLBAR(QMainWindow* window, VELTOMENU* menu)
    : VELTOTOOLBARSHELL(window, menu, Deferred{}) {
    CREATE();
}

// Looks up the menu behind the bar and delegates to the other constructor, so CREATE still runs
// once. A null bar is not looked up and gives a null menu.
TOLVARINIKOSHELLTOOLBAR::TOLVARINIKOSHELLTOOLBAR(QMainWindow* window, QMenuBar* menu)
    : TOLVARINIKOSHELLTOOLBAR(window, menu ? VELTOMENU::menuOfBar(menu) : nullptr) {}

// The width argument is ignored; the parent's step runs with its empty default. Numbers 2 and 9
// and their event names are those that VELTOMENUFILES::POSTINIT gives its items. The Alt+R and
// Alt+A in the captions are just text here: the keys themselves are set on those menu items.
void TOLVARINIKOSHELLTOOLBAR::POSTCREATE(std::optional<int>) {
    VELTOTOOLBARSHELL::POSTCREATE();
    VELTOTOOLBARCONFIG* c = OCONFIG();
    c->ADDBUTTON(2, QStringLiteral("OPENAJENDA"), QStringLiteral("Ραντεβού (Alt+R)"),
                 QStringLiteral("Διαχείριση Ραντεβού"));
    c->ADDBUTTON(9, QStringLiteral("OPENASTHEN"), QStringLiteral("Ασθενείς (Alt+A)"),
                 QStringLiteral("Διαχείριση Ασθενών"));
    c->setDEFAULT({2, 9});
    SETCONFIGURATION(QStringLiteral("TOOLBARSHELL"), c);
}
