// SMS tests on each data source: the application connection on a database of
// the current schema, a logged-in doctor with the right to send, the
// practice's SMS settings, and a provider that answers from tables (or the
// fake HTTPS provider when a test starts one).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrlQuery>
#include <QTest>
#include <functional>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "patients/PatientsDbFixture.h"
#include "sms/SmsProvider.h"
#include "sms/SmsSendDialog.h"
#include "sms/SmsSettings.h"
#include "sms/SmsStatus.h"

// A provider transport of the test: the addresses asked and the reply of
// each, by path.
class TableTransport : public SmsTransport {
public:
    // Answers are chosen by how the path ends, and a path that matches neither ending gets the DLR
    // status line. A test swaps this function to change what the provider says, without touching
    // the transport itself.
    std::function<QByteArray(const QString& path, const QUrlQuery& query)> reply = [](const QString& path,
                                                                                     const QUrlQuery&) {
        if (path.endsWith(QLatin1String("accept.php")))
            return QByteArray("OK;Message id=501;Sent;Cost=1.50;");
        if (path.endsWith(QLatin1String("credits.php")))
            return QByteArray("CREDITS:250.00;");
        return QByteArray("DLR=2;Last Check=01/01/2026 10:00;");
    };
    QList<QByteArray> asked;

    SmsHttpReply get(const QByteArray& url, const QByteArray&) override
    {
        // Recorded before the reply is built, so a replaced reply function already finds its own
        // request in the list.
        asked << url;
        const QUrl parsed = QUrl::fromEncoded(url);
        return {true, 200, reply(parsed.path(), QUrlQuery(parsed)), false};
    }
    // Searches the whole encoded address, not just its path, so a text that also occurs in the
    // host or query would be counted. An address counts once however often it holds the text.
    int count(const char* path) const
    {
        int n = 0;
        for (const QByteArray& url : asked)
            n += url.contains(path) ? 1 : 0;
        return n;
    }
};

class SmsDbFixture : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        // A skip or fatal failure in the base set-up only returns from that method, so it has to
        // be tested here before going on to use the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        resetSmsMenuSettings();
        transport = std::make_shared<TableTransport>();
        // The fixture keeps its own shared pointer to the transport, so a test can change the
        // reply and read the asked addresses while the SMS code uses the same object.
        setSmsTransport(transport);
        SmsProviderSettings provider;
        provider.apiHost = QStringLiteral("https://sms.example");
        provider.siteName = QStringLiteral("sms.example");
        setSmsProviderSettingsOverride(provider);
        setSmsAccountOverride(SmsAccount{QStringLiteral("practice"), QStringLiteral("pw")});
        // Zero delays keep the tests from waiting.
        smsSendDelays() = {0, 0, 0};
        LOADMSSTATUSARRAY();
        run(QStringLiteral("UPDATE SMSSettings SET SMSOrigin = 'CLINIC'"));
        // Added through the connection the base set-up opened, with the right to send and level 9.
        // A test that needs fewer rights updates this row.
        doctor = addDoctor(QStringLiteral("ΙΑΤΡΟΣ-1"), true, 9);
        GNCURRENTUSERID = int(doctor);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped or failed SetUp, so these resets must not
        // depend on how far SetUp came. They clear state that outlives the fixture and would
        // otherwise leak into the next test.
        GNCURRENTUSERID = 0;
        resetSmsMenuSettings();
        setSmsTransport(nullptr);
        setSmsProviderSettingsOverride(std::nullopt);
        setSmsAccountOverride(std::nullopt);
        smsSendDelays() = SmsSendDelays();
        PatientsDbFixture::TearDown();
    }

    static qint64 addDoctor(const QString& name, bool canSend, int level = 0, const QString& mobile = {})
    {
        run(QStringLiteral("INSERT INTO Doctor (BaName, S_Level, SMSCanSend, Mobile) VALUES (?, ?, ?, ?)"),
            {name, level, canSend ? 1 : 0, mobile});
        // The highest BaId is taken as the key of the row just inserted. This holds while keys
        // grow and nothing else inserts a doctor between the two statements.
        return qint64(scalar(QStringLiteral("SELECT MAX(BaId) FROM Doctor")));
    }
    static qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return qint64(scalar(sql, params));
    }
    // The log rows, as a statement gives them.
    static QList<QVariantList> logRows(const QString& columns)
    {
        // The column list goes into the statement as text, so it must be valid SQL. Rows come in
        // SID order, and a statement that fails gives an empty list rather than an error.
        odbc::Statement st(*appSqlConnection());
        QList<QVariantList> rows;
        if (st.execute(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM SMSLogSQL ORDER BY SID")))
            while (st.next())
                rows << QVariantList(st.row().begin(), st.row().end());
        st.closeCursor();
        appSqlConnection()->commit();
        return rows;
    }

    // Types as a keyboard does, Greek letters included.
    static void typeText(QWidget* edit, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(edit, char(c.unicode()));
                continue;
            }
            // The keyClick above takes a plain char, which cannot hold a Greek letter, so the
            // letter travels as the text of a hand-made event with an unknown key code.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // sendEvent delivers at once, which is why events on the stack are enough.
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }
    static void typeInto(QWidget* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting the old text makes the first typed character replace it. Other kinds of widget
        // keep their content and get the text added.
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->selectAll();
        typeText(edit, text);
    }
    template <class T> static T* child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    static void click(QWidget* window, const char* name)
    {
        auto* button = child<QAbstractButton>(window, name);
        // The assertion leaves only this helper, so the calling test records a failure but runs
        // on.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::shared_ptr<TableTransport> transport;
    qint64 doctor = 0;
};
