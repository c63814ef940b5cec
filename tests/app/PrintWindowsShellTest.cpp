// The main window's patient-print and appointment-print commands: each opens
// its print window once, its controls at the top however large it opens,
// brings it back when minimised, and opens a new one after it was closed.
#include <QCoreApplication>
#include <QLayout>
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
        GOMAINWINDOW = nullptr;
    }
};

TEST_F(PrintShellFixture, PrintCommandsOpenTheirWindowOnce) {
    auto shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(&app);
    shell->resize(1280, 1000);
    shell->show();
    GOMAINWINDOW = shell.get();
    struct Command {
        void (VELTOSTANDARDSHELLWINDOW::*open)();
        QPointer<QMdiSubWindow>* handle;
        const char* className;
        const char* caption;
        const char* controls; // the panel laid out by the window's resource
    };
    const Command commands[] = {
        {&VELTOSTANDARDSHELLWINDOW::OPENPRINTASTHEN, &DWPRINTASTHEN_Handle, "DWPRINTASTHEN",
         "Εκτυπώσεις Ασθενών", "DWPrintAsthen"},
        {&VELTOSTANDARDSHELLWINDOW::OPENPRINTAJENDA, &DWPRINTAJENDA_Handle, "DWPRINTAJENDA",
         "Εκτυπώσεις Ραντεβού", "DWPrintAjenda"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.className);
        const auto before = shell->mdiArea()->subWindowList().size();
        (shell.get()->*c.open)();
        QPointer<QMdiSubWindow> window = *c.handle;
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->inherits(c.className));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        // Opened taller than its controls: no empty band above them.
        QWidget* controls = window->findChild<QWidget*>(QLatin1String(c.controls));
        ASSERT_TRUE(controls);
        window->widget()->layout()->activate();
        ASSERT_GT(window->widget()->height(), controls->height() + 100);
        EXPECT_LE(controls->y(), window->widget()->layout()->contentsMargins().top());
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
