// The menus and toolbars of the windows, entry by entry, in the three
// languages: captions, order, separators, keys, pictures, disabled items.
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "menus/MenuTestKit.h"
#include "sms/SmsRights.h"

using namespace menustest;

namespace {

// One expected line in Greek, English and Turkish, written exactly as dumpMenu or dumpToolbar
// prints it. Whole strings are compared, so spaces, marks and the order of the parts count.
struct Line {
    const char* gr;
    const char* en;
    const char* tr;
};
// For lines that read the same in the three languages.
Line S(const char* all) {
    return {all, all, all};
}
using Block = std::vector<Line>;

// The left block is taken by value and grown, so the named constants can be joined again and again
// and stay as they are.
Block operator+(Block a, const Block& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two spaces stand for one menu level; a line without a leading space is a top entry. The Alt+R
// line reads: caption with its tabbed key text, command in [ ], key from the accelerator list in {
// }, picture number after #. The key stands twice because the text shown and the key registered
// are separate data and could drift apart. A line with entries below it has a caption only.
const Block kFiles = {
    {"Αρ&χεία", "&Files", "Arşi&vlar"},
    S("  Ραντεβού\tAlt+R [OPENAJENDA] {Alt+R} #2"),
    S("  Ασθενείς\tAlt+A [OPENASTHEN] {Alt+A} #9"),
    S("  -"),
    S("  Βοηθητικά Αρχεία"),
    S("    Ace [OPEN_HF_ACE]"),
    S("    Αλλα Φάρμακα [OPEN_HF_FARMALL]"),
    S("    Αναστ. Διαυζ. Ca [OPEN_HF_CA]"),
    S("    Αντιδιαβητικά [OPEN_HF_DIABIT]"),
    S("    B' Αναστολές [OPEN_HF_BANAST]"),
    S("    Διουρητικά [OPEN_HF_DIOURIT]"),
    S("    Ιατροί (Χρήστες) [OPEN_HF_DOCTOR]"),
    S("    Στατίνες [OPEN_HF_STATIN]"),
    S("    Σχήματα Ινσουλίνων [OPEN_HF_SXIMA]"),
    S("    Φιμπράτες [OPEN_HF_FIMPRAT]"),
    S("    Χοληστεραμίνες [OPEN_HF_XOLIST]"),
    S("    -"),
    S("    Αρχείο Τιμών [OPENVALUES]"),
    S("    Κατηγορίες Εγγράφων [OPEN_HF_DOCCATEG]"),
    S("  -"),
    {"  Ρυθμίσεις Εκτυπωτή [FILEPRINTERSETUP]", "  Printer Settings [FILEPRINTERSETUP]",
     "  Prınter Ayarları [FILEPRINTERSETUP]"},
    {"  Εκτύπωση [PRINTBUTTON] #52 (off)", "  Print [PRINTBUTTON] #52 (off)",
     "  Basım [PRINTBUTTON] #52 (off)"},
    S("  -"),
    S("  Media Viewer [MEDIAVIEWERBUTTON] #5 (off)"),
    S("  -"),
    {"  Εξοδος\tAlt+F4 [FILEEXIT] {Alt+F4}", "  Exit\tAlt+F4 [FILEEXIT] {Alt+F4}",
     "  Çıkış\tAlt+F4 [FILEEXIT] {Alt+F4}"},
};

const Block kReports = {
    {"Ε&κτυπώσεις", "Re&ports", "&Basımlar"},
    S("  Εκτυπώσεις Ασθενών [OPENPRINTASTHEN]"),
    S("  Εκτυπώσεις Ραντεβού [OPENPRINTAJENDA]"),
};

const Block kVarious = {
    {"&Διάφορα", "&Various", "&Farklı"},
    S("  General Settings [OPENGENERALSETTINGS]"),
    {"  Τοπικές Ρυθμίσεις [OPENLOCALSETTINGS]", "  Local Settings [OPENLOCALSETTINGS]",
     "  Yerel Ayarlar [OPENLOCALSETTINGS]"},
    S("  -"),
    {"  Σχετικά με την εφαρμογή [HELPABOUTDIALOG]", "  About the application [HELPABOUTDIALOG]",
     "  Uygulama hakkında [HELPABOUTDIALOG]"},
};

const Block kHelp = {
    {"&Βοήθεια", "&Help", "&Help"},
    {"  Γρήγορη Βοήθεια\tAlt+F1 [QUICKHELP] {Alt+F1} #15",
     "  Quick Help\tAlt+F1 [QUICKHELP] {Alt+F1} #15",
     "  Hızlı Yardım\tAlt+F1 [QUICKHELP] {Alt+F1} #15"},
    {"  Τι Νέο υπάρχει [OPENVERSIONCONTROL]", "  What's New [OPENVERSIONCONTROL]",
     "  Yeni ne var [OPENVERSIONCONTROL]"},
    {"  Online Υποστήριξη", "  Online Support", "  Online Support"},
    S("    Online Support V3.00 [OPENONLINESUPPORT3]"),
    S("    Online Support V2.00 [OPENONLINESUPPORT2]"),
};

const Block kWindows = {
    {"&Παράθυρα", "&Windows", "&Pencereler"},
    {"  Σε Σειρά [WINDOWCASCADE]", "  Cascade Windows [WINDOWCASCADE]", "  Sırada [WINDOWCASCADE]"},
    {"  Σε Παράθεση [WINDOWTILE]", "  Tile Windows [WINDOWTILE]", "  Sıralamada [WINDOWTILE]"},
    {"  Κλείσιμο Παραθύρων [CLOSEALLCHILDREN]", "  Close All Windows [CLOSEALLCHILDREN]",
     "  Pencere kapatması [CLOSEALLCHILDREN]"},
};

// Only the head is common to the Edit menus; expectedMenu adds the body that fits the window.
const Block kEditHead = {{"&Επεξεργασία", "&Edit", "İş&lem"}};
const Block kLastUpdate = {
    {"  Τελευταία Ενημέρωση [SHOWLASTUPDATEINFO] #99",
     "  Last Update Information [SHOWLASTUPDATEINFO] #99",
     "  Last Update Information [SHOWLASTUPDATEINFO] #99"},
    S("  -"),
};
// Ends with its own separator, as kLastUpdate and kRecordEdit do, so the block joined after it
// must not start with one.
const Block kClipboard = {
    {"  Κοπή\tCtrl+X [CUT] {Ctrl+X} #36", "  Cut\tCtrl+X [CUT] {Ctrl+X} #36",
     "  Kesim\tCtrl+X [CUT] {Ctrl+X} #36"},
    {"  Αντιγραφή\tCtrl+C [COPY] {Ctrl+C} #24", "  Copy\tCtrl+C [COPY] {Ctrl+C} #24",
     "  Kopya etme\tCtrl+C [COPY] {Ctrl+C} #24"},
    {"  Επικόλληση\tCtrl+V [PASTE] {Ctrl+V} #51", "  Paste\tCtrl+V [PASTE] {Ctrl+V} #51",
     "  Üstüne yapıştırma\tCtrl+V [PASTE] {Ctrl+V} #51"},
    S("  -"),
};
const Block kSortRefresh = {
    {"  Αλλαγή Ταξινόμησης\tCtrl+T [CHANGEINDEX] {Ctrl+T} #40",
     "  Sort Change\tCtrl+T [CHANGEINDEX] {Ctrl+T} #40",
     "  Tasnif değişmesi\tCtrl+T [CHANGEINDEX] {Ctrl+T} #40"},
    S("  Refresh [SEARCHBUTTON] #53"),
};
// Starts with a separator because it follows kSortRefresh, which ends without one. It ends without
// one too, so expectedMenu puts kSep after it.
const Block kMaxMin = {S("  -"), S("  Max [MAXIMIZEBUTTON] #120"),
                       S("  Min [MINIMIZEBUTTON] #121")};
const Block kSep = {S("  -")};
const Block kRecordEdit = {
    {"  Νέα Εγγραφή\tCtrl+N [NEWBUTTON] {Ctrl+N} #6",
     "  New Record\tCtrl+N [NEWBUTTON] {Ctrl+N} #6",
     "  Yeni Kayıt\tCtrl+N [NEWBUTTON] {Ctrl+N} #6"},
    {"  Μεταβολή Εγγραφής\tCtrl+O [EDITBUTTON] {Ctrl+O} #7",
     "  Edit Record\tCtrl+O [EDITBUTTON] {Ctrl+O} #7",
     "  Kayıt Değişmesi\tCtrl+O [EDITBUTTON] {Ctrl+O} #7"},
    {"  Διαγραφή Εγγραφής [DELETEBUTTON] #8", "  Delete Record [DELETEBUTTON] #8",
     "  Kayıt İptalı [DELETEBUTTON] #8"},
    S("  -"),
};
const Block kMove = {
    {"  Αρχή Αρχείου [GOTOP] #26", "  Top of File [GOTOP] #26", "  Arşiv başı [GOTOP] #26"},
    {"  Προηγούμενη Εγγραφή [SKIPPREVIOUS] #27", "  Previous Record [SKIPPREVIOUS] #27",
     "  Önceki kayıt [SKIPPREVIOUS] #27"},
    {"  Επόμενη Εγγραφή [SKIPNEXT] #28", "  Next Record [SKIPNEXT] #28",
     "  Sonraki kayıt [SKIPNEXT] #28"},
    {"  Τέλος Αρχείου [GOBOTTOM] #29", "  End of File [GOBOTTOM] #29",
     "  Arşiv sonu [GOBOTTOM] #29"},
};

// Toolbars.
const Block kShellButtons = {
    S("Ραντεβού (Alt+R) | Διαχείριση Ραντεβού | OPENAJENDA | under"),
    S("Ασθενείς (Alt+A) | Διαχείριση Ασθενών | OPENASTHEN | under"),
};
// A toolbar line reads caption, tooltip, command and button style, parted by bars. This block must
// stay above kFindButtons and kRecordButtons: objects at namespace level are initialised in the
// order of their definition, and both copy it.
const Block kMoveButtons = {
    {"Αρχή | Αρχή Αρχείου | GOTOP | icon", "Top | Top of File | GOTOP | icon",
     "Top | Top of File | GOTOP | icon"},
    {"Προηγούμενη | Προηγούμενη Εγγραφή | SKIPPREVIOUS | icon",
     "Previous | Previous Record | SKIPPREVIOUS | icon",
     "Previous | Previous Record | SKIPPREVIOUS | icon"},
    {"Επόμενη | Επόμενη Εγγραφή | SKIPNEXT | icon", "Next | Next Record | SKIPNEXT | icon",
     "Next | Next Record | SKIPNEXT | icon"},
    {"Τέλος | Τέλος του Αρχείου | GOBOTTOM | icon", "End | End of File | GOBOTTOM | icon",
     "End | End of File | GOBOTTOM | icon"},
};
const Block kFindButtons =
    Block{
        {"Νέο | Νέα Εγγραφή | NEWBUTTON | icon", "New | New Record | NEWBUTTON | icon",
         "Yeni kayıt | Yeni kayıt | NEWBUTTON | icon"},
        {"Μεταβολή | Μεταβολή Εγγραφής | EDITBUTTON | icon",
         "Edit | Edit Record | EDITBUTTON | icon",
         "Kayıt değişme | Kayıt değişme | EDITBUTTON | icon"},
        {"Διαγραφή | Διαγραφή Εγγραφής | DELETEBUTTON | icon",
         "Delete | Delete Record | DELETEBUTTON | icon",
         "Kayıt iptalı | Kayıt iptalı | DELETEBUTTON | icon"},
        S("-"),
    } +
    kMoveButtons +
    Block{
        S("-"),
        {"Τρόποι Αναζήτησης (Ctrl+T) | Εναλλαγή Τρόπων Αναζήτησης | CHANGEINDEX | beside",
         "Search By (Ctrl+T) | Search By | CHANGEINDEX | beside",
         "Search By (Ctrl+T) | Search By | CHANGEINDEX | beside"},
        S("-"),
        S("Refresh | Refresh | SEARCHBUTTON | beside"),
    };
// Kept apart from kFindButtons because the code table window has the same buttons without these
// two.
const Block kWindowSizeButtons = {
    S("-"),
    S("Max | Maximize Window | MAXIMIZEBUTTON | beside"),
    S("Min | Minimize Window | MINIMIZEBUTTON | beside"),
};
// Media Viewer and Print are expected disabled here, just as their menu entries are in kFiles.
const Block kRecordButtons =
    Block{
        {"Ιστορικό Τελευταίας Ενημέρωσης | Πληροφορίες Τελευταίας Ενημέρωσης | SHOWLASTUPDATEINFO "
         "| icon",
         "Last Update History | Last Update Information | SHOWLASTUPDATEINFO | icon",
         "Last Update Hitory | Last Update Information | SHOWLASTUPDATEINFO | icon"},
        S("-"),
        {"Κοπή | Κοπή και αντιγραφή στο Clipboard | CUT | icon",
         "Cut | Cut and Copy to Clipboard | CUT | icon",
         "Cut | Clipboard'da kesim ve kopya etme | CUT | icon"},
        {"Αντιγραφή | Αντιγραφή στο Clipboard | COPY | icon",
         "Copy | Copy to Clipboard | COPY | icon", "Copy | Clipboard'da kopya etme | COPY | icon"},
        {"Επικόλληση | Επικόλληση από το Clipboard | PASTE | icon",
         "Paste | Paste from Clipboard | PASTE | icon",
         "Paste | Clipboard'dan üstüne yapıştırma | PASTE | icon"},
        S("-"),
    } +
    kMoveButtons +
    Block{
        S("-"),
        S("Media Viewer | Media Viewer | MEDIAVIEWERBUTTON | beside (off)"),
        S("-"),
        {"Εκτύπωση | Εκτύπωση | PRINTBUTTON | beside (off)",
         "Print | Print | PRINTBUTTON | beside (off)",
         "Basım | Basım | PRINTBUTTON | beside (off)"},
    };

// The kind of window under test. It picks the window class, the menu class and the expected menu,
// toolbar and keys.
enum class Owner { Shell, Find, CodeTable, Record };

// The name is borrowed, not owned: its text must live until the tests have run, which allCases
// sees to.
struct LayoutCase {
    const char* name;
    int language;
    Owner owner;
};

// Picks one language of a block. A language that is neither Greek nor English gives the Turkish
// text.
QStringList expand(const Block& block, int language) {
    QStringList out;
    for (const Line& l : block)
        out << QString::fromUtf8(language == LANGUAGE_GREEK     ? l.gr
                                 : language == LANGUAGE_ENGLISH ? l.en
                                                                : l.tr);
    return out;
}

// Joins the menu blocks in the order of the menu bar. The shell has no Edit and no Windows menu. A
// find window gets, inside Edit: clipboard, sort and refresh, Max and Min, record editing, moving;
// a code table drops Max and Min; a record window drops sorting as well and starts with the last
// update entry.
Block expectedMenu(Owner owner) {
    if (owner == Owner::Shell)
        return kFiles + kReports + kVarious + kHelp;
    Block edit = kEditHead;
    if (owner == Owner::Record)
        edit = edit + kLastUpdate + kClipboard + kRecordEdit + kMove;
    else if (owner == Owner::CodeTable)
        edit = edit + kClipboard + kSortRefresh + kSep + kRecordEdit + kMove;
    else
        edit = edit + kClipboard + kSortRefresh + kMaxMin + kSep + kRecordEdit + kMove;
    return kFiles + kReports + edit + kWindows + kVarious + kHelp;
}

Block expectedToolbar(Owner owner) {
    switch (owner) {
    case Owner::Shell:
        return kShellButtons;
    case Owner::Find:
        return kFindButtons + kWindowSizeButtons;
    case Owner::CodeTable:
        return kFindButtons;
    case Owner::Record:
        return kRecordButtons;
    }
    return {};
}

// The keys stand in the order of the menu's accelerator list, not of its entries: Alt+F4 comes
// first although Exit closes the Files menu. The default serves Find and CodeTable alike. Record
// lacks Ctrl+T because its Edit menu has no sort entry.
QString expectedKeys(Owner owner) {
    switch (owner) {
    case Owner::Shell:
        return QStringLiteral("Alt+F4 Alt+R Alt+A Alt+F1");
    case Owner::Record:
        return QStringLiteral("Alt+F4 Alt+R Alt+A Ctrl+X Ctrl+C Ctrl+V Ctrl+N Ctrl+O Alt+F1");
    default:
        return QStringLiteral(
            "Alt+F4 Alt+R Alt+A Ctrl+X Ctrl+C Ctrl+V Ctrl+N Ctrl+O Ctrl+T Alt+F1");
    }
}

class MenuAndToolbarLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(MenuAndToolbarLayout, EntriesAsTheUserSeesThem) {
    const LayoutCase& c = GetParam();
    // Set before the window and the menu are built, so that their captions are made in the
    // language of the case.
    GNLANGUAGE = c.language;

    // Declared before the shell toolbar and so destroyed after it: that toolbar is built on this
    // window and its menu bar.
    std::unique_ptr<QMainWindow> window;
    switch (c.owner) {
    case Owner::Shell:
        window = std::make_unique<CommandWindow>();
        break;
    case Owner::Find:
        window = std::make_unique<VELTOFINDWINDOW>();
        break;
    case Owner::CodeTable:
        window = std::make_unique<VELTOFINDHELPFILES>();
        break;
    case Owner::Record:
        window = std::make_unique<VELTOMAINWINDOW>();
        break;
    }
    VELTOMENU* menu = nullptr;
    VELTOTOOLBARBASE* toolbar = nullptr;
    std::unique_ptr<TOLVARINIKOSHELLTOOLBAR> shellToolbar;
    if (c.owner == Owner::Shell) {
        // The menu is a plain pointer because setParent hands it to the window, which deletes it.
        // The shell menu learns its window only from SETMENUOF, and its toolbar is built
        // separately afterwards.
        menu = new CUSTOMEMPTYSHELLMENU();
        menu->setParent(window.get());
        menu->SETMENUOF(window.get());
        shellToolbar = std::make_unique<TOLVARINIKOSHELLTOOLBAR>(window.get(), window->menuBar());
        toolbar = shellToolbar.get();
    } else {
        // Here the menu brings its own toolbar, so the test asks for it instead of building one.
        menu = new CUSTOMSTANDARDMENU(window.get());
        menu->setParent(window.get());
        menu->SETMENUOF(window.get());
        toolbar = menu->TOOLBAR();
    }

    EXPECT_EQ(dumpMenu(*menu), expand(expectedMenu(c.owner), c.language));
    // Stops the case here, since the next line dereferences the toolbar.
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(dumpToolbar(*toolbar), expand(expectedToolbar(c.owner), c.language));
    // Tells something in the shell case, where the toolbar was built apart from the menu: the menu
    // must have come to know it. In the other cases the pointer came from this same call.
    EXPECT_EQ(menu->TOOLBAR(), toolbar);

    QStringList keys;
    // PortableText spells keys the same on each platform and in each locale, so they can be
    // compared with fixed text.
    for (const AcceleratorKey& k : menu->ACCELERATORKEYS())
        keys << keySequenceOf(k.key, k.shift, k.ctrl, k.alt).toString(QKeySequence::PortableText);
    EXPECT_EQ(keys.join(QLatin1Char(' ')), expectedKeys(c.owner));

    // The menu bar shows the top entries.
    QStringList bar;
    for (const QAction* a : window->menuBar()->actions())
        bar << a->text();
    QStringList tops;
    // Top entries are the lines without indent. For the English shell that leaves &Files,
    // Re&ports, &Various and &Help.
    for (const QString& line : expand(expectedMenu(c.owner), c.language))
        if (!line.startsWith(QLatin1Char(' ')))
            tops << line;
    EXPECT_EQ(bar, tops);

    // Each top entry opens with Alt and its marked letter: no two alike, none
    // taken by the menu's own Alt keys, and in Greek none on the keys of those
    // (Α and Ρ lie on A and R).
    QSet<QString> taken(keys.cbegin(), keys.cend());
    if (c.language == LANGUAGE_GREEK)
        taken << QStringLiteral("Alt+Α") << QStringLiteral("Alt+Ρ");
    for (const QString& top : std::as_const(bar)) {
        // Turns the letter after & into a key: "Re&ports" gives Alt+P. Marking its R instead would
        // give Alt+R, which already opens the appointments. A caption without a mark gives an
        // empty sequence, which the next check catches.
        const QString key = QKeySequence::mnemonic(top).toString(QKeySequence::PortableText);
        EXPECT_FALSE(key.isEmpty()) << top.toStdString();
        EXPECT_FALSE(taken.contains(key)) << key.toStdString();
        // Added only after the check, so that a later top entry with the same letter fails.
        taken << key;
    }
}

// Builds the 12 cases, three languages by four windows, with names such as "ShellGreek" and
// "RecordWindowTurkish".
std::vector<LayoutCase> allCases() {
    std::vector<LayoutCase> cases;
    const std::pair<int, const char*> languages[] = {
        {LANGUAGE_GREEK, "Greek"}, {LANGUAGE_ENGLISH, "English"}, {LANGUAGE_TURKISH, "Turkish"}};
    const std::pair<Owner, const char*> owners[] = {{Owner::Shell, "Shell"},
                                                    {Owner::Find, "FindWindow"},
                                                    {Owner::CodeTable, "CodeTableWindow"},
                                                    {Owner::Record, "RecordWindow"}};
    // Static because the cases keep only pointers into these strings and are used after this
    // function has returned.
    static std::vector<std::string> names;
    // Has to cover all the names. If the vector grew while filling, its strings would move and
    // pointers already taken could dangle. Another language or window needs a higher number.
    names.reserve(12);
    for (const auto& [language, lname] : languages)
        for (const auto& [owner, oname] : owners) {
            names.push_back(std::string(oname) + lname);
            cases.push_back({names.back().c_str(), language, owner});
        }
    return cases;
}

// Uses the case's own name in place of a running index, so a failure shows window and language.
// GoogleTest wants these names unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Table, MenuAndToolbarLayout, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

// A message that sends the user to a menu names it as the menu reads: the
// path it gives leads, entry by entry, to the doctors' table.
TEST(MenuPaths, TheSmsRightMessageLeadsToTheDoctorsTable) {
    // The phrases searched for below are Greek.
    GNLANGUAGE = LANGUAGE_GREEK;
    QString said;
    // Must be in place before the message is raised, because the handler runs while the dialog is
    // up. If the dialog is no message box, the text stays empty and the first assertion below
    // fails.
    testenv::expectModal([&said](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            said = box->text();
        return int(QDialog::Accepted);
    });
    VELTOSHOWMESSAGEUSERCANNOTSENDSMS();
    const QString start = QStringLiteral("Από το μενού ");
    ASSERT_TRUE(said.contains(start)) << said.toStdString();
    // Keeps what follows the opening phrase. The path then runs to the first comma and is split at
    // " > ", so "A > B > C, and so on" gives the steps A, B and C.
    const QString from = said.mid(said.indexOf(start) + start.size());
    const QStringList path = from.left(from.indexOf(QLatin1Char(','))).split(QStringLiteral(" > "));
    // Three steps: top menu, submenu, entry. By kFiles the doctors' table lies under Αρχεία, then
    // Βοηθητικά Αρχεία.
    ASSERT_EQ(path.size(), 3) << said.toStdString();
    // The doctors' table has no button of its own for SMS: none is named.
    EXPECT_FALSE(said.contains(QStringLiteral("κουμπί"))) << said.toStdString();

    CommandWindow window;
    auto* menu = new CUSTOMEMPTYSHELLMENU();
    menu->setParent(&window);
    menu->SETMENUOF(&window);
    QList<QAction*> entries = window.menuBar()->actions();
    QAction* reached = nullptr;
    for (const QString& step : path) {
        // Cleared for each step, or a step that matches nothing would pass with the entry found
        // before it.
        reached = nullptr;
        // The & marks are removed because the message names entries without them. The rest of the
        // caption must match in full.
        for (QAction* entry : std::as_const(entries))
            if (QString(entry->text()).remove(QLatin1Char('&')) == step)
                reached = entry;
        ASSERT_NE(reached, nullptr) << step.toStdString();
        // Goes one level down. The last step has no submenu, so the list stays and the loop ends.
        if (reached->menu())
            entries = reached->menu()->actions();
    }
    // Compares the command, not the caption, so the path must lead to the entry that really opens
    // the table.
    EXPECT_EQ(menu->GETMETHODBYID(VELTOMENU::itemIdOf(reached)), QStringLiteral("OPEN_HF_DOCTOR"));
}

} // namespace
