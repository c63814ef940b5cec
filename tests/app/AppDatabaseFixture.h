// A test on each data source with the application connection open on a
// database of the current schema.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "common/SqlDataSources.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

class AppDatabaseFixture : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        connection = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(connection->isOpen()) << connection->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
    }
    void TearDown() override { connection.reset(); }

    std::unique_ptr<ScopedAppSqlConnection> connection;
};
