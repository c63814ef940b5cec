/*
 * Edits one user's Google synchronisation settings, which live in that user's row of the Doctor
 * table. The constructor builds the controls, loads the row and then applies what the edition
 * allows, so the edition has the last word over a stored choice. OK and Sync both validate and
 * save; Sync goes on to open the service for this user. Clearing the tokens writes at once.
 * m_loadedAccount links loading and saving: a changed account makes the save drop the stored
 * tokens.
 */
#include "gsync/UserSettingsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "gsync/GoogleSyncUsers.h"
#include "gsync/SyncServiceWindow.h"
#include "gui/DialogResource.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

// Only an administrator (level 9) gives the right to synchronise every user.
bool loggedInIsAdministrator() {
    SQLSelect select(QStringLiteral("SELECT S_Level FROM Doctor WHERE BaId = ?"), nullptr,
                     {googlesync::loggedInDoctor()});
    // A query that fails or finds no row gives false, so the box stays disabled. Level 9 and above
    // passes, 8 does not.
    return select.VELTOSQLEXECUTE() && !select.Eof() && select.GETSQLDATA(1, 0).toInt() >= 9;
}

} // namespace

VELTOGOOGLESYNCUSERSETTINGS::VELTOGOOGLESYNCUSERSETTINGS(QWidget* owner, qint64 userId, int userAction)
    : SyncDialogBase(owner), NUSERACTION(userAction), NTHISUSERID(userId) {
    DialogResource::build(this, QStringLiteral("VeltoGoogleSyncUserSettings"));
    using DialogResource::control;
    m_account = control<QLineEdit>(this, QStringLiteral("XGOOGLESYNCACCOUNT"));
    m_allUsers = control<QCheckBox>(this, QStringLiteral("XCANGOOGLESYNCALLUSERS"));
    m_appointmentsOnly = control<QRadioButton>(this, QStringLiteral("RADIO_MODE_RAN_ONLY"));
    m_all = control<QRadioButton>(this, QStringLiteral("RADIO_MODE_ALL"));
    m_atStart = control<QCheckBox>(this, QStringLiteral("XGOOGLESYNCATSTART"));
    m_atExit = control<QCheckBox>(this, QStringLiteral("XGOOGLESYNCATEXIT"));
    m_allowDelete = control<QCheckBox>(this, QStringLiteral("XGOOGLESYNCALLOWDELETE"));
    // The box's text runs on two lines: a label beside the box carries it.
    auto* allowText = new QLabel(m_allowDelete->text(), this);
    allowText->setObjectName(QStringLiteral("TXTALLOWDELETE"));
    allowText->setWordWrap(true);
    allowText->setBuddy(m_allowDelete);
    // The geometry is read before the box shrinks. A box at x 20 with width 200 keeps 18 pixels
    // for itself and puts the label at x 38 with width 182.
    const QRect box = m_allowDelete->geometry();
    allowText->setGeometry(box.x() + 18, box.y(), box.width() - 18, box.height());
    // The text is emptied after the label has copied it, or it would show twice; the accessible
    // name keeps it for screen readers.
    m_allowDelete->setText(QString());
    m_allowDelete->setAccessibleName(allowText->text());
    m_allowDelete->resize(18, box.height());
    // The frames are made first; they must not cover their controls.
    for (const char* frame : {"GB_ACCOUNT", "RB_MODE", "RB_SETTINGS"})
        findChild<QWidget*>(QLatin1String(frame))->lower();

    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLESYNCUSERSETTINGS::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLESYNCUSERSETTINGS::CANCELBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("SYNCBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLESYNCUSERSETTINGS::SYNCBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CLEARTOKENBUTTON")), &QPushButton::clicked, this,
            &VELTOGOOGLESYNCUSERSETTINGS::CLEARTOKENBUTTON);
    auto* help = control<QLabel>(this, QStringLiteral("HYPERHELP"));
    help->setText(QStringLiteral("<a href=\"#\">%1</a>")
                      .arg(greekOrEnglish(QString::fromUtf8("Οδηγίες Χρήσης Sync"), QStringLiteral("Sync Instructions"))));
    connect(help, &QLabel::linkActivated, this, &VELTOGOOGLESYNCUSERSETTINGS::HYPERHELPCLICK);
    setWindowTitle(QStringLiteral("Google Options"));
    VELTOTRANSLATE();
    // Loading comes before CONTROLSETTINGS(), or the stored mode would undo the edition's choice.
    DATALOAD();
    CONTROLSETTINGS();
    // A disabled box still shows the loaded value, and DATASAVE() writes that value back
    // unchanged.
    m_allUsers->setEnabled(loggedInIsAdministrator());
    m_account->setFocus();
}

void VELTOGOOGLESYNCUSERSETTINGS::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Google Options"));
    m_appointmentsOnly->setText(QStringLiteral("Appointments Only"));
    m_all->setText(QStringLiteral("All Activity (Appointments-Phones-Actions)"));
    findChild<QWidget*>(QStringLiteral("RB_SETTINGS"))->setProperty("title", QStringLiteral("Sync Settings"));
    m_atStart->setText(QStringLiteral("Suggest synchronization at program start up"));
    m_atExit->setText(QStringLiteral("Suggest synchronization at program exit"));
    findChild<QLabel*>(QStringLiteral("TXTALLOWDELETE"))
        ->setText(QStringLiteral("Synchronization will allow to DELETE entries at Velto "
                                 "if they are deleted from Google Calendar"));
    m_allUsers->setText(QStringLiteral("Can sync all users"));
}

void VELTOGOOGLESYNCUSERSETTINGS::DATALOAD() {
    SQLSelect row(QStringLiteral("SELECT BaId, GoogleSyncAccount, GoogleSyncMode, GoogleSyncAtStart, GoogleSyncAtExit, "
                                 "GoogleSyncAllowDelete, CanGoogleSyncAllUsers FROM Doctor WHERE BaId = ?"),
                  nullptr, {NTHISUSERID});
    if (!row.VELTOSQLEXECUTE() || row.Eof())
        return;
    // Trimmed as in DATASAVE(), so that stray spaces in the row do not look like a changed
    // account.
    m_loadedAccount = row.GETSQLDATA(QStringLiteral("GoogleSyncAccount"), QString()).toString().trimmed();
    m_account->setText(m_loadedAccount);
    // Action 1 ignores the stored mode and delete permission: a row with mode 1 and
    // GoogleSyncAllowDelete 0 shows appointments only, with deleting allowed. The other fields
    // come from the row in either case.
    const bool isNew = NUSERACTION == 1;
    const qint64 mode = isNew ? 0 : row.GETSQLDATA(QStringLiteral("GoogleSyncMode"), 0).toLongLong();
    const bool allowDelete = isNew || row.GETSQLDATA(QStringLiteral("GoogleSyncAllowDelete"), 0).toInt() == 1;
    if (mode == 0)
        m_appointmentsOnly->setChecked(true);
    else if (mode == 1)
        m_all->setChecked(true);
    m_atStart->setChecked(row.GETSQLDATA(QStringLiteral("GoogleSyncAtStart"), 0).toInt() == 1);
    m_atExit->setChecked(row.GETSQLDATA(QStringLiteral("GoogleSyncAtExit"), 0).toInt() == 1);
    m_allowDelete->setChecked(allowDelete);
    m_allUsers->setChecked(row.GETSQLDATA(QStringLiteral("CanGoogleSyncAllUsers"), 0).toInt() == 1);
}

void VELTOGOOGLESYNCUSERSETTINGS::CONTROLSETTINGS() {
    // Edition 7 synchronises appointments only. This edition's agenda holds
    // nothing but appointments, each synchronised with or without hours: its
    // one kind is "all".
    if (AppSettings.applicationId == 7) {
        // DATASAVE() reads the radio buttons even when one is hidden, so this edition saves mode 0
        // whatever the row held.
        m_appointmentsOnly->setChecked(true);
        m_all->setEnabled(false);
        m_all->hide();
    } else if (AppSettings.applicationId == 14) {
        // The next save writes mode 1 here, also for a new user, whom DATALOAD() had put on 0.
        m_all->setChecked(true);
        m_appointmentsOnly->setEnabled(false);
        m_appointmentsOnly->hide();
    }
}

bool VELTOGOOGLESYNCUSERSETTINGS::SAMEACCOUNTFOUND() {
    // The user's own row is left out, so keeping an account is no conflict. Both sides are
    // compared in capitals: "Demo " typed here is trimmed and raised to "DEMO" and matches a
    // stored "demo".
    SQLSelect count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaId <> ? "
                                   "AND UPPER(COALESCE(GoogleSyncAccount, '')) = ?"),
                    nullptr, {NTHISUSERID, m_account->text().trimmed().toUpper()});
    // A count that fails counts as none.
    return count.VELTOSQLEXECUTE() && !count.Eof() && count.GETSQLDATA(1, 0).toLongLong() > 0;
}

bool VELTOGOOGLESYNCUSERSETTINGS::DATAVALIDATION() {
    // An empty account skips the check. COALESCE turns a missing account into an empty string, so
    // two users without an account would otherwise count as a conflict.
    if (!m_account->text().trimmed().isEmpty() && SAMEACCOUNTFOUND()) {
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QString::fromUtf8("Ο λογαριασμός Google που ορίσατε, χρησιμοποιήται ήδη από άλλον χρήστη"),
                              QStringLiteral("The Google account is already been used by another user")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        m_account->setFocus();
        return false;
    }
    return true;
}

// Returns true when the row was updated and, after a change of account, the tokens were cleared as
// well. The row is written first, so a failed update leaves the old tokens in place.
bool VELTOGOOGLESYNCUSERSETTINGS::DATASAVE() {
    const QString account = m_account->text().trimmed();
    // With neither button checked the mode is saved as 0, appointments only.
    const int mode = m_appointmentsOnly->isChecked() ? 0 : (m_all->isChecked() ? 1 : 0);
    SQLStatement update(QStringLiteral("UPDATE Doctor SET GoogleSyncAccount = ?, GoogleSyncMode = ?, "
                                       "GoogleSyncAtStart = ?, GoogleSyncAtExit = ?, GoogleSyncAllowDelete = ?, "
                                       "CanGoogleSyncAllUsers = ? WHERE BaId = ?"),
                        nullptr,
                        {account, mode, m_atStart->isChecked() ? 1 : 0, m_atExit->isChecked() ? 1 : 0,
                         m_allowDelete->isChecked() ? 1 : 0, m_allUsers->isChecked() ? 1 : 0, NTHISUSERID});
    bool ok = update.VELTOSQLEXECUTE();
    // Tokens belong to the account that was authorized: another account starts afresh.
    if (ok && account.compare(m_loadedAccount, Qt::CaseInsensitive) != 0) {
        // From "Demo" to "demo" nothing is cleared, since case is ignored. m_loadedAccount moves
        // on after a successful clearing and not before, so after a failure the next save tries
        // the clearing again.
        ok = clearGoogleTokens(NTHISUSERID);
        if (ok)
            m_loadedAccount = account;
    }
    // Once true it stays true: a later failed save does not hide that an earlier one, from Sync
    // for example, changed the row.
    if (!LDATASAVED)
        LDATASAVED = ok;
    return ok;
}

bool VELTOGOOGLESYNCUSERSETTINGS::CONFIRMCLEARTOKEN() {
    const QString lines = QStringLiteral("\r\n\r\n");
    return MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή - Επιβεβαίωση"), QStringLiteral("Caution - Confirmation")),
                  greekOrEnglish(QString::fromUtf8("Με τον καθαρισμό των δύο Google Tokens ( Access Token και Refresh "
                                                   "Token ), την επόμενη φορά που θα επιχειρήσετε συγχρονισμό με το Google "
                                                   "Calendar, θα σας ζητηθεί να κάνετε authorization του Google λογαριασμού "
                                                   "σας. Αν το authorization είναι επιτυχές, τα δύο Google Tokens θα "
                                                   "καταχωρηθούν στο Velto και δεν θα σας ξαναζητηθεί να κάνετε "
                                                   "authorization ξανά. ") +
                                     lines + QString::fromUtf8("Θέλετε να καθαρίσετε τα δύο Google Tokens ;"),
                                 QStringLiteral("By clearing the two Google Tokens ( Access Token and Refresh Token ), "
                                                "the next time you will attempt to synchronize with the Google Calendar, "
                                                "you will be asked to authorize your Google account. If the "
                                                "authorization is successful, the two Google Tokens will be stored in "
                                                "Velto and there will be no further request for authorization again. ") +
                                     lines + QStringLiteral("Do you want to clear the two Google Tokens ?")),
                  QStringLiteral("!"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// Takes effect at once, without waiting for OK. m_loadedAccount is left alone because the account
// in the row has not changed.
bool VELTOGOOGLESYNCUSERSETTINGS::DATADATE_CLEARTOKEN() {
    const bool ok = clearGoogleTokens(NTHISUSERID);
    if (!LDATASAVED)
        LDATASAVED = ok;
    return ok;
}

void VELTOGOOGLESYNCUSERSETTINGS::CLEARTOKENBUTTON() {
    if (CONFIRMCLEARTOKEN())
        DATADATE_CLEARTOKEN();
}

void VELTOGOOGLESYNCUSERSETTINGS::OKBUTTON() {
    if (!DATAVALIDATION())
        return;
    // The two flags are separate: LOKPRESSED records the button, LDATASAVED a successful write.
    LOKPRESSED = true;
    DATASAVE();
    accept();
}

// Drops what is still unsaved in the form; settings already written by Sync and tokens already
// cleared stay that way.
void VELTOGOOGLESYNCUSERSETTINGS::CANCELBUTTON() {
    reject();
}

void VELTOGOOGLESYNCUSERSETTINGS::SYNCBUTTON() {
    // The service receives the user id and not the form's values, so these must be in the database
    // before it starts. A failed check or save stops here. The last argument keeps REFRESHBUTTON
    // from being invoked on this dialog.
    if (DATAVALIDATION() && DATASAVE())
        VELTOGOOGLESYNC_SELECTEDUSER_SHELL_DIALOG(this, NTHISUSERID, false);
}

void VELTOGOOGLESYNCUSERSETTINGS::HYPERHELPCLICK() {
    showGoogleSyncBriefing();
}
