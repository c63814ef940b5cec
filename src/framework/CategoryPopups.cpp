/*
 * Builds the context menus as nested VELTOMENU objects, with captions looked up by event name in
 * one table. Each level's constructor fills a sub-menu, hangs it under a single top entry and, for
 * an empty list, disables the commands that need a row. The event name ties it all together: it
 * finds the caption, names the command sent to the window and picks the item to disable.
 */
#include "framework/CategoryPopups.h"

#include <QHash>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"

namespace {

// The caption of a level command in this edition: {edition 3 Greek,
// edition 3 English, edition 4}; PRINT1 is level 1's print sub-menu.
QString levelCaption(const char* event) {
    struct Captions {
        const char* greek;
        const char* english;
        const char* places;
    };
    // Built once, on the first call. The choice among the three texts is made on each call, so a
    // changed language setting shows in the next menu built.
    static const QHash<QString, Captions> captions{
        {QStringLiteral("NEWDATA1"), {"Νέα Κατηγορία", "New Category", "New Continent"}},
        {QStringLiteral("EDITDATA1"), {"Μεταβολή Κατηγορίας", "Edit Category", "Edit Continent"}},
        {QStringLiteral("DELDATA1"), {"Διαγραφή Κατηγορίας", "Delete Category", "Delete Continent"}},
        {QStringLiteral("DELALLDATA1"),
         {"Διαγραφή Κατηγορίας με όλες τις Υποκατηγορίες και τα Προϊόντα της",
          "Delete Category with all its Sub-Categories and Products",
          "Delete Continent with all its Countries and Cities"}},
        {QStringLiteral("SELECTLEVEL1"), {"Επιλογή Κατηγορίας", "Select Category", "Select Continent"}},
        {QStringLiteral("PRINT1"), {"Εκτύπωση Κατηγοριών", "Print Categories", ""}},
        {QStringLiteral("NEWDATA2"), {"Νέα Υποκατηγορία", "New Sub-Category", "New Country"}},
        {QStringLiteral("EDITDATA2"), {"Μεταβολή Υποκατηγορίας", "Edit Sub-Category", "Edit Country"}},
        {QStringLiteral("DELDATA2"), {"Διαγραφή Υποκατηγορίας", "Delete Sub-Category", "Delete Country"}},
        {QStringLiteral("DELALLDATA2"),
         {"Διαγραφή Υποκατηγορίας με όλα τα Προϊόντα της", "Delete Sub-Category with all its Products",
          "Delete Country with all its Cities"}},
        {QStringLiteral("SELECTLEVEL2"), {"Επιλογή Υποκατηγορίας", "Select Sub-Category", "Select Country"}},
        {QStringLiteral("TRIGGERREPORT2"), {"Εκτύπωση Υποκατηγοριών", "Print Sub-Categories", "Print Countries"}},
        {QStringLiteral("NEWLEVEL3"), {"Νέο Προϊόν", "New Product", "New City"}},
        {QStringLiteral("EDITLEVEL3"), {"Μεταβολή Προϊόντος", "Edit Product", "Edit City"}},
        {QStringLiteral("DELETELEVEL3"), {"Διαγραφή Προϊόντος", "Delete Product", "Delete City"}},
        {QStringLiteral("SELECTLEVEL3"), {"Επιλογή Προϊόντος", "Select Product", "Select City"}},
        {QStringLiteral("TRIGGERREPORT3"), {"Εκτύπωση Προϊόντων", "Print Products", "Print Cities"}},
    };
    // An event missing from the table gets empty texts, so its item appears without a caption but
    // keeps its command.
    const Captions c = captions.value(QLatin1String(event), Captions{"", "", ""});
    switch (AppSettings.applicationId) {
    case 3:
        // The literals hold Greek as UTF-8 bytes, which a Latin-1 conversion would garble.
        return GLFORCEENGLISH ? QString::fromUtf8(c.english) : QString::fromUtf8(c.greek);
    case 4:
        return QString::fromUtf8(c.places);
    default:
        return {};
    }
}

// The same string is the caption's key and the command, so it must equal the window's slot name
// exactly. Renaming a slot means changing the caption table and the lists of events below as well.
void addLevelItem(VELTOMENU* menu, const char* event) {
    menu->ADDITEM(levelCaption(event), QLatin1String(event));
}

// The commands of a level, in order: nullptr stands for a separator.
VELTOMENU* levelItems(QObject* owner, std::initializer_list<const char*> events) {
    auto* items = new VELTOMENU(owner);
    for (const char* event : events) {
        if (event)
            addLevelItem(items, event);
        else
            items->ADDSEPARATOR();
    }
    return items;
}

// Finds items by event name, so it has to run after they have been added.
void disableItems(VELTOMENU* menu, std::initializer_list<const char*> events) {
    for (const char* event : events)
        menu->DISABLEITEM(QString::fromLatin1(event));
}

} // namespace

// The commands sit one level down, as in the level popups, so this menu can be shown in the same
// way.
VELTOCATEGWINLVPOPUP::VELTOCATEGWINLVPOPUP(QObject* owner) : VELTOMENU(owner) {
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(greekOrEnglish(QStringLiteral("Αποεπιλογή"), QStringLiteral("Deselect")),
                   QStringLiteral("DESELECTITEM"));
    items->ADDITEM(greekOrEnglish(QStringLiteral("Αποεπιλογή Ολων"), QStringLiteral("Deselect All")),
                   QStringLiteral("DESELECTALLITEMS"));
    ADDMENU(QStringLiteral("don't show"), items);
}

// The two commands reach RUNREPORTLEVEL1 through the window's slots, as order 1 for the code and 2
// for the description.
VELTOCATEGWINPOPUP1PRINT::VELTOCATEGWINPOPUP1PRINT(QObject* owner) : VELTOMENU(owner) {
    ADDITEM(greekOrEnglish(QStringLiteral("Κατά Κωδικό"), QStringLiteral("Order by Code")),
            QStringLiteral("TRIGGERREPORTBYCODE1"));
    ADDITEM(greekOrEnglish(QStringLiteral("Κατά Περιγραφή"), QStringLiteral("Order by Description")),
            QStringLiteral("TRIGGERREPORTBYDSCR1"));
}

// `selectMode` and `empty` are read only here. A later change of either needs a new popup, which
// the window makes in setLevelActions().
VELTOCATEGWINPOPUP1::VELTOCATEGWINPOPUP1(QObject* owner, bool selectMode, bool empty) : VELTOMENU(owner) {
    // The closing separator sets the row commands apart from Select and the print choices that may
    // follow.
    VELTOMENU* items = levelItems(owner, {"NEWDATA1", "EDITDATA1", "DELDATA1", nullptr, "DELALLDATA1", nullptr});
    if (selectMode) {
        addLevelItem(items, "SELECTLEVEL1");
        items->ADDSEPARATOR();
    }
    ADDMENU(QStringLiteral("dummy"), items);
    // New stays enabled, since it is the way out of an empty list. The print choices form a
    // sub-menu with no event of its own to disable, so for an empty list it is left out instead.
    if (empty)
        disableItems(items, {"EDITDATA1", "DELDATA1", "DELALLDATA1"});
    else
        items->ADDMENU(levelCaption("PRINT1"), new VELTOCATEGWINPOPUP1PRINT(OWNER()));
}

// Print is a plain command here, so it is always added and merely disabled when the list is empty.
VELTOCATEGWINPOPUP2::VELTOCATEGWINPOPUP2(QObject* owner, bool selectMode, bool empty) : VELTOMENU(owner) {
    VELTOMENU* items = levelItems(owner, {"NEWDATA2", "EDITDATA2", "DELDATA2", nullptr, "DELALLDATA2", nullptr});
    if (selectMode) {
        addLevelItem(items, "SELECTLEVEL2");
        items->ADDSEPARATOR();
    }
    addLevelItem(items, "TRIGGERREPORT2");
    ADDMENU(QStringLiteral("dummy"), items);
    if (empty)
        disableItems(items, {"EDITDATA2", "DELDATA2", "DELALLDATA2", "TRIGGERREPORT2"});
}

// There is no branch delete, as no level lies below this one. New, Edit, Delete and Print end in
// virtual methods that do nothing in the base window, so a concrete window must override them for
// these commands to act.
VELTOCATEGWINPOPUP3::VELTOCATEGWINPOPUP3(QObject* owner, bool selectMode, bool empty) : VELTOMENU(owner) {
    VELTOMENU* items = levelItems(owner, {"NEWLEVEL3", "EDITLEVEL3", "DELETELEVEL3", nullptr});
    if (selectMode) {
        addLevelItem(items, "SELECTLEVEL3");
        items->ADDSEPARATOR();
    }
    addLevelItem(items, "TRIGGERREPORT3");
    ADDMENU(QStringLiteral("dummy"), items);
    if (empty)
        disableItems(items, {"EDITLEVEL3", "DELETELEVEL3", "TRIGGERREPORT3"});
}
