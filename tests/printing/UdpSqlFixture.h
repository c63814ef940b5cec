// A test on each SQL data source with the program's schema in place and the
// application connection open.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "common/SqlDataSources.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

class UdpSqlFixture : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen());
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    }
    std::unique_ptr<ScopedAppSqlConnection> scoped;
};
