// The program's own pages handed back once its start-up is over: they leave
// the process, and whatever runs next is read in again and works.
#include <QString>
#include <gtest/gtest.h>

#include "platform/system/OwnImagePages.h"
#include "platform/system/SharedLibraryVersion.h"

TEST(OwnImagePages, TheResidentPagesOfTheProgramsFileGoAndItsCodeStillRuns)
{
    const ownimage::Pages before = ownimage::pages();
    // The test program's code and read-only data, most of which the tests
    // before this one have read.
    ASSERT_GT(before.mapped, 1u << 20);
    ASSERT_GT(before.resident, 256u << 10);
    ASSERT_LE(before.resident, before.mapped);
    ASSERT_TRUE(ownimage::releaseResidentPages());
    const ownimage::Pages after = ownimage::pages();
    EXPECT_EQ(after.mapped, before.mapped);
    EXPECT_LT(after.resident, before.resident / 2);

    // Code of the program that had gone runs as before once read in again.
    EXPECT_GT(WINDLLVERSION(QStringLiteral("Qt6Core")).MAJORVERSION, 5u);
    EXPECT_GT(ownimage::pages().resident, after.resident);
}
