// WINDLLVERSION over the libraries this process has loaded.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/http/CurlLibrary.h"
#include "platform/system/SharedLibraryVersion.h"

TEST(SharedLibraryVersion, ReadsTheVersionOfALoadedLibraryAndNothingElse) {
    // libcurl is loaded by the first transfer; once loaded it is found.
    ASSERT_TRUE(curlapi::load()) << curlapi::loadError().toStdString();
    WINDLLVERSION curl(QStringLiteral("libcurl"));
    EXPECT_GE(curl.MAJORVERSION, 4u);
    EXPECT_EQ(curl.DLL(), QStringLiteral("libcurl"));
    EXPECT_FALSE(curl.ISWINNT());
    EXPECT_GT(WINDLLVERSION(QStringLiteral("Qt6Core")).MAJORVERSION, 5u);

    for (const char* absent : {"COMCTL32", "comctl32.dll", "libnotloadedanywhere", ""}) {
        WINDLLVERSION v(QString::fromLatin1(absent));
        EXPECT_EQ(v.MAJORVERSION, 0u) << absent;
        EXPECT_EQ(v.MINORVERSION, 0u) << absent;
        EXPECT_EQ(v.BUILD, 0u) << absent;
        EXPECT_FALSE(v.ISWINNT());
    }
    // A second name that finds nothing leaves the numbers read before.
    curl.setDLL(QStringLiteral("COMCTL32"));
    EXPECT_EQ(curl.DLL(), QStringLiteral("COMCTL32"));
    EXPECT_GE(curl.MAJORVERSION, 4u);
}
