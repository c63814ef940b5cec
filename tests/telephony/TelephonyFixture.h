// The telephony on the fake line: a handler started as the settings start it,
// the fake line and voice it made, and the windows and tray it shows.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "platform/telephony/FakeTelephonyLine.h"
#include "platform/tray/TrayIcons.h"
#include "telephony/TapiCallWindow.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"

class TelephonyFixture : public testing::Test {
protected:
    void SetUp() override {
        useFakeTelephony();
        AppSettings.applicationId = 14;
        GLSQLMODE = true;
        GLFORCEENGLISH = false;
        GTAPIDEVICEID = 0;
        GTAPILOCALPREFIX.clear();
        GTAPIUSELOCALPREFIX = false;
        GTAPILASTNUMBER.clear();
        GTAPILASTNAME.clear();
        start();
    }
    void TearDown() override {
        if (GTAPIHANDLER)
            GTAPIHANDLER->ENDWINDOW();
        GTAPIHANDLER = nullptr;
        settle(); // the handler, then the call windows it still had
        settle();
        setTelephonyBackend({}, {});
    }

    void start() {
        handler = new VELTOTAPIEVENTHANDLER(nullptr);
        ASSERT_TRUE(handler->started());
        GTAPIHANDLER = handler;
        line = lastFakeLine();
        voice = lastFakeVoice();
        tray = handler->trayIcons();
    }
    // Windows that ended are gone.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    VELTOTAPICALLWINDOW* window(int handle) const { return handler->GETCALLWINDOWOBJECT(handle); }
    static QString info(VELTOTAPICALLWINDOW* w) {
        return w->findChild<QPlainTextEdit*>(QStringLiteral("CALLINFO"))->toPlainText();
    }
    // The value of one line of the call information ("Αριθμός", "Κατάσταση" ...).
    static QString infoValue(VELTOTAPICALLWINDOW* w, const QString& label) {
        for (const QString& row : info(w).split(u'\n'))
            if (row.startsWith(label + u' '))
                return row.mid(20);
        return QStringLiteral("<no line>");
    }
    static QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(QLatin1String(name));
    }
    static void click(QWidget* w, const char* name) {
        QPushButton* b = button(w, name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Keys as the user types them into the window.
    static void type(VELTOTAPICALLWINDOW* w, const QString& keys) {
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("TYPEINBOX"));
        for (const QChar c : keys)
            QTest::keyClick(box, char(c.unicode()));
    }
    QString lastLog() const { return line->log.isEmpty() ? QString() : line->log.last(); }
    bool logged(const QString& entry) const { return line->log.contains(entry); }

    // An incoming call answered from its balloon and connected.
    VELTOTAPICALLWINDOW* answeredCall(int handle, int reference, const QString& number) {
        line->ring(handle, reference, number);
        tray->reportBalloonClick(handle);
        line->sendState(TelephonyState::Connected, handle);
        return window(handle);
    }

    VELTOTAPIEVENTHANDLER* handler = nullptr;
    FakeTelephonyLine* line = nullptr;
    FakeTelephonyVoice* voice = nullptr;
    TrayIcons* tray = nullptr;
};
