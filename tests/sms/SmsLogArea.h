// The work area of the SMS log tests: shown and active, with the log window
// opened in it the way the menu opens it, and everything undone at the end.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "core/AppSettings.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "sms/SmsLogWindows.h"

inline void openSmsLogInArea(std::unique_ptr<QMdiArea>& area)
{
    area = std::make_unique<QMdiArea>();
    area->resize(1280, 900);
    area->show();
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    OPENSMSLOG(area.get());
}

inline void closeSmsLogArea(std::unique_ptr<QMdiArea>& area)
{
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
    area.reset();
    AppOpenWindowsRegistry.clear();
    setRecordActivityLogger({});
    AppSettings.fullAccess = false;
}
