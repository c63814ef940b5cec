// The administrator a test plays at the gate of the database tools: on SQLite
// a doctor of the administrator level, logged in, who types his code; on
// PostgreSQL the role of the data source, which must give its password (the
// password role's own on "TOLVARIN_PW", the run's test password for any
// other role).
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sqlext.h>

#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/CodeHash.h"
#include "maintenance/AdministratorGate.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"

namespace testenv {

struct Administrator {
    QString user;
    QString password;
};

// On SQLite adds the doctor (level, code) and logs him in on `app`; on a
// server gives the data source's role and password.
inline Administrator makeAdministrator(testenv::TestApplication& app, int level = admingate::kAdministratorLevel,
                                       const QString& code = QStringLiteral("admin-1234"))
{
    odbc::Connection& db = *appSqlConnection();
    if (SqlDialect::forConnection(db).checksLogins()) {
        const QString role = db.infoText(SQL_USER_NAME).trimmed();
        return {role, role == QLatin1String("tolvarin_pw") ? passwordRolePassword() : testRolePassword()};
    }
    odbc::Statement insert(db);
    EXPECT_TRUE(insert.execute(QStringLiteral("INSERT INTO Doctor (BaName, S_SCode, S_Level) VALUES (?, ?, ?)"),
                               {QStringLiteral("ΔΙΑΧΕΙΡΙΣΤΗΣ"), codehash::hash(code, 1000), level}));
    insert.closeCursor();
    db.finishImplicit(true);
    app.doctorId = odbc::firstValue(db, QStringLiteral("SELECT MAX(BaId) FROM Doctor")).toLongLong();
    return {QStringLiteral("ΔΙΑΧΕΙΡΙΣΤΗΣ"), code};
}

// Types the login into the gate and presses OK.
inline std::function<int(QDialog&)> typeLogin(const QString& user, const QString& password)
{
    return [user, password](QDialog& dialog) {
        auto* userEdit = dialog.findChild<QLineEdit*>(QStringLiteral("USER"));
        if (!userEdit->isReadOnly()) {
            userEdit->clear();
            QTest::keyClicks(userEdit, user);
        }
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), password);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace testenv
