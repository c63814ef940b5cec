// A test on each data source with the application connection open on a
// database of the current schema, and a way to put the fixture's rows in.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "common/SqlDataSources.h"
#include "core/Globals.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

class PatientsDbFixture : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        GLCONTINUE = true;
    }
    void TearDown() override { app.reset(); }

    // Runs a statement of the fixture and commits it.
    static void run(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit())
            << sql.toStdString() << st.lastError().message().toStdString();
    }

    // The first column of the first row of a query (-1 when there is none).
    static double scalar(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        double value = -1;
        if (st.execute(sql, params) && st.next())
            value = st.getDouble(0);
        st.closeCursor();
        appSqlConnection()->commit();
        return value;
    }

    std::unique_ptr<ScopedAppSqlConnection> app;
};
