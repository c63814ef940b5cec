// Opens the windows of the Google calendar synchronisation so a person can
// look at them on a screen: no menu of this edition opens them. They work on
// a practice of the tool's own (ToolPractice.h: a temporary one, or the one
// kept in the folder --practice names), as its first doctor, the practice's
// administrator. Its two doctors may synchronise, each with a Google account
// of the example domain; a few appointments, the timed service's schedule and
// two runs of the log (one completed, one not) are made there the first time.
// The user's own practice is neither read nor written.
//
// The windows open and show their state without a Google account and without
// the network: the practice names no OAuth client, so a run says that the
// administrator must set one. With --fake-google a Google of the tool's own
// answers on 127.0.0.1 while the tool runs (the sign-in and the calendars,
// over TLS with the test certificate of tests/fixtures): Sync, Init and the
// timed runs then work, and its consent page asks who signs in.
//
//   gsync-window [--practice FOLDER] [--fake-google] [options|service|auto|log|older]
//       options   "Google Options" of the first doctor
//       service   the service window of the first doctor ("Google Sync Για Χρήστη ...")
//       auto      "Google Auto Sync": every doctor, with the timed service
//       log       the log of every doctor's runs (Edit shows one run)
//       older     the older window of the doctor logged in
//   The word opens that window at once; the menu "Google" opens each of them.
#include <QApplication>
#include <QDate>
#include <QInputDialog>
#include <QTimer>

#include <functional>
#include <memory>

#include "ToolApplication.h"
#include "ToolArguments.h"
#include "ToolDatabase.h"
#include "ToolFixtures.h"
#include "ToolShell.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "fixtures/FakeGoogleAuth.h"
#include "fixtures/FakeGoogleCalendar.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleSyncClock.h"
#include "gsync/GoogleSyncLog.h"
#include "gsync/GoogleSyncRun.h"
#include "gsync/GoogleSyncUsers.h"
#include "gsync/SingleUserSyncWindow.h"
#include "gsync/SyncLogWindows.h"
#include "gsync/SyncServiceDialog.h"
#include "gsync/SyncServiceWindow.h"
#include "gsync/UserSettingsDialog.h"
#include "sql/SqlLiterals.h"

namespace {

const char* const kAccounts[] = {"doctor.alpha@example.com", "doctor.beta@example.com"};

// The Google settings of the installation; the tool's practice holds them.
const char* const kGoogleSettings[] = {"GoogleClientId", "GoogleClientSecret", "GoogleAuthUrl",
                                       "GoogleTokenUrl", "GoogleUserInfoUrl",  "GoogleCalendarUrl",
                                       "GoogleDriveUrl", "GoogleCaFile"};

// The doctors, patients, appointments, schedule and log runs of the practice, once.
bool makeSamples() {
    if (!ToolDatabase::empty("Doctor"))
        return true;
    bool ok = true;
    for (int doctor = 1; doctor <= 2; ++doctor)
        ok = ok && ToolDatabase::run(
                       QStringLiteral("INSERT INTO Doctor (BaName, S_Level, CanGoogleSync, "
                                      "CanGoogleSyncAllUsers, GoogleSyncAccount, GoogleSyncMode, "
                                      "GoogleSyncAllowDelete) VALUES (?, ?, 1, ?, ?, 1, 1)"),
                       {QStringLiteral("ΙΑΤΡΟΣ-%1").arg(doctor), doctor == 1 ? 9 : 1,
                        doctor == 1 ? 1 : 0, QLatin1String(kAccounts[doctor - 1])});
    for (const auto& [name, phone] :
         {std::pair{"ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ", "2101234567"},
          std::pair{"ΝΙΚΟΛΑΟΥ ΜΑΡΙΑ", "6944123456"}, std::pair{"ΠΕΤΡΟΥ ΕΛΕΝΗ", ""}})
        ok = ok &&
             ToolDatabase::run(QStringLiteral("INSERT INTO Asthen (AOnEpon, ATel1) VALUES (?, ?)"),
                               {QString::fromUtf8(name), QString::fromLatin1(phone)});
    const QDate today = googlesync::now().date();
    const struct {
        int patient;
        int days;
        int doctor;
        const char* notes;
        const char* from;
        const char* to;
    } visits[] = {{1, 1, 1, "Επανεξέταση", "09:30", "10:00"},
                  {2, 1, 1, "Πρώτη επίσκεψη", "11:00", "11:30"},
                  {3, 2, 1, "Αποτελέσματα εξετάσεων", "", ""},
                  {2, 3, 2, "Ετήσιος έλεγχος", "12:00", "12:45"}};
    for (const auto& visit : visits)
        ok = ok &&
             ToolDatabase::run(
                 QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes, ATimeFrom, "
                                "ATimeUpTo) VALUES (?, ?, ?, ?, ?, ?)"),
                 {visit.patient, DATE2SQL(today.addDays(visit.days)), visit.doctor,
                  QString::fromUtf8(visit.notes), QLatin1String(visit.from),
                  QLatin1String(visit.to)});
    ok = ok && ToolDatabase::run(QStringLiteral(
                   "UPDATE GoogleSyncSettings SET GoogleSyncType = 1, "
                   "GoogleSyncTime1 = '09:00', GoogleSyncTime2 = '14:00' WHERE ID = 1"));
    // A completed Sync of the first doctor by hand, a timed run of the second that did not
    // complete.
    const qint64 done =
        googlesynclog::create(today.addDays(-2), QStringLiteral("09:12:04"), 1, SYNC_BY_PERSON,
                              SYNC_MODE_SYNC, SYNC_RUNNING, QString(), true, true);
    const qint64 failed =
        googlesynclog::create(today.addDays(-1), QStringLiteral("14:00:31"), 2, SYNC_BY_TIMER,
                              SYNC_MODE_SYNC, SYNC_RUNNING, QString(), true, true);
    return ok && done > 0 && failed > 0 &&
           googlesynclog::update(done, today.addDays(-2), QStringLiteral("09:12:19"),
                                 SYNC_COMPLETED, QString::fromUtf8(googlesync::kCompletedMessage),
                                 QString()) &&
           googlesynclog::update(failed, today.addDays(-1), QStringLiteral("14:00:33"), SYNC_FAILED,
                                 QString::fromUtf8(googlesync::kNotCompletedMessage), QString());
}

// A Google of the tool's own on 127.0.0.1: the sign-in and a calendar for
// each doctor's account, named in the practice's settings while it runs. Its
// consent page asks who signs in (Cancel refuses the consent).
class ToolGoogle {
public:
    ToolGoogle() : m_browse(m_auth.browser()) {
        // This Google starts empty at each run: the agenda of a kept practice
        // forgets the events and the tokens of an earlier one, so its rows
        // are sent afresh, not taken for events deleted on Google.
        ToolDatabase::run(QStringLiteral("UPDATE Ajenda SET AGoogleId = ''"));
        for (qint64 doctor = 1; doctor <= qint64(std::size(kAccounts)); ++doctor)
            clearGoogleTokens(doctor);
        for (const char* account : kAccounts)
            m_calendar.addCalendar(QLatin1String(account));
        const QString values[] = {m_auth.clientId,
                                  m_auth.clientSecret,
                                  m_auth.authorizationUrl().toString(),
                                  m_auth.tokenUrl().toString(),
                                  m_auth.userInfoUrl().toString(),
                                  m_calendar.calendarApi().toString(),
                                  m_calendar.driveApi().toString(),
                                  FakeTlsServer::certificateFile()};
        for (int i = 0; i < int(std::size(kGoogleSettings)); ++i)
            VELTOSETSTRREGISTRYVALUE(QLatin1String(kGoogleSettings[i]), values[i]);
        setGoogleBrowserLauncher([this](const QUrl& url) {
            QStringList accounts;
            for (const char* account : kAccounts)
                accounts << QLatin1String(account);
            // Each doctor's account in turn is offered first, as a run of every doctor asks them.
            bool chosen = false;
            const QString account =
                QInputDialog::getItem(hGoogleWebBrowserWindow(), QStringLiteral("Google"),
                                      QStringLiteral("Σύνδεση στο Google του εργαλείου ως:"),
                                      accounts, m_signIns++ % int(accounts.size()), false, &chosen);
            m_auth.refuseConsent = !chosen;
            m_auth.signedInEmail = account;
            return m_browse(url);
        });
    }
    ~ToolGoogle() { setGoogleBrowserLauncher({}); }
    ToolGoogle(const ToolGoogle&) = delete;
    ToolGoogle& operator=(const ToolGoogle&) = delete;

    // No Google at all: the settings of a practice that has none set up.
    static void forget() {
        for (const char* setting : kGoogleSettings)
            VELTOSETSTRREGISTRYVALUE(QLatin1String(setting), QString());
    }
    QString address() const { return m_auth.authorizationUrl().authority(); }

private:
    FakeGoogleAuth m_auth;
    FakeGoogleCalendar m_calendar{m_auth};
    std::function<bool(const QUrl&)> m_browse;
    int m_signIns = 0;
};

// The synchronisation's windows by the words that name them, in the menu's order.
const ToolWindowsShell::Windows kWindows{
    {QStringLiteral("options"), QStringLiteral("Google Options (ΙΑΤΡΟΣ-1)")},
    {QStringLiteral("service"), QStringLiteral("Google Sync Για Χρήστη ΙΑΤΡΟΣ-1")},
    {QStringLiteral("auto"), QStringLiteral("Google Auto Sync (όλοι οι χρήστες)")},
    {QStringLiteral("log"), QStringLiteral("Google Sync Log (όλοι οι χρήστες)")},
    {QStringLiteral("older"),
     QStringLiteral("Συγχρονισμός Google Calendar (παλαιότερο παράθυρο)")}};

class GsyncToolShell : public ToolWindowsShell {
public:
    GsyncToolShell(const QString& practice, const QString& google)
        : ToolWindowsShell(QStringLiteral("Tolvarin - Google Sync"), QStringLiteral("&Google"),
                           kWindows) {
        setAbout(
            QStringLiteral("Πρακτική του εργαλείου: %1\n\n"
                           "ΙΑΤΡΟΣ-1 (διαχειριστής, συνδεδεμένος): %2\n"
                           "ΙΑΤΡΟΣ-2: %3\n\n%4")
                .arg(practice, QLatin1String(kAccounts[0]), QLatin1String(kAccounts[1]), google));
    }

    void open(const QString& word) override {
        if (word == QLatin1String("options")) {
            VELTOGOOGLESYNCUSERSETTINGS options(this, 1);
            runModal(options);
        } else if (word == QLatin1String("service")) {
            VELTOGOOGLESYNC_SELECTEDUSER_SHELL_DIALOG(this, 1, false);
        } else if (word == QLatin1String("auto")) {
            openGoogleSyncService(this);
        } else if (word == QLatin1String("log")) {
            DDGOOGLESYNCLOG log(this, {false, 0});
            runModal(log);
        } else if (word == QLatin1String("older")) {
            (new DWGOOGLESYNC(this))->show();
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    SETGREEKFORMAT();
    static const char usage[] =
        "gsync-window [--practice FOLDER] [--fake-google] [options|service|auto|log|older]";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--practice")},
                                  {QStringLiteral("--fake-google")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const QString window = arguments.words.value(0);
    if (arguments.words.size() > 1 ||
        (!window.isEmpty() && !ToolWindowsShell::names(kWindows, window)))
        return toolUsage(usage);

    ToolDatabase database;
    if (!database.open(arguments.value(QStringLiteral("--practice")), "gsync-window") ||
        !makeSamples())
        return 1;
    ToolApplication application;
    GNCURRENTUSERID = 1;
    std::unique_ptr<ToolGoogle> google;
    QString googleText;
    if (arguments.has(QStringLiteral("--fake-google"))) {
        google = std::make_unique<ToolGoogle>();
        googleText =
            QStringLiteral("Google του εργαλείου στο %1: η σελίδα συναίνεσης ρωτά ποιος συνδέεται.")
                .arg(google->address());
    } else {
        ToolGoogle::forget();
        googleText = QStringLiteral(
            "Χωρίς Google: η πρακτική δεν ορίζει OAuth client (--fake-google για δοκιμές).");
    }

    GsyncToolShell shell(database.practice.folder(), googleText);
    shell.resize(900, 420);
    shell.show();
    GOMAINWINDOW = &shell;
    if (!window.isEmpty())
        QTimer::singleShot(0, &shell, [&shell, window] { shell.open(window); });
    return app.exec();
}
