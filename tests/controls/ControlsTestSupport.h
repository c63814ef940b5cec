// Small helpers of the edit-control tests: a shown, active form to type into,
// the program's number separators for one test, and a beep counter.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "gui/ControlBeep.h"
#include "core/RuntimeDefaults.h"

struct ShownForm {
    QWidget window;
    ShownForm() {
        window.resize(480, 320);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// Greek number format (decimal comma, thousands point) unless told otherwise.
struct Separators {
    QChar decimal = AppRuntime.decimalSeparator;
    QChar thousands = AppRuntime.thousandsSeparator;
    explicit Separators(QChar d = QLatin1Char(','), QChar s = QLatin1Char('.')) {
        AppRuntime.decimalSeparator = d;
        AppRuntime.thousandsSeparator = s;
    }
    ~Separators() {
        AppRuntime.decimalSeparator = decimal;
        AppRuntime.thousandsSeparator = thousands;
    }
};

struct BeepCounter {
    int count = 0;
    BeepCounter() {
        setControlBeeper([this] { ++count; });
    }
    ~BeepCounter() { setControlBeeper({}); }
};
