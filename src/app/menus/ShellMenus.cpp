/*
 * Builds the menu bars of the main window and of the data windows from sub-menus whose
 * constructors add their items. The owner window is passed down to the sub-menus, and the Edit
 * menu asks what kind of window it is to choose its items. Sub-menus with their own POSTINIT add a
 * fixed skeleton first, let POSTINIT insert or append the rest, and activate their keys last. The
 * data windows' bar can also create the toolbar that fits the window and link it to itself. The
 * functions at the end disable groups of commands in a finished menu.
 */
#include "app/menus/ShellMenus.h"

#include <QWidget>

#include "app/menus/ProgramToolbars.h"
#include "core/ClassRegistry.h"
#include "framework/StandardMenu.h"
#include "menus/menu/MenuTexts.h"
#include "menus/menu/WindowKinds.h"

using namespace menutexts;

// The data windows create their standard menu by this name (framework/StandardMenu.h).
TOLVARIN_REGISTER_CLASS(CUSTOMSTANDARDMENU, STANDARDMENU, QObject)

VELTOMENUFILES::VELTOMENUFILES(QObject* owner) : VELTOMENU(owner) {
    const QString exitCaption = withKey(tri("Εξοδος", "Exit", "Çıkış"), "Alt+F4");
    ADDITEM(tri("Ρυθμίσεις Εκτυπωτή", "Printer Settings", "Prınter Ayarları"),
            QStringLiteral("FILEPRINTERSETUP"));
    // The last argument is the number of the toolbar button for the same command, here 52 for
    // PRINTBUTTON.
    ADDITEM(tri("Εκτύπωση", "Print", "Basım"), QStringLiteral("PRINTBUTTON"), {}, 0, false, false,
            false, 52);
    ADDSEPARATOR();
    ADDITEM(one("Media Viewer"), QStringLiteral("MEDIAVIEWERBUTTON"), {}, 0, false, false, false,
            5);
    ADDSEPARATOR();
    // A key is given twice, as text in the caption and as arguments, and both must change
    // together. Of the three flags after the key code, the second is Ctrl and the third is Alt:
    // VK_F4 with false, false, true is Alt+F4, while 'X' with false, true, false in the Edit menu
    // is Ctrl+X.
    ADDITEM(exitCaption, QStringLiteral("FILEEXIT"), {}, VK_F4, false, false, true);
    DISABLEITEM(QStringLiteral("PRINTBUTTON"));
    DISABLEITEM(QStringLiteral("MEDIAVIEWERBUTTON"));
    DISABLEITEM(QStringLiteral("OUTLOOKBUTTON"));
    // Has to follow the items above, because POSTINIT inserts before FILEPRINTERSETUP, and to
    // precede the key activation, because it adds the Alt+R and Alt+A items. Called during
    // construction, it runs this class's version even if a subclass overrides it.
    POSTINIT();
    ACTIVATEACCELERATORKEYS();
}

// The insertions share one anchor item, so the entries end up in call order: appointments,
// patients, separator, auxiliary files, separator, and then the printer settings.
void VELTOMENUFILES::POSTINIT() {
    const QString before = QStringLiteral("FILEPRINTERSETUP");
    INSERTITEM(before, withKey(one("Ραντεβού"), "Alt+R"), QStringLiteral("OPENAJENDA"), {}, 'R',
               false, false, true, 2);
    INSERTITEM(before, withKey(one("Ασθενείς"), "Alt+A"), QStringLiteral("OPENASTHEN"), {}, 'A',
               false, false, true, 9);
    INSERTSEPARATOR(before);
    INSERTMENU(before, one("Βοηθητικά Αρχεία"), new MENUHELPFILES(OWNER()));
    INSERTSEPARATOR(before);
}

// The table holds pairs of caption and event name, added in table order; a further code table
// needs just another row. The captions go through one() and so have a single text for every
// language. The event names are plain ASCII, which makes fromLatin1 sufficient.
MENUHELPFILES::MENUHELPFILES(QObject* owner) : VELTOMENU(owner) {
    static const char* const items[][2] = {
        {"Ace", "OPEN_HF_ACE"},
        {"Αλλα Φάρμακα", "OPEN_HF_FARMALL"},
        {"Αναστ. Διαυζ. Ca", "OPEN_HF_CA"},
        {"Αντιδιαβητικά", "OPEN_HF_DIABIT"},
        {"B' Αναστολές", "OPEN_HF_BANAST"},
        {"Διουρητικά", "OPEN_HF_DIOURIT"},
        {"Ιατροί (Χρήστες)", "OPEN_HF_DOCTOR"},
        {"Στατίνες", "OPEN_HF_STATIN"},
        {"Σχήματα Ινσουλίνων", "OPEN_HF_SXIMA"},
        {"Φιμπράτες", "OPEN_HF_FIMPRAT"},
        {"Χοληστεραμίνες", "OPEN_HF_XOLIST"},
    };
    for (const auto& item : items)
        ADDITEM(one(item[0]), QString::fromLatin1(item[1]));
    ADDSEPARATOR();
    ADDITEM(one("Αρχείο Τιμών"), QStringLiteral("OPENVALUES"));
    ADDITEM(one("Κατηγορίες Εγγράφων"), QStringLiteral("OPEN_HF_DOCCATEG"));
}

VELTOMENUREPORTS::VELTOMENUREPORTS(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(one("Εκτυπώσεις Ασθενών"), QStringLiteral("OPENPRINTASTHEN"));
    ADDITEM(one("Εκτυπώσεις Ραντεβού"), QStringLiteral("OPENPRINTAJENDA"));
}

VELTOMENUEDIT::VELTOMENUEDIT(QObject* owner) : VELTOMENU(owner) {
    const QString lastUpdate =
        tri("Τελευταία Ενημέρωση", "Last Update Information", "Last Update Information");
    // The separator belongs inside the condition; otherwise the menu would open with a separator
    // when the last-update item is absent. Record windows get the item unconditionally, data
    // windows when their switch is set.
    if (isRecordWindow(owner) ||
        (isDataWindow(owner) && windowSwitch(owner, "LALLOWLASTUPDATEINFORMATION"))) {
        ADDITEM(lastUpdate, QStringLiteral("SHOWLASTUPDATEINFO"), {}, 0, false, false, false, 99);
        ADDSEPARATOR();
    }
    ADDITEM(withKey(tri("Κοπή", "Cut", "Kesim"), "Ctrl+X"), QStringLiteral("CUT"), {}, 'X', false,
            true, false, 36);
    ADDITEM(withKey(tri("Αντιγραφή", "Copy", "Kopya etme"), "Ctrl+C"), QStringLiteral("COPY"), {},
            'C', false, true, false, 24);
    ADDITEM(withKey(tri("Επικόλληση", "Paste", "Üstüne yapıştırma"), "Ctrl+V"),
            QStringLiteral("PASTE"), {}, 'V', false, true, false, 51);
    ADDSEPARATOR();
    // This item is also the anchor before which POSTINIT inserts, so it must exist by then and
    // keep its event name.
    ADDITEM(withKey(tri("Νέα Εγγραφή", "New Record", "Yeni Kayıt"), "Ctrl+N"),
            QStringLiteral("NEWBUTTON"), {}, 'N', false, true, false, 6);
    ADDITEM(withKey(tri("Μεταβολή Εγγραφής", "Edit Record", "Kayıt Değişmesi"), "Ctrl+O"),
            QStringLiteral("EDITBUTTON"), {}, 'O', false, true, false, 7);
    ADDITEM(tri("Διαγραφή Εγγραφής", "Delete Record", "Kayıt İptalı"),
            QStringLiteral("DELETEBUTTON"), {}, 0, false, false, false, 8);
    // Ends the record commands; the movement items that POSTINIT appends follow it.
    ADDSEPARATOR();
    POSTINIT();
    ACTIVATEACCELERATORKEYS();
}

// Works in two places: for owners other than record windows it inserts items before New, and for
// every owner it appends the movement items at the end. A code table gets sort change, refresh,
// separator, New. Other non-record windows have a further separator, Max and Min after refresh.
void VELTOMENUEDIT::POSTINIT() {
    QObject* owner = OWNER();
    if (!isRecordWindow(owner)) {
        const QString before = QStringLiteral("NEWBUTTON");
        INSERTITEM(before,
                   withKey(tri("Αλλαγή Ταξινόμησης", "Sort Change", "Tasnif değişmesi"), "Ctrl+T"),
                   QStringLiteral("CHANGEINDEX"), {}, 'T', false, true, false, 40);
        INSERTITEM(before, one("Refresh"), QStringLiteral("SEARCHBUTTON"), {}, 0, false, false,
                   false, 53);
        // Same rule as in VELTOTOOLBARFIND::POSTCREATE, which leaves buttons 120 and 121 out for
        // code tables.
        if (!isCodeTableWindow(owner)) {
            INSERTSEPARATOR(before);
            INSERTITEM(before, one("Max"), QStringLiteral("MAXIMIZEBUTTON"), {}, 0, false, false,
                       false, 120);
            INSERTITEM(before, one("Min"), QStringLiteral("MINIMIZEBUTTON"), {}, 0, false, false,
                       false, 121);
        }
        INSERTSEPARATOR(before);
    }
    ADDITEM(tri("Αρχή Αρχείου", "Top of File", "Arşiv başı"), QStringLiteral("GOTOP"), {}, 0, false,
            false, false, 26);
    ADDITEM(tri("Προηγούμενη Εγγραφή", "Previous Record", "Önceki kayıt"),
            QStringLiteral("SKIPPREVIOUS"), {}, 0, false, false, false, 27);
    ADDITEM(tri("Επόμενη Εγγραφή", "Next Record", "Sonraki kayıt"), QStringLiteral("SKIPNEXT"), {},
            0, false, false, false, 28);
    ADDITEM(tri("Τέλος Αρχείου", "End of File", "Arşiv sonu"), QStringLiteral("GOBOTTOM"), {}, 0,
            false, false, false, 29);
}

VELTOMENUWINDOWS::VELTOMENUWINDOWS(QObject* owner) : VELTOMENU(owner) {
    // The open windows are listed below these items only under the English
    // caption "Windows" (the parent menu decides that from the caption).
    ADDITEM(tri("Σε Σειρά", "Cascade Windows", "Sırada"), QStringLiteral("WINDOWCASCADE"));
    ADDITEM(tri("Σε Παράθεση", "Tile Windows", "Sıralamada"), QStringLiteral("WINDOWTILE"));
    ADDITEM(tri("Κλείσιμο Παραθύρων", "Close All Windows", "Pencere kapatması"),
            QStringLiteral("CLOSEALLCHILDREN"));
}

VELTOMENUVARIOUS::VELTOMENUVARIOUS(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(tri("Σχετικά με την εφαρμογή", "About the application", "Uygulama hakkında"),
            QStringLiteral("HELPABOUTDIALOG"));
    POSTINIT();
    ACTIVATEACCELERATORKEYS();
}

// The anchor HELPABOUTDIALOG has to be in the menu already, hence the call after ADDITEM in the
// constructor. The result is General Settings, Local Settings, separator, About.
void VELTOMENUVARIOUS::POSTINIT() {
    INSERTITEM(QStringLiteral("HELPABOUTDIALOG"), one("General Settings"),
               QStringLiteral("OPENGENERALSETTINGS"));
    INSERTITEM(QStringLiteral("HELPABOUTDIALOG"), tri("Τοπικές Ρυθμίσεις", "Local Settings", "Yerel Ayarlar"),
               QStringLiteral("OPENLOCALSETTINGS"));
    INSERTSEPARATOR(QStringLiteral("HELPABOUTDIALOG"));
}

// Items keep the order of the list. An empty list would give an empty sub-menu, which
// VELTOMENUHELP avoids by testing for it first.
VELTOMENUHELPENTITIES::VELTOMENUHELPENTITIES(QObject* owner, const HelpEntities& entities)
    : VELTOMENU(owner) {
    for (const auto& [text, event] : entities)
        ADDITEM(text, event);
}

VELTOMENUONLINESUPPORT::VELTOMENUONLINESUPPORT(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(one("Online Support V3.00"), QStringLiteral("OPENONLINESUPPORT3"));
    ADDITEM(one("Online Support V2.00"), QStringLiteral("OPENONLINESUPPORT2"));
}

VELTOMENUHELP::VELTOMENUHELP(QObject* owner, const HelpEntities& entities) : VELTOMENU(owner) {
    const QString quickHelp =
        withKey(tri("Γρήγορη Βοήθεια", "Quick Help", "Hızlı Yardım"), "Alt+F1");
    const QString whatsNew = tri("Τι Νέο υπάρχει", "What's New", "Yeni ne var");
    ADDITEM(quickHelp, QStringLiteral("QUICKHELP"), {}, VK_F1, false, false, true, 15);
    // The two shell menus below pass no entities and so get the plain item with
    // OPENVERSIONCONTROL. A filled list turns the same caption into a sub-menu.
    if (!entities.isEmpty())
        ADDMENU(whatsNew, new VELTOMENUHELPENTITIES(OWNER(), entities));
    else
        ADDITEM(whatsNew, QStringLiteral("OPENVERSIONCONTROL"));
    ADDMENU(tri("Online Υποστήριξη", "Online Support", "Online Support"),
            new VELTOMENUONLINESUPPORT(OWNER()));
    // This class declares no POSTINIT, so the inherited one runs; an override in a subclass would
    // not be reached from this constructor.
    POSTINIT();
    ACTIVATEACCELERATORKEYS();
}

namespace {
// The menu bar's captions carry their Alt+letter key ("&" marks the letter).
// Within one bar, and against the bar's own Alt+R and Alt+A, no two share a
// key; nor does a Greek letter sit on the R or A key of the Greek keyboard.
QString filesCaption() {
    // The Greek and Turkish words do not mark their first letter, because the A key belongs to
    // Alt+A (patients); χ and v are marked instead.
    return tri("Αρ&χεία", "&Files", "Arşi&vlar");
}
QString reportsCaption() {
    // English marks p and not R, because Alt+R opens the appointments. Greek marks κ, because Ε is
    // taken by the Edit caption.
    return tri("Ε&κτυπώσεις", "Re&ports", "&Basımlar");
}
QString editCaption() {
    return tri("&Επεξεργασία", "&Edit", "İş&lem");
}
QString windowsCaption() {
    return tri("&Παράθυρα", "&Windows", "&Pencereler");
}
QString variousCaption() {
    return tri("&Διάφορα", "&Various", "&Farklı");
}
QString helpCaption() {
    return tri("&Βοήθεια", "&Help", "&Help");
}
} // namespace

// The bar itself is built without an owner; the window goes to the sub-menus, which pass it on to
// their base.
VELTOEMPTYSHELLMENU::VELTOEMPTYSHELLMENU(QObject* owner) : VELTOMENU(nullptr) {
    ADDMENU(filesCaption(), new VELTOMENUFILES(owner));
    ADDMENU(reportsCaption(), new VELTOMENUREPORTS(owner));
    ADDMENU(variousCaption(), new VELTOMENUVARIOUS(owner));
    ADDMENU(helpCaption(), new VELTOMENUHELP(owner));
    ACTIVATEACCELERATORKEYS();
}

// The sub-menus are added before the toolbar is created, because VELTOTOOLBARMAIN disables Print
// and Media Viewer in the linked menu while it is being constructed, and those items come from the
// Files menu.
VELTOSTANDARDSHELLMENU::VELTOSTANDARDSHELLMENU(QObject* owner, bool createToolbar)
    : VELTOMENU(nullptr) {
    ADDMENU(filesCaption(), new VELTOMENUFILES(owner));
    ADDMENU(reportsCaption(), new VELTOMENUREPORTS(owner));
    ADDMENU(editCaption(), new VELTOMENUEDIT(owner));
    ADDMENU(windowsCaption(), new VELTOMENUWINDOWS(owner));
    ADDMENU(variousCaption(), new VELTOMENUVARIOUS(owner));
    ADDMENU(helpCaption(), new VELTOMENUHELP(owner));
    if (createToolbar) {
        // Null when the owner is missing or is not a widget; the toolbar is then created with a
        // null owner.
        auto* window = qobject_cast<QWidget*>(owner);
        VELTOTOOLBARBASE* toolbar = nullptr;
        // The find test comes first, so a find window gets the find toolbar whatever its switches
        // say. Record windows, and data windows with LCREATETOOLBARMAIN set, get the main toolbar;
        // the rest fall back to the find toolbar.
        if (isFindWindow(owner))
            toolbar = new VELTOTOOLBARFIND(window, this);
        else if (isRecordWindow(owner) ||
                 (isDataWindow(owner) && windowSwitch(owner, "LCREATETOOLBARMAIN")))
            toolbar = new VELTOTOOLBARMAIN(window, this);
        else
            toolbar = new VELTOTOOLBARFIND(window, this);
        // As a child of the menu, the toolbar is deleted together with it.
        toolbar->setParent(this);
        setTOOLBAR(toolbar);
    }
    ACTIVATEACCELERATORKEYS();
}

// The leading :: selects the free function. Without it the name would resolve to this member,
// which takes no argument, and the call would not compile. The same holds for the two wrappers
// below.
void CUSTOMSTANDARDMENU::DISABLEEDITITEMONLY() {
    ::DISABLEEDITITEMONLY(this);
}

void CUSTOMSTANDARDMENU::DISABLEEDITITEMS() {
    ::DISABLEEDITITEMS(this);
}

void CUSTOMSTANDARDMENU::DISABLEMOVEITEMS() {
    ::DISABLEMOVEITEMS(this);
}

void DISABLESTDMENUITEMS(QWidget* window) {
    VELTOMENU* menu = VELTOMENU::menuOf(window);
    if (!menu)
        return;
    ::DISABLEEDITITEMS(menu);
    // A window that does not define the property yields an invalid QVariant, whose toInt is 0, so
    // its movement items are left as they are.
    if (window->property("nUserAction").toInt() == 1)
        ::DISABLEMOVEITEMS(menu);
}
