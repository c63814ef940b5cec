// Free-space check of the temporary folder.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/TempSpace.h"

namespace {

// One report of the stubbed probe and what must follow from it. An empty firstLine also means that
// no box is expected, so no answer is queued.
struct SpaceCase {
    qint64 freeBytes;
    bool english;
    bool expected;
    const char* firstLine; // of the warning, empty when none
};

class TempSpace : public testing::TestWithParam<SpaceCase> {
protected:
    // The probe set by the test refers to that case's data, so it is removed after each case.
    void TearDown() override { tempspace::setFreeSpaceProbe({}); }
};

TEST_P(TempSpace, WarnsBelowTheMinimum) {
    const auto& c = GetParam();
    GLFORCEENGLISH = c.english;
    tempspace::setFreeSpaceProbe([&](const QString&) { return c.freeBytes; });
    if (*c.firstLine)
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOCHECKTEMPSPACE(), c.expected);
    if (*c.firstLine) {
        ASSERT_EQ(testenv::shownModals().size(), 1);
        EXPECT_TRUE(testenv::shownModals()[0].contains(QString::fromUtf8(c.firstLine)));
    }
    EXPECT_EQ(VELTOCHECKTEMPSPACE(false), c.expected) << "no warning when asked for none";
}

// The limit itself already warns: 50000000 fails and one byte more passes. The last case checks
// the English text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempSpace,
    testing::Values(SpaceCase{50000001, false, true, ""},
                    SpaceCase{50000000, false, false, "Εχετε υπ' όψιν σας, ότι ο διαθέσιμος χώρος"},
                    SpaceCase{0, true, false, "Have in mind, that the availiable space"}));

TEST(TempSpaceReal, MeasuresTheTemporaryFoldersFileSystem) {
    // The folders of this path need not exist yet for their file system to be measured.
    EXPECT_GT(tempspace::freeBytes(testenv::root() + "/tmp/not/yet/made"), 0);
}

} // namespace
