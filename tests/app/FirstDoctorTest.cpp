// The start-up's custom data: an empty practice gets exactly one first doctor,
// on both servers, however often the step runs.
#include <gtest/gtest.h>

#include "app/App.h"
#include "maintenance/AdministratorGate.h"
#include "common/SqlDataSources.h"
#include "model/ModelTables.h"
#include "AppDatabaseFixture.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

namespace {

class FirstDoctor : public AppDatabaseFixture {};

TEST_P(FirstDoctor, AnEmptyPracticeGetsExactlyOneFirstDoctor)
{
    APP application;
    application.PREPARECUSTOMDATA();
    application.PREPARECUSTOMDATA();
    DOCTOR doctors;
    ASSERT_EQ(doctors.LastRec(), 1);
    EXPECT_EQ(doctors.BANAME().toString(), QStringLiteral("ΙΑΤΡΟΣ-1"));
    EXPECT_EQ(doctors.S_SCODE().toString(), QString()); // NULL reads as an empty text
    // He administers: on an embedded database his code opens the database tools.
    EXPECT_EQ(doctors.S_LEVEL().toInt(), admingate::kAdministratorLevel);
}

INSTANTIATE_TEST_SUITE_P(Servers, FirstDoctor, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
