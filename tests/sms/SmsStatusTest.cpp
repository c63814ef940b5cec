// The SMS state captions follow the language of the moment they are built.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "sms/SmsStatus.h"

TEST(SmsStatus, ListsAreBuiltInTheLanguageOfTheStart)
{
    LOADMSSTATUSARRAY();
    ASSERT_EQ(AppSmsProviderStatusList.size(), 9);
    EXPECT_EQ(AppSmsProviderStatusList.at(7), qMakePair(QStringLiteral("ΛΑΘΟΣ ΑΡΙΘΜΟΣ ΠΑΡΑΛΗΠΤΗ"), 7));
    ASSERT_EQ(AppSmsProgramStatusList.size(), 5);
    EXPECT_EQ(AppSmsDeliveryMessageList.at(1).second, 2);

    GLFORCEENGLISH = true;
    LOADMSSTATUSARRAY();
    EXPECT_EQ(AppSmsProgramStatusList.at(2), qMakePair(QStringLiteral("DELIVERED"), 2));
    EXPECT_EQ(AppSmsDeliveryMessageList.at(3).first, QStringLiteral("Closed Recipient Phone"));
}
