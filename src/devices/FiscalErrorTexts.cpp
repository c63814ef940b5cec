// The Greek texts of the fiscal device's error codes and of the class's own
// error codes.
#include "devices/FiscalSigner.h"

#include "core/MessageBox.h"

namespace {

// One device error with its explanation and the advice shown to the user. The pointers refer to
// string literals, which live as long as the program, so rows need no ownership and are turned
// into QString only on lookup.
struct FiscalDeviceErrorRow {
    // Matched by value, not used as an index into the table, so gaps in the numbering do no harm.
    int code;
    const char* description;
    const char* action;
};

// Codes 7 and 8 have no row. Order does not matter to the lookup, but codes must stay unique,
// because with duplicates the later row would win.
const FiscalDeviceErrorRow kFiscalDeviceErrors[] = {
    {0, "Κανένα σφάλμα - επιτυχές", "Καμμία"},
    {1, "Λάθος αριθμός πεδίων", "Ελέγξτε το σύνολο των πεδίων της εντολής"},
    {2, "Το πεδίο είναι μεγάλο", "Το πεδίο είναι μεγάλο.Ελέγξτε και δοκιμάστε πάλι"},
    {3, "Το πεδίο είναι μικρό", "Το πεδίο είναι μικρό.Ελέγξτε και δοκιμάστε πάλι"},
    {4, "Τα οριζόμενα πεδία δεν συμφωνούν", "Κάποιο πεδίο είναι λάθος.Ελέγξτε και δοκιμάστε πάλι"},
    {5, "Ο έλεγχος των ορίων ή του τύπου απέτυχε", "Ελέγξτε τα όρια ή τους τύπους στην εντολή"},
    {6, "Ζητήθηκε λάθος κωδικός", "Διορθώστε τον κωδικό (άγνωστος)"},
    {9, "Λάθος τύπος εκτύπωσης", "Διορθώστε τον συγκεκριμένο τύπο εκτύπωσης"},
    {10, "Δεν εκτελείται με ανοικτή ημερομηνία", "Εκδώστε αναφορά Ζ για να κλείσει η ημέρα"},
    {11, "Ο προγραμματισμός του RTC χρειάζεται jumber", "Ρυθμίστε το 'ρολόι' jumber και ξαναπροσπαθήστε"},
    {12, "Η ημερομηνία και η ώρα του RTC δεν είναι σωστή",
     "Ελέγξτε τα όρια ημερομηνίας/ώρας.Επίσης ελέγξτε αν έχετε δώσει ημερομηνία προγενέστερη από "
     "καταγεγραμμένη οικονομική κίνηση"},
    {13, "Δεν υπάρχουν εγγραφές στην οικονομική περίοδο",
     "Δεν προτείνεται κάποια ενέργεια.Η εργασία δεν μπορεί να εκτελεστεί στην συγκεκριμένη ημερομηνιακή "
     "περίοδο"},
    {14, "Το μηχάνημα εκτελεί άλλη εργασία", "Περιμένετε να τελείωσει η εργασία"},
    {15, "Δεν επιτρέπονται άλλες κύριες εγγραφές",
     "Δεν προτείνεται κάποια ενέργεια.Η οικονομική μνήμη δεν χωράει άλλες εγγραφές"},
    {16, "Δεν μπορεί να εκτελεστεί με ανοικτό block",
     "Η συγκεκριμένη εντολή προυποθέτει ότι δεν θα υπάρχουνάλλα ανοικτά blocks υπογραφών.Κλείστε το block "
     "και δοκιμάστε πάλι"},
    {17, "Το block δεν ανοίγει",
     "Η συγκεκριμένη εντολή χρειάζεται να ανοίξει ένα block  υπογραφής για να συνεχίσει.Ανοίξτε ένα block "
     "και δοκιμάστε πάλι"},
    {18, "Λανθασμένα δεδομένα",
     "Σημαίνει ότι τα δεδομένα που πέρασαν προς υπογραφή έχουν λάθος format.Το format πρέπει να είναι "
     "ζεύγη HEX.Το πεδίο λοιπόν πρέπει να έχει ζυγό αριθμό και τα περιεχόμενα του να είναι μεταξύ των "
     "ορίων '0' - '9'  ή 'A' - 'F' (συμπεριλαμβανομένων) "},
    {19, "Λάθος πεδίο υπογραφής",
     "Η υπογραφή είναι σε λάθος format.Το format πρέπει να είναι 40 χαρακτήρες, 20 ζεύγη HEX"},
    {20, "Οριο κλεισίματος Ζ",
     "Εχουν περάσει 24 ώρες από την τελευταία πράξη κλεισίματος Ζ.Εκδώστε Ζ και δοκιμάστε πάλι"},
    {21, "Δεν βρέθηκε κλείσιμο Ζ",
     "Ο συγκεκριμένος αριθμός κλεισίματος Ζ δεν βρέθηκε.Εισάγετε έναν αριθμό Ζ που να υπάρχει"},
    {22, "Εσφαλμένη καταγραφή κλεισίματος Ζ",
     "Η καταγραφή κλεισίματος Ζ που ζητήσατε είναι εσφαλμένη  και μη αναγνώσιμη.Η μηχανή χρειάζεται "
     "service"},
    {23, "Ο χρήστης χρησιμοποιεί πλοήγηση",
     "Ο χρήστης πραγματοποιεί χειροκίνητο έλεγχο/πλοήγηση της μηχανής.Η χρήση του πρωτοκόλλου είναι υπό "
     "αναστόλη έως ότου ο χρήστης τερματίσει την πλοήγηση μέσω πληκτρολογίου.Περιμένετε, ή ενημερώστε τον "
     "χρήστη"},
    {24, "Το όριο υπογραφών εξαντλήθηκε",
     "Το μέγιστο όριο υπογραφών ανά ημέρα εξαντλήθηκε.Χρειάζεται κλείσιμο Ζ για να ελευθερώσετε την "
     "ημερήσια μνήμη"},
    {25, "Ανιχνεύτηκε τέλος χαρτιού στην ΕΑΦΔΣΣ", "Βάλτε χαρτί και ξαναδοκιμάστε"},
    {26, "Ο εκτυπωτής είναι offline", "Ο εκτυπωτής αποσυνδέθηκε.Χρειάζεται service"},
    {27, "Η φορολογική μηχανή είναι ofline", "Η φορολογική μηχανή αποσυνδέθηκε.Χρειάζεται service"},
    {28, "Ανεπανόρθωτο μηχανικό σφάλμα", "Συνήθως σφάλμα φορολογικού μηχανισμού.Χρειάζεται service"},
    {29, "Η φορολογική μηχανή είναι γεματή", "Χρειάζεται αντικατάσταση.Καλέστε το Service"},
    {30, "Δεν πέρασαν δεδομένα προς υπογραφή", "Χρειάζεται να περάσουν δεδομένα για να κλείσει το block"},
    {31, "Δεν υπάρχει υπογραφή", "Διορθώστε με τον σωστό αριθμό υπογραφής"},
    {32, "Εντοπίστηκε σφάλμα μπαταρίας", "Αν το πρόβλημα επιμείνει, χρειάζεται service"},
    {33, "Διαδικασία ανάκτησης",
     "Η εντολή αυτή δεν είναι εκτελέσιμη κατά την διάρκεια ανάκτησης.Τελειώστε με την ανάκτηση και "
     "δοκιμάστε πάλι"},
    {34, "Ανάκτηση μόνο έπειτα από CMOS reset",
     "Προσπαθείσατε να εκκινήσετε την διαδικασία ανάκτησης χωρίς  να έχει γίνει reset CMOS.Η ανάκτηση δεν "
     "είναι απαραίτητη"},
    {35, "Το ρολόι πραγματικού χρόνου πρέπει να προγραμματιστεί",
     "Εχει ως αποτέλεσμα το RTC να περιέχει μη έγκυρα δεδομένα και χρήζει προγραμματισμού.Χρειάζεται "
     "service"},
    {36, "Προειδοποίηση ημερομηνίας για κλείσιμο Ζ",
     "Το μήνυμα αυτό εμφανίζεται κατά την διαδικασία κλεισίματος Ζ, αν η ημερομηνία απέχει τουλάχιστον 48 "
     "ώρες από την τελευτάια πράξη κλεισίματος Ζ. (δείτε αναφορές ΧΖ)"},
};

// Stands in for any code above 36 that has no row of its own. The lookup picks it by that range
// and never compares its 37, so codes 37, 40 and 99 give the same text.
const FiscalDeviceErrorRow kFiscalCommunicationError = {
    37, "Πρόβλημα επικοινωνίας με το φορολογικό μηχανισμό",
    "Ελέγξτε οτι ο μηχανισμός είναι συνδεδεμένος και ότι είναι ανοικτός. Επίσης ελέγξτε ότι το λογισμικό "
    "επικοινωνίας είναι ενεργοποιημένο"};

// Closing line of messages 12, 13 and 15, which concern set-up data the user is told to settle
// with the supplier.
const QString kFiscalSupplierLine = QStringLiteral("Παρακαλούμε, επικοινωνήστε με την Velto Α.Ε.");

// The quotes set a path or name apart from the sentence, so an empty value still shows as a
// visible pair of quotes.
QString quotedFiscal(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Looks a device code up with three outcomes: 17 gives its row, 40 gives the communication error,
// and 7, 8 or a negative number leaves both texts empty. Callers can therefore recognise an
// unknown code by the empty description.
void fiscalDeviceError(int code, QString& description, QString& action)
{
    // Cleared before the lookup, so a caller that reuses its strings does not keep the texts of an
    // earlier error when the code is unknown.
    description.clear();
    action.clear();
    // The fallback is chosen before the search, so a row added to the table for a code above 36
    // would replace it without any change here.
    const FiscalDeviceErrorRow* row = code > 36 ? &kFiscalCommunicationError : nullptr;
    for (const FiscalDeviceErrorRow& candidate : kFiscalDeviceErrors) {
        if (candidate.code == code)
            row = &candidate;
    }
    if (!row)
        return;
    // The literals are narrow strings holding UTF-8; reading them as Latin-1 would break each
    // Greek letter into two wrong characters.
    description = QString::fromUtf8(row->description);
    action = QString::fromUtf8(row->action);
}

// Gives the class the same lookup as the free function, adding no state or rule of its own;
// GETERRORTEXT uses it for code 11.
void VELTOFISCAL::GETFISCALERROR(int code, QString& description, QString& action)
{
    fiscalDeviceError(code, description, action);
}

// Numbers the class's own errors, a separate series from the device codes: 11 here wraps whatever
// the device reported, while device code 11 concerns its clock. The texts are put together from
// the current members at the time of the call, so paths and CERRORMESSAGE must still hold the
// values of the failed exchange.
QString VELTOFISCAL::GETERRORTEXT(int code)
{
    switch (code) {
    // Raised when the document could not be copied into the output folder, on the first attempt or
    // on a retry.
    case 1:
        return QStringLiteral("Δεν αντιγράφτηκε το προσωρινό αρχείο στο αρχείο ") +
               quotedFiscal(CVELTOSIGNATUREFULLPATHOUTPUT);
    case 2:
        return QStringLiteral("Δεν βρέθηκε το directory του software ελέγχου ") + CR +
               QStringLiteral("της φορολογικής μηχανής ") + quotedFiscal(GFISCAL.deviceName);
    // CHECKSYSTEM can raise this only outside the signer variant, where the file name is fixed in
    // advance and not made for each document.
    case 3:
        return QStringLiteral("Δεν έχει οριστεί το αρχείο επιστροφής υπογραφής");
    case 4:
        return QStringLiteral("To directory ") + CVELTOOUTPUTDIR + QStringLiteral(" δεν δημιουργήθηκε");
    case 5:
        return QStringLiteral("To directory ") + CVELTOINPUTDIR + QStringLiteral(" δεν δημιουργήθηκε");
    case 6:
        return QStringLiteral("Δεν βρέθηκε το αρχείο επιστροφής υπογραφής ") +
               quotedFiscal(CVELTOSIGNATUREFULLPATHINPUT);
    // readReply shows this itself after each period in which the file would not open, then sets
    // its pending code to 0 so the caller adds no second message.
    case 7:
        return QStringLiteral("Δεν άνοιξε το αρχείο επιστροφής υπογραφής ") +
               quotedFiscal(CVELTOSIGNATUREFULLPATHINPUT) + CR +
               QStringLiteral("Η προσπάθεια θα επαλαληφθεί");
    case 8:
        return QStringLiteral("Δεν έκλεισε το αρχείο επιστροφής υπογραφής ") + CR +
               quotedFiscal(CVELTOSIGNATUREFULLPATHINPUT) + CR + QStringLiteral("Η προσπάθεια θα επαλαληφθεί");
    // The reply, once its outer blanks are cut, must have exactly NSIGNATURELENGTH characters;
    // shorter and longer ones both end here.
    case 9:
        return QStringLiteral("Η υπογραφή έχει λάθος μήκος");
    // Raised when no running process carries the application name, even if the installation folder
    // was found.
    case 10:
        return QStringLiteral("Το software ελέγχου ") + quotedFiscal(CSOFTWAREAPPLICATIONNAME) + CR +
               QStringLiteral("της φορολογικής μηχανής ") + quotedFiscal(GFISCAL.deviceName) + CR +
               QStringLiteral("δεν είναι ενεργοποιημένο");
    case 11: {
        // The device code is characters 9 to 11 of the reply; a text that is
        // not a number reads as 0.
        bool ok = false;
        // In "#ERROR: 017" the three characters from index 8 are "017", which read as decimal 17
        // and select the text about a block that is not open.
        int deviceCode = CERRORMESSAGE.mid(8, 3).trimmed().toInt(&ok);
        if (!ok)
            deviceCode = 0;
        QString description;
        QString action;
        // A number without a row leaves both texts empty, so the message then carries only the
        // heading and the number.
        GETFISCALERROR(deviceCode, description, action);
        return QStringLiteral("Πρόβλημα σήμανσης No : ") + QString::number(deviceCode) + CR + description + CR +
               action;
    }
    // Codes 12, 13 and 15 come from one check of the issuer data and device number; 15 covers both
    // missing, so the user gets one message instead of two.
    case 12:
        return QStringLiteral("Λείπουν τα φορολογικά στοιχεία του εκδότη των παραστατικών") + CR +
               kFiscalSupplierLine;
    case 13:
        return QStringLiteral("Λείπει ο αριθμός σειράς της ΕΑΦΔΣΣ") + CR + kFiscalSupplierLine;
    // Shows the reply whole: it contains the word ERROR but does not begin with "#ERROR", so no
    // code can be expected at a fixed place.
    case 14:
        return QStringLiteral("Πρόβλημα σήμανσης : ") + CR + CERRORMESSAGE;
    case 15:
        return QStringLiteral("Λείπουν τα φορολογικά στοιχεία του εκδότη των παραστατικών,") + CR +
               QStringLiteral("καθώς και ο αριθμός σειράς της ΕΑΦΔΣΣ") + CR + kFiscalSupplierLine;
    // Code 0 and unlisted numbers give an empty text; SHOWERRORMESSAGE filters out 0 before
    // asking, but not the others.
    default:
        return {};
    }
}
