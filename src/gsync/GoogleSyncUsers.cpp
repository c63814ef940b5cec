/*
 * Answers for one doctor whether Google synchronisation may start, with which account and with
 * which tokens, and says in a message why it may not. VELTOGOOGLESYNC_ALLOWED is the gate: it
 * reads the rights and the account from the Doctor table and stops at the first refusal. Tokens
 * follow two paths: access tokens sit in one in-memory table shared by the token functions, while
 * refresh tokens go through sealRefreshToken and openRefreshToken to one text column. An update of
 * that column therefore reads it, changes this workstation's entry and writes the whole text back.
 */
#include "gsync/GoogleSyncUsers.h"

#include <QHash>

#include "core/ApplicationControl.h"
#include "core/AppSettings.h"
#include "core/EditionFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "menus/dialogs/DlgVersionNews.h"
#include "platform/settings/SecretStore.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

// Access tokens of this run of the program, by doctor: never written anywhere.
QHash<qint64, QString>& accessTokens() {
    // Built on the first call and kept until the program ends. The reference handed out is what
    // lets the update and clear functions below change the same table that the read sees.
    static QHash<qint64, QString> tokens;
    return tokens;
}

// The Greek words are in the genitive because the account message puts them after "του"; a
// nominative here would break that sentence. The English ones stand bare, since the message adds
// its own "'s".
QString doctorWord() {
    return AppSettings.applicationId == 7 ? greekOrEnglish(QString::fromUtf8("ιατρού"), QStringLiteral("doctor"))
                                          : greekOrEnglish(QString::fromUtf8("χρήστη"), QStringLiteral("user"));
}

// Sealing and opening must pass the same text, so a change of this wording would leave the entries
// already stored unopenable. Doctor 12 gives "GoogleSyncRefreshToken/12".
QString tokenContext(qint64 userId) {
    return QStringLiteral("GoogleSyncRefreshToken/%1").arg(userId);
}

// Returns the column as stored, still sealed and with the entries of other workstations. A failed
// query, a missing row and an empty column all come back as an empty string.
QString storedTokens(qint64 userId) {
    SQLSelect select(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), nullptr,
                     {userId});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    return select.GETSQLDATA(QStringLiteral("GoogleSyncRefreshToken"), QString()).toString();
}

// Overwrites the whole column, so the caller must pass the full list of entries and not just its
// own.
bool storeTokens(qint64 userId, const QString& column) {
    SQLStatement update(QStringLiteral("UPDATE Doctor SET GoogleSyncRefreshToken = ? WHERE BaId = ?"), nullptr,
                        {column, userId});
    return update.VELTOSQLEXECUTE();
}

} // namespace

namespace googlesync {

// Also 0 when there is no application object yet, so callers need no check of their own.
qint64 loggedInDoctor() {
    ApplicationControl* app = applicationControl();
    return app ? app->currentDoctorId() : 0;
}

// Rebuilds the list without this workstation's entry, then appends the new one at the end. With
// key name B, the column "B:y;A:x" and a new token sealed as z, the result is "A:x;B:z"; with an
// empty token it is "A:x".
QString sealRefreshToken(const QString& column, qint64 userId, const QString& token) {
    QStringList entries;
    QString name = secretstore::keyName();
    QString sealed;
    if (!token.isEmpty()) {
        // Base64 contains neither ';' nor ':', so the sealed bytes can't be mistaken for the
        // column's separators.
        sealed = QString::fromLatin1(secretstore::seal(tokenContext(userId), token.toUtf8()).toBase64());
        name = secretstore::keyName(); // made by the first seal
        // Returning here, before the old entry is dropped, means a failed seal costs nothing
        // already stored. VELTOGOOGLESYNC_UPDATEUSERTOKENS notices it by opening the result again.
        if (sealed.isEmpty())
            return column; // could not seal: keep what was there
    }
    // The colon belongs to the comparison: without it the key name PC1 would also match an entry
    // of PC10.
    for (const QString& entry : column.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.isEmpty() && !entry.startsWith(name + QLatin1Char(':')))
            entries << entry;
    if (!sealed.isEmpty())
        entries << name + QLatin1Char(':') + sealed;
    return entries.join(QLatin1Char(';'));
}

// Finds the entry under this workstation's key name and opens it with the same doctor's context it
// was sealed with. Entries of other workstations are passed over, so a doctor connected only
// elsewhere gives an empty token here.
QString openRefreshToken(const QString& column, qint64 userId) {
    const QString name = secretstore::keyName();
    if (name.isEmpty())
        return {};
    // The first match decides. For the name PC1 and the entry "PC1:QUJD", skipping size + 1 = 4
    // characters leaves "QUJD" for the Base64 decoding.
    for (const QString& entry : column.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (entry.startsWith(name + QLatin1Char(':')))
            return QString::fromUtf8(secretstore::open(
                tokenContext(userId), QByteArray::fromBase64(entry.mid(name.size() + 1).toLatin1())));
    return {};
}

} // namespace googlesync

bool VELTOGOOGLESYNC_SUPPORTED() {
    // This edition's Doctor and Ajenda carry the synchronisation's columns
    // (schema level 10), as those of editions 2, 3 and 7 do.
    const int id = AppSettings.applicationId;
    return AppSettings.sqlStorage && (id == 2 || id == 3 || id == 7 || id == 14);
}

// Narrower than VELTOGOOGLESYNC_SUPPORTED, which also accepts edition 14; the one test can't stand
// in for the other.
bool googlesync::driveBackupSupported() {
    const int id = AppSettings.applicationId;
    return AppSettings.sqlStorage &&
           (id == edition::kPractice2 || id == edition::kParams3 || id == edition::kGeneral7);
}

QString VELTOGOOGLESYNC_GETUSERSTABLENAME() {
    return QStringLiteral("Doctor");
}

// The results are reset before the query, so a failure leaves nothing of the caller's earlier
// values. VELTOGOOGLESYNC_ALLOWED depends on this: it ignores the return value and looks only at
// maySync.
bool VELTOGOOGLESYNC_GETUSERSETTINGS(qint64 userId, bool& maySync, QString& account, QString& password,
                                     qint64& mode) {
    maySync = false;
    account.clear();
    password.clear();
    mode = 0;
    SQLSelect select(
        QStringLiteral("SELECT CanGoogleSync, GoogleSyncAccount, GoogleSyncMode FROM Doctor WHERE BaId = ?"),
        nullptr, {userId});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return false;
    // Only the value 1 grants the right; another number, or text that is no number, refuses it.
    maySync = select.GETSQLDATA(QStringLiteral("CanGoogleSync"), 0).toInt() == 1;
    // Trimmed so that an account of blanks counts as empty in the rights check.
    account = select.GETSQLDATA(QStringLiteral("GoogleSyncAccount"), QString()).toString().trimmed();
    mode = select.GETSQLDATA(QStringLiteral("GoogleSyncMode"), 0).toLongLong();
    return true;
}

// Gives an account only when exactly one row matches; two rows with the same BaId give an empty
// string rather than an arbitrary choice. The text is not trimmed here, so the caller does that.
QString VELTOGOOGLESYNC_GETUSERACCOUNT(qint64 userId) {
    SQLSelect select(QStringLiteral("SELECT GoogleSyncAccount FROM Doctor WHERE BaId = ?"), nullptr, {userId});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    // Must be read before Skip, which moves off this row to look for a second one.
    const QString account = select.GETSQLDATA(1, QString()).toString();
    select.Skip();
    return select.Eof() ? account : QString();
}

// Returns true even when there is no token, so the caller has to test the two strings themselves.
bool VELTOGOOGLESYNC_GETUSERTOKENS(qint64 userId, QString& accessToken, QString& refreshToken) {
    accessToken = accessTokens().value(userId);
    refreshToken = googlesync::openRefreshToken(storedTokens(userId), userId);
    return true;
}

// The access token is taken over first and stays in memory even if the refresh token then can't be
// stored; false speaks of the refresh token alone.
bool VELTOGOOGLESYNC_UPDATEUSERTOKENS(qint64 userId, const QString& accessToken, const QString& refreshToken) {
    // An empty token removes the doctor's entry, so an older one isn't handed out again.
    if (accessToken.isEmpty())
        accessTokens().remove(userId);
    else
        accessTokens().insert(userId, accessToken);
    // The old column is needed as the base because it also carries the entries of other
    // workstations.
    const QString before = storedTokens(userId);
    const QString after = googlesync::sealRefreshToken(before, userId, refreshToken);
    // Opens the freshly sealed entry before anything is written: a token that doesn't come back
    // identical never reaches the database.
    if (!refreshToken.isEmpty() && googlesync::openRefreshToken(after, userId) != refreshToken)
        return false; // the workstation's key could not be made or read
    // An unchanged column counts as success without a write, as when an empty token arrives and
    // the column is already empty.
    return after == before || storeTokens(userId, after);
}

// Empties the column for all workstations, unlike an update with an empty refresh token, which is
// aimed at this workstation's entry. The memory is cleared first and stays cleared if the write
// fails.
bool clearGoogleTokens(qint64 userId) {
    accessTokens().remove(userId);
    return storeTokens(userId, QString());
}

// Stops at the first failed check and shows only that one's message. Callers therefore get at most
// one box and need not explain a false themselves.
bool VELTOGOOGLESYNC_ALLOWED(qint64 userId) {
    // The right to synchronise everyone belongs to the doctor logged in, so that row is asked. No
    // account is checked on this path.
    if (userId == -1) {
        SQLSelect select(QStringLiteral("SELECT CanGoogleSyncAllUsers FROM Doctor WHERE BaId = ?"), nullptr,
                         {googlesync::loggedInDoctor()});
        // The order of the tests matters: the value is read only once the query has run and a row
        // is there.
        const bool mayAll = select.VELTOSQLEXECUTE() && !select.Eof() &&
                            select.GETSQLDATA(1, 0).toInt() == 1;
        if (!mayAll)
            VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNCALLUSERS();
        return mayAll;
    }
    // Edition 7 needs a doctor chosen in the agenda, so 0 is refused here; in the other editions 0
    // goes on and becomes the doctor logged in.
    if (userId == 0 && AppSettings.applicationId == 7) {
        VELTOSHOWMESSAGEGOOGLESYNCNOSELECTEDDOCTOR();
        return false;
    }
    bool maySync = false;
    QString account;
    QString password;
    qint64 mode = 0;
    VELTOGOOGLESYNC_GETUSERSETTINGS(userId == 0 ? googlesync::loggedInDoctor() : userId, maySync, account,
                                    password, mode);
    // Tested before the account, so a row that couldn't be read is reported as a missing right,
    // not as a missing account.
    if (!maySync) {
        VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNC();
        return false;
    }
    if (account.isEmpty()) {
        VELTOSHOWMESSAGENOGOOGLESYNCACCOUNT();
        return false;
    }
    return true;
}

void VELTOSHOWMESSAGEGOOGLESYNCNOSELECTEDDOCTOR() {
    MSGBOX(QString::fromUtf8("Προσοχή"),
           QString::fromUtf8("Για να γίνει συγχρονισμός με το Google Calendar, "
                             "πρέπει να επιλεχθεί συγκεκριμένος Ιατρός στην Ατζέντα, "
                             "για τα ραντεβού του οποίου θα γίνει ο συγχρονισμός αυτός."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNCALLUSERS() {
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QString::fromUtf8("Δεν έχετε δικαίωμα να συγχρονίσετε όλους τους χρήστες. "
                                            "Ο administrator πρέπει να σας δώσει το σχετικό δικαίωμα "
                                            "απο την επιλογή \"ΑΡΧΕΙΑ > ΒΟΗΘΗΤΙΚΑ ΑΡΧΕΙΑ > ΧΡΗΣΤΕΣ > GOOGLE OPTIONS\". "),
                          QStringLiteral("You have not the right to synchronize all users. "
                                         "The administrator must give you the right "
                                         "from the option \"FILES > HELP FILES > USERS > GOOGLE OPTIONS\". ")),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// The sentence is joined from pieces because doctorWord appears in it twice and depends on the
// edition.
void VELTOSHOWMESSAGENOGOOGLESYNCACCOUNT() {
    const QString w = doctorWord();
    MSGBOX(greekOrEnglish(QString::fromUtf8("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(QString::fromUtf8("Οι λειτουργίες που σχετίζονται με την Google απαιτούν τον σωστό ορισμό "
                                            "του λογαριασμού Google του ") +
                              w + QStringLiteral(". ") +
                              QString::fromUtf8("Ενημερώστε τα στοιχεία λογαριασμού Google του ") + w +
                              QString::fromUtf8(" και ξαναπροσπαθήστε."),
                          QStringLiteral("The Google related operations require to set correctly "
                                         "the Google account of the ") +
                              w + QStringLiteral(". ") + QStringLiteral("Update the ") + w +
                              QStringLiteral("'s Google account information and try again.")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

// The answer only decides whether the instructions open; the rights check refuses either way.
void VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNC() {
    const QString crlf = QStringLiteral("\r\n");
    const bool yes =
        MSGBOX(greekOrEnglish(QString::fromUtf8("Δεν σας έχουν ενεργοποιήσει το δικαίωμα συγχρονισμού με το Google Calendar"),
                              QStringLiteral("Your right to syncronize with Google Calendar is inactive")),
               greekOrEnglish(
                   QString::fromUtf8("Ο διαχειριστής δεν έχει ενεργοποιήσει το δικαίωμά σας να συγχρονίζετε "
                                     "την Ατζέντα σας με το Google Calendar από το λογισμικό. "
                                     "Από το μενού ΒΟΗΘΗΤΙΚΑ ΑΡΧΕΙΑ>ΧΡΗΣΤΕΣ ΠΡΟΓΡΑΜΜΑΤΟΣ, ο διαχειριστής σας "
                                     "πρέπει να τσεκάρει την επιλογή \"Μπορεί να συγχρονίσει με Google\" ώστε να έχετε δικαίωμα "
                                     "συγχρονισμού.") +
                       crlf + crlf +
                       QString::fromUtf8("Θέλετε να δείτε το αναλυτικό ενημερωτικό έγγραφο για το Google Calendar Sync ;"),
                   QStringLiteral("The administrator has not avtivate your right to synchronize "
                                  "your Agenda with the Google Calendar using the software. "
                                  "From the menu HELP FILES>PROGRAM USERS, your administrator "
                                  "must check the option \"Can Sync With Google\" to give you the right "
                                  "to syncronize.") +
                       crlf + crlf +
                       QStringLiteral("Do you wish to see the detailed briefing paper for the Google Calendar Sync ?")),
               QStringLiteral("!"), QStringLiteral("YN"), 2, true)
            .toBool();
    if (yes)
        showGoogleSyncBriefing();
}

void showGoogleSyncBriefing() {
    const QString document = QStringLiteral("Google_Sync.Rtf");
    // A program without this document shows nothing instead of opening an empty viewer.
    if (DLGVERSIONNEWS::documentResource(document).isEmpty())
        return;
    DLGVERSIONNEWS dialog(messageBoxOwner(), document, false);
    runModal(dialog);
}
