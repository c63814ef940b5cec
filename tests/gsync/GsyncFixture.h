// A synchronisation test on each data source: the database at the current
// schema with two doctors who may synchronise and a few patients, the fake
// Google servers on 127.0.0.1 named in this workstation's settings (with the
// test certificate to trust), and the fake consent page as the browser.
#pragma once

#include <QJsonArray>
#include <QTimeZone>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeGoogleAuth.h"
#include "fixtures/FakeGoogleCalendar.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncClock.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncRun.h"
#include "gsync/GoogleSyncState.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"

inline const QString kAlphaAccount = QStringLiteral("doctor.alpha@example.com");
inline const QString kBetaAccount = QStringLiteral("doctor.beta@example.com");

// This workstation's Google settings naming the fake servers, with the test
// certificate to trust.
inline void pointGoogleAtFakes(const FakeGoogleAuth& auth, const FakeGoogleCalendar& calendar) {
    for (const auto& [name, value] :
         {std::pair{"GoogleClientId", auth.clientId}, std::pair{"GoogleClientSecret", auth.clientSecret},
          std::pair{"GoogleAuthUrl", auth.authorizationUrl().toString()},
          std::pair{"GoogleTokenUrl", auth.tokenUrl().toString()},
          std::pair{"GoogleUserInfoUrl", auth.userInfoUrl().toString()},
          std::pair{"GoogleCalendarUrl", calendar.calendarApi().toString()},
          std::pair{"GoogleDriveUrl", calendar.driveApi().toString()},
          std::pair{"GoogleCaFile", FakeTlsServer::certificateFile()}})
        VELTOSETSTRREGISTRYVALUE(QLatin1String(name), value);
}

// A window stand-in that lends the engine its calendar component.
class TestSyncOwner : public GoogleSyncOwner {
public:
    // Made at the first run, with the addresses of the settings then.
    VELTOGOOGLEINTEGRATORCALENDAR* ODCGCALENDAR() override {
        if (!calendar)
            calendar = std::make_unique<VELTOGOOGLEINTEGRATORCALENDAR>(googlesync::endpoints());
        return calendar.get();
    }
    void CONTROLBLINKING(bool on, int) override { blinking = on; }
    std::unique_ptr<VELTOGOOGLEINTEGRATORCALENDAR> calendar;
    bool blinking = false;
};

// One time line for the program and the fake calendar: each reading is a
// second later than the one before, so the program's writes, the end of its
// runs and the changes made on the phone follow each other strictly.
class SteppingClock {
public:
    QDateTime tick() {
        m_now = m_now.addSecs(1);
        return m_now;
    }
    QDateTime now() const { return m_now; }
    // The next reading is a second after `at`.
    void set(const QDateTime& at) { m_now = at.addSecs(-1); }

private:
    QDateTime m_now{QDate(2026, 10, 20), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Athens"))};
};

class GsyncFixture : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        googlesync::setClock([this] { return clock.tick(); });
        calendar.clock = [this] { return clock.tick().toUTC(); };
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        AppSettings.sqlStorage = true;
        AppSettings.applicationId = 14;
        db = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(db->isOpen()) << db->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        GLCONTINUE = true;
        pointGoogleAtFakes(auth, calendar);
        setGoogleBrowserLauncher([this, browse = auth.browser()](const QUrl& url) {
            if (!signIns.isEmpty())
                auth.signedInEmail = signIns.takeFirst();
            return browse(url);
        });
        calendar.addCalendar(kAlphaAccount);
        calendar.addCalendar(kBetaAccount);
        alpha = doctor("ΑΛΦΑ", kAlphaAccount);
        beta = doctor("ΒΗΤΑ", kBetaAccount);
        for (const auto& [code, name, phone] : {std::tuple{1, "ΠΑΠΑΣ ΝΙΚΟΣ", "2101234567"},
                                                std::tuple{2, "ΠΕΤΡΟΥ ΜΑΡΙΑ", ""}})
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon, ATel1) VALUES (?, ?, ?)"),
                {code, QString::fromUtf8(name), QString::fromLatin1(phone)});
        application.doctorId = alpha;
    }
    void TearDown() override {
        setGoogleBrowserLauncher({});
        googlesync::setClock({});
        googlesync::dropSyncConnection();
        googlesync::lastRuns() = {};
        db.reset();
    }

    static void run(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit())
            << sql.toStdString() << st.lastError().message().toStdString();
    }
    static QVariant value(const QString& sql, const QVariantList& params = {}) {
        const QVariant v = odbc::firstValue(*appSqlConnection(), sql, params);
        appSqlConnection()->commit();
        return v;
    }
    qint64 doctor(const char* name, const QString& account, int mode = 1) {
        run(QStringLiteral("INSERT INTO Doctor (BaName, CanGoogleSync, GoogleSyncAccount, GoogleSyncMode) "
                           "VALUES (?, 1, ?, ?)"),
            {QString::fromUtf8(name), account, mode});
        return value(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = ?"), {QString::fromUtf8(name)}).toLongLong();
    }
    qint64 book(qint64 patient, const QDate& day, qint64 doctor, const QString& notes,
                const QString& from = QString(), const QString& to = QString()) {
        run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes, ATimeFrom, ATimeUpTo) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {patient, DATE2SQL(day), doctor, notes, from, to});
        return value(QStringLiteral("SELECT MAX(ID) FROM Ajenda")).toLongLong();
    }

    struct Row {
        qint64 id;
        QDate date;
        QString from;
        QString to;
        QString notes;
        QString googleId;
        qint64 patient;
        qint64 doctor;
        bool operator==(const Row&) const = default;
    };
    // Every row of the agenda, in key order.
    static QList<Row> agenda() {
        odbc::Statement st(*appSqlConnection());
        QList<Row> rows;
        if (st.execute(QStringLiteral("SELECT ID, ADate, ATimeFrom, ATimeUpTo, Notes, AGoogleId, ACode, DoctorID "
                                      "FROM Ajenda ORDER BY ID")))
            while (st.next())
                rows.append({st.getInt64(0), SQL2DATE(st.getString(1)), st.getString(2).trimmed(),
                             st.getString(3).trimmed(), st.getString(4), st.getString(5).trimmed(),
                             st.getInt64(6), st.getInt64(7)});
        st.closeCursor();
        appSqlConnection()->commit();
        return rows;
    }
    static std::optional<Row> agendaRow(qint64 id) {
        for (const Row& row : agenda())
            if (row.id == id)
                return row;
        return std::nullopt;
    }

    // One run of the doctor as the service window makes it.
    googlesync::SyncRunOutcome sync(qint64 doctor, int mode = 1, bool allowDelete = true, bool confirm = false) {
        googlesync::SyncRunRequest request;
        request.mode = mode;
        request.userId = doctor;
        request.account = doctor == alpha ? kAlphaAccount : kBetaAccount;
        request.allowDelete = allowDelete;
        request.confirmDelete = confirm;
        request.oneUser = true;
        return googlesync::runUser(&owner, request);
    }

    SteppingClock clock;
    std::unique_ptr<ScopedAppSqlConnection> db;
    testenv::TestApplication application;
    FakeGoogleAuth auth;
    FakeGoogleCalendar calendar{auth};
    TestSyncOwner owner;
    // Who signs in at each visit of the consent page, in turn (then as before).
    QStringList signIns;
    qint64 alpha = 0;
    qint64 beta = 0;
};
