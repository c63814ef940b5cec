// EXTRACTAPPID: the application name up to its first blank.
#include <QScopedValueRollback>
#include <gtest/gtest.h>

#include "core/AppSettings.h"
#include "core/RunningInstance.h"

// Gives the shared application name several values and reads the id after each; a leading blank
// makes the id empty, since the name is not trimmed first.
TEST(RunningInstance, TakesTheNameUpToItsFirstBlank) {
    // Restores the shared name at the end.
    const QScopedValueRollback keep(AppSettings.applicationName);
    const std::pair<const char*, const char*> cases[] = {
        {"TolvarinikoSQL Diabetes", "TolvarinikoSQL"},
        {"Tolvarin", "Tolvarin"},
        {" Tolvarin", ""},
        {"", ""},
    };
    for (const auto& [name, id] : cases) {
        AppSettings.applicationName = QString::fromUtf8(name);
        EXPECT_EQ(EXTRACTAPPID(), QString::fromUtf8(id)) << name;
    }
}
