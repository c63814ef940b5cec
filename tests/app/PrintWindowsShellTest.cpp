// The main window's patient-print and appointment-print commands: each opens
// its print window once, brings it back when minimised, and opens a new one
// after it was closed.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ShellWindow.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "platform/keyboard/KeyboardState.h"

namespace {

struct PrintShellFixture : testing::Test {
    APP app;
    void SetUp() override {
        AppSettings.fullAccess = true;
        setKeyboardLocksReader([] { return KeyboardLocks{true, true, false}; });
    }
    void TearDown() override {
        setKeyboardLocksReader({});
        AppShellWindow = nullptr;
    }
};

TEST_F(PrintShellFixture, PrintCommandsOpenTheirWindowOnce) {
    auto shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(&app);
    shell->show();
    AppShellWindow = shell.get();
    struct Command {
        void (VELTOSTANDARDSHELLWINDOW::*open)();
        QPointer<QMdiSubWindow>* handle;
        const char* className;
        const char* caption;
    };
    const Command commands[] = {
        {&VELTOSTANDARDSHELLWINDOW::OPENPRINTASTHEN, &DWPRINTASTHEN_Handle, "DWPRINTASTHEN",
         "Εκτυπώσεις Ασθενών"},
        {&VELTOSTANDARDSHELLWINDOW::OPENPRINTAJENDA, &DWPRINTAJENDA_Handle, "DWPRINTAJENDA",
         "Εκτυπώσεις Ραντεβού"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.className);
        const auto before = shell->mdiArea()->subWindowList().size();
        (shell.get()->*c.open)();
        QPointer<QMdiSubWindow> window = *c.handle;
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->inherits(c.className));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        window->showMinimized();
        (shell.get()->*c.open)();
        EXPECT_EQ(*c.handle, window);
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(shell->mdiArea()->subWindowList().size(), before + 1);

        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(*c.handle);
        (shell.get()->*c.open)();
        EXPECT_TRUE(*c.handle);
    }
}

} // namespace
