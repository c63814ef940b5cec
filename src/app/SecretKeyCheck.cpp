/*
 * Decides at start-up whether the program may go on with the workstation's key, asking the user
 * when the key is not usable. checkWorkstationKey reads the key's state and passes a good or
 * never-made key at once. For another state it builds one message from a sentence on the state,
 * the key file's path and the list from lostSecretLines. That list joins the names secretstore
 * keeps with the doctors whose stored tokens carry the recorded key's name. The list is gathered
 * before the question, and only a "Yes" leads on to secretstore::startAfresh, which sets the old
 * key and store aside.
 */
#include "app/SecretKeyCheck.h"

#include <QWidget>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "gsync/GoogleSyncUsers.h"
#include "maintenance/VeltoZip.h"
#include "platform/settings/SecretStore.h"
#include "sms/SmsSettings.h"
#include "sql/SqlSelect.h"
#include "sql/SqlConnection.h"

namespace {

// Both texts are decoded as UTF-8 and greekOrEnglish picks one. Longer messages are joined from
// several calls, so the spaces at the ends of the literals are part of the sentence.
QString keyText(const char* greek, const char* english)
{
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// What a kept secret is and how it is set again; empty for a name the
// program does not know.
QString describeSecret(const QString& name)
{
    if (name == QLatin1String("ArchivePassword"))
        return keyText("ο κωδικός των αρχείων zip των αντιγράφων ασφαλείας. ",
                       "the password of the backup zip archives. ") +
               archivePasswordHint();
    if (name == SMS_PASSWORD_SECRET)
        return keyText("ο κωδικός του λογαριασμού SMS. Ορίστε τον ξανά στο παράθυρο «Παράμετροι SMS».",
                       "the password of the SMS account. Set it again in the \"SMS Settings\" window.");
    if (name == QLatin1String("SmsClientInstallations"))
        return keyText("οι λογαριασμοί του εργαλείου δοκιμής SMS. Προσθέστε τους ξανά στο εργαλείο.",
                       "the accounts of the SMS test tool. Add them again in the tool.");
    // The sentence comes in two halves with the file's path between them; a change to one half
    // must still read correctly around the path in both languages.
    if (name == QLatin1String("UpdateServerPassword"))
        return keyText("ο κωδικός του λογαριασμού αναβαθμίσεων. Γράψτε τον ξανά στο αρχείο ",
                       "the password of the update account. Write it again into the file ") +
               updateServerPasswordFile() +
               keyText(" (μόνο για τον κάτοχό του), που διαβάζεται στην επόμενη αναβάθμιση.",
                       " (its owner's alone), which the next update reads.");
    // Matched by a part of the name, unlike the exact names above: whatever stands before or after
    // ".FTPPass" gets this same text.
    if (name.contains(QLatin1String(".FTPPass")))
        return keyText("ο κωδικός FTP του ιατρείου. Ορίστε τον ξανά στις «Ρυθμίσεις FTP».",
                       "the FTP password of the practice. Set it again in the \"FTP Settings\".");
    // A name that no branch matched comes back as it is, so the list still shows the user a line
    // for it.
    return name;
}

// The doctors whose calendar sign-in this workstation sealed under the lost key.
QStringList lostCalendarSignIns(const QString& keyName)
{
    QStringList doctors;
    // Without a recorded key name the mark below would be a lone ":", which says nothing about the
    // key; without calendar support the Doctor table is not read at all.
    if (keyName.isEmpty() || !VELTOGOOGLESYNC_SUPPORTED())
        return doctors;
    SQLSelect select(QStringLiteral("SELECT BaName, GoogleSyncRefreshToken FROM Doctor ORDER BY ") +
                     appNameOrderBy(QStringLiteral("BaName")));
    // A query that fails gives the same empty list as no doctors, so the key's message still
    // appears, only without the sign-ins.
    if (!select.VELTOSQLEXECUTE())
        return doctors;
    // The colon closes the name: with key "K1" the mark is "K1:", which does not match an entry of
    // key "K12".
    const QString mark = keyName + QLatin1Char(':');
    for (; !select.Eof(); select.Skip()) {
        const QString tokens = select.GETSQLDATA(2, QString()).toString();
        // A doctor's field holds several entries parted by semicolons. With the mark "K2:", the
        // value "K1:a;K2:b;" splits into "K1:a" and "K2:b", the empty end is dropped, and the
        // second entry matches.
        for (const QString& entry : tokens.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (entry.startsWith(mark)) {
                doctors << select.GETSQLDATA(1, QString()).toString().trimmed();
                // One match is enough, so a doctor with more entries under the key is still listed
                // once.
                break;
            }
    }
    return doctors;
}

} // namespace

QStringList lostSecretLines()
{
    QStringList lines;
    for (const QString& name : secretstore::keptNames())
        lines << QStringLiteral("- ") + describeSecret(name);
    // Asks for the recorded key's name, since the key file itself may be missing or be a different
    // key by now.
    for (const QString& doctor : lostCalendarSignIns(secretstore::recordedKeyName()))
        lines << QStringLiteral("- ") +
                     keyText("η σύνδεση με το Google Calendar του ιατρού ", "the Google Calendar sign-in of doctor ") +
                     doctor +
                     keyText(". Ο ιατρός συνδέεται ξανά από τις «Google Options» του.",
                             ". The doctor signs in again from their \"Google Options\".");
    return lines;
}

bool checkWorkstationKey(QWidget* owner)
{
    Q_UNUSED(owner);
    const secretstore::KeyState state = secretstore::keyState();
    // None means there is no key to have lost, so it passes like Ready and the user sees no
    // message.
    if (state == secretstore::KeyState::Ready || state == secretstore::KeyState::None)
        return true;
    const QString title = keyText("Προσοχή", "Caution");
    QString text;
    switch (state) {
    case secretstore::KeyState::Missing:
        text = keyText("Το κλειδί των κωδικών αυτού του σταθμού εργασίας λείπει:",
                       "The key of this workstation's passwords is missing:");
        break;
    case secretstore::KeyState::Foreign:
        text = keyText("Το κλειδί των κωδικών αυτού του σταθμού εργασίας έχει καταστραφεί: δεν είναι το κλειδί "
                       "με το οποίο φυλάχτηκαν οι κωδικοί (ίσως αντίγραφο από άλλον σταθμό εργασίας):",
                       "The key of this workstation's passwords is damaged: it is not the key the passwords were "
                       "kept under (perhaps a copy from another workstation):");
        break;
    // Ready and None have already returned, so this takes the remaining states, and one added
    // later would get this text too.
    default:
        text = keyText("Το κλειδί των κωδικών αυτού του σταθμού εργασίας έχει καταστραφεί ή δεν διαβάζεται:",
                       "The key of this workstation's passwords is damaged or cannot be read:");
        break;
    }
    text += CR + secretstore::keyFile() + CR + CR +
            keyText("Χωρίς αυτό δεν διαβάζονται πια:", "Without it these can no longer be read:") + CR;
    // The list can be empty although the key is bad; a general line then stands after the colon,
    // so the message never ends on an empty list.
    const QStringList lines = lostSecretLines();
    text += lines.isEmpty() ? keyText("- κωδικοί που είχαν φυλαχτεί σε αυτό τον σταθμό.",
                                      "- passwords kept on this workstation.")
                            : lines.join(CR);
    text += CR + CR +
            keyText("Αν έχετε αντίγραφο του αρχείου του κλειδιού, απαντήστε «Όχι», κλείστε το πρόγραμμα και "
                    "βάλτε το αντίγραφο στη θέση του.",
                    "If you have a copy of the key file, answer \"No\", close the program and put the copy in "
                    "its place.") +
            CR +
            keyText("Με «Ναι» το παλιό κλειδί και οι φυλαγμένοι κωδικοί φυλάσσονται ο ένας δίπλα στον άλλο, "
                    "δημιουργείται νέο κλειδί και ορίζετε ξανά τους παραπάνω κωδικούς όπως λέει ο κατάλογος.",
                    "With \"Yes\" the old key and the kept passwords are kept aside, side by side, a new key is "
                    "made and you set the passwords above again as the list says.") +
            CR + CR + keyText("Να δημιουργηθεί νέο κλειδί;", "Make a new key?");
    // An answer other than "Yes" returns here, before startAfresh has touched the key or the
    // store.
    if (!MSGBOX(title, text, QStringLiteral("*"), QStringLiteral("YN"), 2, true).toBool())
        return false;
    QString keptAs, storeKeptAs;
    // A failure returns false just as "No" does: the caller cannot tell the two apart and must
    // treat the key as still unusable.
    if (!secretstore::startAfresh(&keptAs, &storeKeptAs)) {
        MSGBOX(title,
               keyText("Το νέο κλειδί δεν δημιουργήθηκε: το παλιό κλειδί ή οι κωδικοί δεν φυλάχτηκαν στην άκρη.",
                       "No new key was made: the old key or the passwords could not be kept aside."),
               QStringLiteral("*"));
        return false;
    }
    QString kept;
    // Each name is shown only when startAfresh filled it in, so a missing key file, for example,
    // leaves no sentence without a file name.
    if (!keptAs.isEmpty())
        kept += CR + keyText("Το παλιό κλειδί φυλάχτηκε ως ", "The old key was kept as ") + keptAs;
    if (!storeKeptAs.isEmpty())
        kept += CR + keyText("Οι παλιοί κωδικοί φυλάχτηκαν ως ", "The old passwords were kept as ") + storeKeptAs;
    MSGBOX(keyText("Πληροφορία", "Information"),
           keyText("Οι κωδικοί θα φυλάγονται με νέο κλειδί από τον επόμενο που θα ορίσετε.",
                   "Passwords will be kept under a new key from the next one you set.") +
               kept,
           QStringLiteral("i"));
    return true;
}
