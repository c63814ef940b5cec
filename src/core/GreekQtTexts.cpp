/*
 * Gives Qt's built-in widgets and dialogs Greek labels through a translator kept in the program
 * itself, so no translation file has to be loaded. A constant list of context, English and Greek
 * texts is turned into a hash on the first lookup that needs it. Once installGreekQtTexts() has
 * registered the translator, Qt asks translate() for each text it wants translated; translate()
 * checks the language globals, builds the same kind of key as the hash and returns the Greek text
 * or a null string. On null, Qt tries its other translators and finally shows the source text.
 * Installation needs an existing application object.
 */
#include "core/GreekQtTexts.h"

#include <QCoreApplication>
#include <QHash>

#include "core/Globals.h"

namespace {

// One row of the list below. The pointers refer to string literals, which live as long as the
// program, so nothing here is owned or freed.
struct Text {
    // Half of the key, because the same English text may need different Greek in different
    // classes: "&Size" is "Μέ&γεθος" under QMdiSubWindow but "&Μέγεθος" under QFontDialog.
    const char* context;
    // Must equal Qt's source text byte for byte, including "&", colons and trailing dots, since
    // the lookup is an exact match. "Copies" and "Copies:" therefore need a row each, and a row
    // whose spelling differs from Qt's is simply never found.
    const char* source;
    // UTF-8 text. The letter after "&" becomes the keyboard shortcut, so rows shown in the same
    // menu or dialog should use different letters: in the window menu "&Μετακίνηση" takes Μ, and
    // "Μέ&γεθος" takes γ.
    const char* greek;
};

// The texts as Qt asks for them: its class (context) and its English text.
constexpr Text kTexts[] = {
    // Standard buttons (message boxes, button boxes, dialogs).
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Αποθήκευση"},
    {"QPlatformTheme", "Save All", "Αποθήκευση όλων"},
    {"QPlatformTheme", "Open", "Άνοιγμα"},
    {"QPlatformTheme", "&Yes", "&Ναι"},
    {"QPlatformTheme", "Yes to &All", "Ναι σε ό&λα"},
    {"QPlatformTheme", "&No", "Ό&χι"},
    {"QPlatformTheme", "N&o to All", "Όχι σε όλ&α"},
    {"QPlatformTheme", "Abort", "Διακοπή"},
    {"QPlatformTheme", "Retry", "Επανάληψη"},
    {"QPlatformTheme", "Ignore", "Παράβλεψη"},
    {"QPlatformTheme", "Close", "Κλείσιμο"},
    {"QPlatformTheme", "Cancel", "Άκυρο"},
    {"QPlatformTheme", "Discard", "Απόρριψη"},
    {"QPlatformTheme", "Help", "Βοήθεια"},
    {"QPlatformTheme", "Apply", "Εφαρμογή"},
    {"QPlatformTheme", "Reset", "Επαναφορά"},
    {"QPlatformTheme", "Restore Defaults", "Επαναφορά προεπιλογών"},
    {"QMessageBox", "Show Details...", "Εμφάνιση λεπτομερειών..."},
    {"QMessageBox", "Hide Details...", "Απόκρυψη λεπτομερειών..."},
    {"QProgressDialog", "Cancel", "Άκυρο"},
    {"QInputDialog", "Enter a value:", "Δώστε μια τιμή:"},
    // The edits' own menus.
    {"QLineEdit", "&Undo", "&Αναίρεση"},
    {"QLineEdit", "&Redo", "Ακύρωση α&ναίρεσης"},
    {"QLineEdit", "Cu&t", "Απο&κοπή"},
    {"QLineEdit", "&Copy", "Αντι&γραφή"},
    {"QLineEdit", "&Paste", "&Επικόλληση"},
    {"QLineEdit", "Delete", "Διαγραφή"},
    {"QLineEdit", "Select All", "Επιλογή όλων"},
    {"QWidgetTextControl", "&Undo", "&Αναίρεση"},
    {"QWidgetTextControl", "&Redo", "Ακύρωση α&ναίρεσης"},
    {"QWidgetTextControl", "Cu&t", "Απο&κοπή"},
    {"QWidgetTextControl", "&Copy", "Αντι&γραφή"},
    {"QWidgetTextControl", "Copy &Link Location", "Αντιγραφή &θέσης συνδέσμου"},
    {"QWidgetTextControl", "&Paste", "&Επικόλληση"},
    {"QWidgetTextControl", "Delete", "Διαγραφή"},
    {"QWidgetTextControl", "Select All", "Επιλογή όλων"},
    {"QAbstractSpinBox", "&Select All", "&Επιλογή όλων"},
    {"QAbstractSpinBox", "&Step up", "&Βήμα επάνω"},
    {"QAbstractSpinBox", "Step &down", "Βήμα &κάτω"},
    {"QScrollBar", "Scroll here", "Κύλιση εδώ"},
    {"QScrollBar", "Left edge", "Αριστερό άκρο"},
    {"QScrollBar", "Top", "Αρχή"},
    {"QScrollBar", "Right edge", "Δεξί άκρο"},
    {"QScrollBar", "Bottom", "Τέλος"},
    {"QScrollBar", "Page left", "Σελίδα αριστερά"},
    {"QScrollBar", "Page up", "Σελίδα επάνω"},
    {"QScrollBar", "Page right", "Σελίδα δεξιά"},
    {"QScrollBar", "Page down", "Σελίδα κάτω"},
    {"QScrollBar", "Scroll left", "Κύλιση αριστερά"},
    {"QScrollBar", "Scroll up", "Κύλιση επάνω"},
    {"QScrollBar", "Scroll right", "Κύλιση δεξιά"},
    {"QScrollBar", "Scroll down", "Κύλιση κάτω"},
    {"QTabBar", "Scroll Left", "Κύλιση αριστερά"},
    {"QTabBar", "Scroll Right", "Κύλιση δεξιά"},
    // The menu and buttons of a window in the work area.
    {"QMdiSubWindow", "&Restore", "&Επαναφορά"},
    {"QMdiSubWindow", "&Move", "&Μετακίνηση"},
    {"QMdiSubWindow", "&Size", "Μέ&γεθος"},
    {"QMdiSubWindow", "Mi&nimize", "Ελα&χιστοποίηση"},
    {"QMdiSubWindow", "Ma&ximize", "Μεγι&στοποίηση"},
    {"QMdiSubWindow", "Stay on &Top", "Πάντα σε &πρώτο πλάνο"},
    {"QMdiSubWindow", "&Close", "&Κλείσιμο"},
    {"QMdiSubWindow", "Minimize", "Ελαχιστοποίηση"},
    {"QMdiSubWindow", "Maximize", "Μεγιστοποίηση"},
    {"QMdiSubWindow", "Restore Down", "Επαναφορά"},
    {"QMdiSubWindow", "Restore", "Επαναφορά"},
    {"QMdiSubWindow", "Close", "Κλείσιμο"},
    {"QMdiSubWindow", "Menu", "Μενού"},
    {"QMdiSubWindow", "Help", "Βοήθεια"},
    {"QMdiSubWindow", "Shade", "Σύμπτυξη"},
    {"QMdiSubWindow", "Unshade", "Ανάπτυξη"},
    // The file dialog.
    {"QFileDialog", "Look in:", "Αναζήτηση σε:"},
    {"QFileDialog", "File &name:", "Ό&νομα αρχείου:"},
    {"QFileDialog", "Files of type:", "Αρχεία τύπου:"},
    {"QFileDialog", "&Save", "Απο&θήκευση"},
    {"QFileDialog", "&Open", "Άν&οιγμα"},
    {"QFileDialog", "&Choose", "Επι&λογή"},
    {"QFileDialog", "Save As", "Αποθήκευση ως"},
    {"QFileDialog", "Open", "Άνοιγμα"},
    {"QFileDialog", "Find Directory", "Επιλογή φακέλου"},
    {"QFileDialog", "Back", "Πίσω"},
    {"QFileDialog", "Go back", "Πίσω"},
    {"QFileDialog", "Forward", "Εμπρός"},
    {"QFileDialog", "Go forward", "Εμπρός"},
    {"QFileDialog", "Parent Directory", "Γονικός φάκελος"},
    {"QFileDialog", "Go to the parent directory", "Μετάβαση στον γονικό φάκελο"},
    {"QFileDialog", "Create New Folder", "Δημιουργία νέου φακέλου"},
    {"QFileDialog", "Create a New Folder", "Δημιουργία νέου φακέλου"},
    {"QFileDialog", "New Folder", "Νέος φάκελος"},
    {"QFileDialog", "&New Folder", "&Νέος φάκελος"},
    {"QFileDialog", "&Rename", "&Μετονομασία"},
    {"QFileDialog", "&Delete", "&Διαγραφή"},
    {"QFileDialog", "Show &hidden files", "Εμφάνιση &κρυφών αρχείων"},
    {"QFileDialog", "List View", "Προβολή λίστας"},
    {"QFileDialog", "Detail View", "Προβολή λεπτομερειών"},
    {"QFileDialog", "Change to list view mode", "Προβολή λίστας"},
    {"QFileDialog", "Change to detail view mode", "Προβολή λεπτομερειών"},
    {"QFileDialog", "List of places and bookmarks", "Θέσεις και σελιδοδείκτες"},
    {"QFileDialog", "Sidebar", "Πλευρική στήλη"},
    {"QFileDialog", "Recent Places", "Πρόσφατες θέσεις"},
    {"QFileDialog", "Directory:", "Φάκελος:"},
    {"QFileDialog", "Directories", "Φάκελοι"},
    {"QFileDialog", "Files", "Αρχεία"},
    {"QFileDialog", "All Files (*)", "Όλα τα αρχεία (*)"},
    {"QFileSystemModel", "Name", "Όνομα"},
    {"QFileSystemModel", "Size", "Μέγεθος"},
    {"QFileSystemModel", "Type", "Τύπος"},
    {"QFileSystemModel", "Date Modified", "Ημερομηνία τροποποίησης"},
    {"QFileSystemModel", "Computer", "Υπολογιστής"},
    {"QAbstractFileIconProvider", "Folder", "Φάκελος"},
    {"QAbstractFileIconProvider", "Drive", "Μονάδα δίσκου"},
    // The printer's dialogs and the preview.
    {"QPrintDialog", "Print", "Εκτύπωση"},
    {"QPrintDialog", "&Print", "&Εκτύπωση"},
    {"QPrintDialog", "&Options >>", "&Επιλογές >>"},
    {"QPrintDialog", "&Options <<", "&Επιλογές <<"},
    {"QPrintDialog", "Print to File (PDF)", "Εκτύπωση σε αρχείο (PDF)"},
    {"QPrintDialog", "Local file", "Τοπικό αρχείο"},
    {"QPrintDialog", "Write PDF file", "Εγγραφή αρχείου PDF"},
    {"QPrintDialog", "All Pages", "Όλες οι σελίδες"},
    {"QPrintDialog", "Odd Pages", "Μονές σελίδες"},
    {"QPrintDialog", "Even Pages", "Ζυγές σελίδες"},
    {"QPrintWidget", "Printer", "Εκτυπωτής"},
    {"QPrintWidget", "&Name:", "Ό&νομα:"},
    {"QPrintWidget", "P&roperties", "Ιδιό&τητες"},
    {"QPrintWidget", "Location:", "Θέση:"},
    {"QPrintWidget", "Preview", "Προεπισκόπηση"},
    {"QPrintWidget", "Type:", "Τύπος:"},
    {"QPrintWidget", "Output &file:", "Αρχείο ε&ξόδου:"},
    {"QPrintSettingsOutput", "Copies", "Αντίγραφα"},
    {"QPrintSettingsOutput", "Copies:", "Αντίγραφα:"},
    {"QPrintSettingsOutput", "Print range", "Εύρος εκτύπωσης"},
    {"QPrintSettingsOutput", "Print all", "Όλες"},
    {"QPrintSettingsOutput", "Pages from", "Σελίδες από"},
    {"QPrintSettingsOutput", "to", "έως"},
    {"QPrintSettingsOutput", "Pages", "Σελίδες"},
    {"QPrintSettingsOutput", "Current Page", "Τρέχουσα σελίδα"},
    {"QPrintSettingsOutput", "Selection", "Επιλογή"},
    {"QPrintSettingsOutput", "Page Set:", "Σελίδες:"},
    {"QPrintSettingsOutput", "Collate", "Συρραφή"},
    {"QPrintSettingsOutput", "Reverse", "Αντίστροφα"},
    {"QPrintSettingsOutput", "Options", "Επιλογές"},
    {"QPrintSettingsOutput", "Output Settings", "Ρυθμίσεις εξόδου"},
    {"QPrintSettingsOutput", "Color Mode", "Χρώμα"},
    {"QPrintSettingsOutput", "Color", "Έγχρωμη"},
    {"QPrintSettingsOutput", "Grayscale", "Αποχρώσεις του γκρι"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Εκτύπωση διπλής όψης"},
    {"QPrintSettingsOutput", "Off", "Όχι"},
    {"QPrintSettingsOutput", "Long side binding", "Βιβλιοδεσία στη μεγάλη πλευρά"},
    {"QPrintSettingsOutput", "Short side binding", "Βιβλιοδεσία στη μικρή πλευρά"},
    {"QPrintPreviewDialog", "Print Preview", "Προεπισκόπηση εκτύπωσης"},
    {"QPrintPreviewDialog", "Print", "Εκτύπωση"},
    {"QPrintPreviewDialog", "Page setup", "Διαμόρφωση σελίδας"},
    {"QPrintPreviewDialog", "Next page", "Επόμενη σελίδα"},
    {"QPrintPreviewDialog", "Previous page", "Προηγούμενη σελίδα"},
    {"QPrintPreviewDialog", "First page", "Πρώτη σελίδα"},
    {"QPrintPreviewDialog", "Last page", "Τελευταία σελίδα"},
    {"QPrintPreviewDialog", "Fit width", "Προσαρμογή στο πλάτος"},
    {"QPrintPreviewDialog", "Fit page", "Προσαρμογή στη σελίδα"},
    {"QPrintPreviewDialog", "Zoom in", "Μεγέθυνση"},
    {"QPrintPreviewDialog", "Zoom out", "Σμίκρυνση"},
    {"QPrintPreviewDialog", "Portrait", "Κατακόρυφα"},
    {"QPrintPreviewDialog", "Landscape", "Οριζόντια"},
    {"QPrintPreviewDialog", "Show single page", "Μία σελίδα"},
    {"QPrintPreviewDialog", "Show facing pages", "Αντικριστές σελίδες"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Όλες οι σελίδες"},
    // The font and colour dialogs of the memo edits.
    {"QFontDialog", "Select Font", "Επιλογή γραμματοσειράς"},
    {"QFontDialog", "&Font", "&Γραμματοσειρά"},
    {"QFontDialog", "Font st&yle", "&Στυλ"},
    {"QFontDialog", "&Size", "&Μέγεθος"},
    {"QFontDialog", "Effects", "Εφέ"},
    {"QFontDialog", "Stri&keout", "Διαγρα&μμένα"},
    {"QFontDialog", "&Underline", "&Υπογράμμιση"},
    {"QFontDialog", "Sample", "Δείγμα"},
    {"QFontDialog", "Wr&iting System", "Σύστημα &γραφής"},
    {"QColorDialog", "Select Color", "Επιλογή χρώματος"},
    {"QColorDialog", "&Basic colors", "&Βασικά χρώματα"},
    {"QColorDialog", "&Custom colors", "&Προσαρμοσμένα χρώματα"},
    {"QColorDialog", "&Add to Custom Colors", "Προσ&θήκη στα προσαρμοσμένα"},
    {"QColorDialog", "&Pick Screen Color", "Επιλογή από την &οθόνη"},
    {"QColorDialog", "Hu&e:", "Από&χρωση:"},
    {"QColorDialog", "&Sat:", "&Κορεσμός:"},
    {"QColorDialog", "&Val:", "&Φωτεινότητα:"},
    {"QColorDialog", "&Red:", "&Κόκκινο:"},
    {"QColorDialog", "&Green:", "&Πράσινο:"},
    {"QColorDialog", "Bl&ue:", "&Μπλε:"},
    {"QColorDialog", "A&lpha channel:", "&Διαφάνεια:"},
};

// Returns the lookup hash by const reference, so a lookup copies no table. Its only caller is
// translate(), after the language check, which means a run in English or Turkish never builds it.
const QHash<QByteArray, QString>& table()
{
    // A function-local static is initialised once, on the first call, and C++ makes other threads
    // that arrive meanwhile wait for it. Being const, the hash does not change afterwards.
    static const QHash<QByteArray, QString> texts = [] {
        // Filled inside the lambda because the static itself is const and cannot be inserted into
        // later.
        QHash<QByteArray, QString> made;
        // Rows go in from top to bottom and insert() replaces an existing key, so if a context and
        // source pair were listed twice the lower row would win. The zero byte between the halves
        // keeps keys unambiguous: a C string cannot contain one, whereas plain joining would make
        // "AB" + "C" equal to "A" + "BC". The key must be built exactly as in translate().
        for (const Text& t : kTexts)
            made.insert(QByteArray(t.context) + '\0' + t.source, QString::fromUtf8(t.greek));
        return made;
    }();
    return texts;
}

} // namespace

// Qt calls this for each text it wants translated. The two unnamed parameters, the disambiguation
// and the plural count, are ignored, so texts that differ only in these get the same Greek.
QString GreekQtTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    // The globals are read at every call, not at installation, so the translator may be installed
    // before the language is known. Greek is given only when GNLANGUAGE is 0 and the English flag
    // is off; with language 0 and the flag set, or with language 2 (Turkish), the null string
    // leaves the text to Qt. Null pointers cannot form a key and end here as well.
    if (GNLANGUAGE != LANGUAGE_GREEK || GLFORCEENGLISH || !context || !sourceText)
        return {};
    // value() gives a default-constructed, thus null, QString for an unknown key, so a text
    // without a row stays in English instead of turning blank. For example, "QFileDialog", a zero
    // byte and "Back" finds "Πίσω".
    return table().value(QByteArray(context) + '\0' + sourceText);
}

// Call this after the QCoreApplication has been created and before the windows whose texts should
// be Greek, because a widget that has already fetched its label keeps it until it asks again.
void installGreekQtTexts()
{
    // Remembers the installation across calls, so repeated calls do not stack a second translator
    // on the application.
    static GreekQtTexts* installed = nullptr;
    if (installed)
        return;
    // The application object is passed as the parent. Without one, instance() is null and the
    // registration below has no effect, yet this pointer is already set, so a later call would
    // return early.
    installed = new GreekQtTexts(QCoreApplication::instance());
    // Qt searches the most recently installed translator first, so these texts take precedence
    // over those of translators installed earlier.
    QCoreApplication::installTranslator(installed);
}
