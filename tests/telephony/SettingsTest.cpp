// The telephony settings as the user meets them: the first opening, the
// device list, the prefix, the test call, and the handler that lives exactly
// as long as the dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include "core/RegistrySettings.h"
#include "grid/VeltoBBrowser.h"
#include "telephony/TapiSettings.h"
#include "telephony/TelephonyFixture.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// Drives the telephony settings dialog on a fake line with simulated clicks and keys, then checks
// where its choices land: the registry, the GTAPI globals and the line's log. This SetUp replaces
// the base one, so no handler exists until the dialog's constructor makes one; open() then picks
// up that handler and its line, while voice and tray stay null. Modal answers are queued with
// expectModal before the click that raises the dialog, because that click does not return until
// the dialog closes. The last test needs no line and calls the number dialog directly.
class Settings : public TelephonyFixture {
protected:
    // The dialog starts its own handler.
    void SetUp() override {
        useFakeTelephony();
        GLFORCEENGLISH = false;
        GTAPIDEVICEID = 0;
        GTAPILOCALPREFIX.clear();
        GTAPIUSELOCALPREFIX = false;
    }
    // Opens the dialog; its line answers with these line names.
    std::unique_ptr<VELTOTAPISETTINGS> open(const QStringList& names = {QStringLiteral("Modem A")}) {
        auto dialog = std::make_unique<VELTOTAPISETTINGS>();
        // A plain pointer to a handler that ends with the dialog: after the dialog is closed and
        // settle() has run it must not be used.
        handler = GTAPIHANDLER;
        line = lastFakeLine();
        line->names = names;
        // The names can be set only after the constructor has made the line, so the device name is
        // read again here. A device's ID is its position in the list.
        dialog->GETDEVICENAME();
        dialog->show();
        return dialog;
    }
    static QLineEdit* edit(QWidget* dialog, const char* name) {
        return dialog->findChild<QLineEdit*>(QLatin1String(name));
    }
    static QCheckBox* usePrefix(QWidget* dialog) {
        return dialog->findChild<QCheckBox*>(QStringLiteral("CHECKUSELOCALPREFIX"));
    }
    // QCheckBox takes clicks on its indicator and label, not on the empty width beyond them, so
    // the click lands 4 pixels from the left edge at mid-height instead of at the widget's centre.
    static void check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }
};

TEST_F(Settings, TheFirstOpeningStartsTheLineAndWritesTheDefaults)
{
    auto dialog = open();
    ASSERT_TRUE(GTAPIHANDLER);
    EXPECT_EQ(line->openDevice, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ρυθμίσεις Τηλεφωνικού Κέντρου"));
    EXPECT_EQ(dialog->DEVICEID(), 0);
    EXPECT_EQ(dialog->DEVICENAME(), QStringLiteral("Modem A"));
    EXPECT_FALSE(usePrefix(dialog.get())->isChecked());
    EXPECT_FALSE(edit(dialog.get(), "LOCALPREFIX")->isEnabled());
    EXPECT_TRUE(edit(dialog.get(), "DEVICENAME")->isReadOnly());
    // No button has been pressed yet, so neither value depends on OK.
    EXPECT_EQ(GETREGISTRYINT(kTapiDeviceIdValue), 0);
    EXPECT_EQ(GETREGISTRYINT(kTapiUseLocalPrefixValue), 0);
    EXPECT_TRUE(handler->trayIcons()->hasIcon(5000));
    EXPECT_EQ(handler->trayIcons()->tooltip(5000), QStringLiteral("Τηλεφωνικό Κέντρο"));

    // Exit: the registry keeps its values and the handler ends with the dialog.
    QPointer<VELTOTAPIEVENTHANDLER> watched = handler;
    FakeTelephonyLine* before = line;
    QTest::mouseClick(button(dialog.get(), "CANCELBUTTON"), Qt::LeftButton);
    // Deletion through deleteLater waits for its event; settle() delivers it, so the QPointer can
    // show that the object itself is gone and not just the global cleared.
    settle();
    EXPECT_FALSE(GTAPIHANDLER);
    EXPECT_FALSE(watched);
    Q_UNUSED(before);
}

TEST_F(Settings, OkKeepsThePrefixOnlyWhileItIsUsedAndReadsOneSpelling)
{
    // Stored before open(), because the dialog takes its starting values from the registry as it
    // opens. ID 3 counts the unnamed device too: A is 0, the empty name 1, C 2 and D 3.
    VELTOSETINTREGISTRYVALUE(kTapiDeviceIdValue, 3);
    VELTOSETINTREGISTRYVALUE(kTapiUseLocalPrefixValue, 2);
    // With the box unchecked this stored prefix is not shown at all, so the edit starts empty
    // rather than with a trimmed 0.
    VELTOSETSTRREGISTRYVALUE(kTapiLocalPrefixValue, QStringLiteral(" 0 "));
    auto dialog = open({QStringLiteral("A"), QString(), QStringLiteral("C"), QStringLiteral("D")});
    EXPECT_EQ(dialog->DEVICEID(), 3);
    EXPECT_EQ(dialog->DEVICENAME(), QStringLiteral("D"));
    EXPECT_FALSE(usePrefix(dialog.get())->isChecked()) << "only 1 means checked";
    EXPECT_TRUE(edit(dialog.get(), "LOCALPREFIX")->text().isEmpty());

    check(usePrefix(dialog.get()));
    QLineEdit* prefix = edit(dialog.get(), "LOCALPREFIX");
    ASSERT_TRUE(prefix->isEnabled());
    // The limit counts accepted characters: 9 is taken, W is dropped, 1, 2 and 3 fill the field,
    // and 4 and 5 no longer fit.
    QTest::keyClicks(prefix, QStringLiteral("9W12345"));
    EXPECT_EQ(prefix->text(), QStringLiteral("9123")) << "four dialable characters at most";
    check(usePrefix(dialog.get()));
    EXPECT_TRUE(prefix->text().isEmpty());
    // Unchecking discarded 9123 for good; checking again enables an empty field and does not bring
    // the old text back.
    check(usePrefix(dialog.get()));
    EXPECT_TRUE(prefix->text().isEmpty());
    QTest::keyClicks(prefix, QStringLiteral("0"));
    // OK has to reach both stores: the registry for later openings and the globals for the running
    // program. GTAPIDEVICEID was 0 from SetUp and ends as 3.
    QTest::mouseClick(button(dialog.get(), "OKBUTTON"), Qt::LeftButton);
    settle();
    EXPECT_EQ(GETREGISTRYINT(kTapiDeviceIdValue), 3);
    EXPECT_EQ(GETREGISTRYINT(kTapiUseLocalPrefixValue), 1);
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(kTapiLocalPrefixValue), QStringLiteral("0"));
    EXPECT_EQ(GTAPIDEVICEID, 3);
    EXPECT_TRUE(GTAPIUSELOCALPREFIX);
    EXPECT_EQ(GTAPILOCALPREFIX, QStringLiteral("0"));
    EXPECT_FALSE(GTAPIHANDLER);
}

TEST_F(Settings, ADeviceChosenFromTheListIsActiveAtOnceInPlaceOfTheOldLine)
{
    auto dialog = open({QStringLiteral("Modem A"), QString(), QStringLiteral("Line C"), QStringLiteral("Line D")});
    QList<int> listed;
    expectModal([&](QDialog& devices) {
        auto* list = devices.findChild<VELTOBBROWSER*>(QStringLiteral("LIST"));
        for (int row = 0; row < list->knownRows(true); ++row)
            listed << list->fieldValue(row, QStringLiteral("DeviceID")).toInt();
        // Rows and device IDs differ once an unnamed device is left out: the rows hold 0, 2 and 3,
        // so row 1 is device 2, Line C.
        list->setCurrentRecord(1);
        QTest::mouseClick(devices.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return devices.result();
    });
    QTest::mouseClick(button(dialog.get(), "SELECTDEVICEBUTTON"), Qt::LeftButton);
    EXPECT_EQ(listed, QList<int>({0, 2, 3}));
    EXPECT_EQ(dialog->DEVICEID(), 2);
    EXPECT_EQ(dialog->DEVICENAME(), QStringLiteral("Line C"));
    EXPECT_EQ(GTAPIDEVICEID, 2);
    // The last two log entries fix the order: the old device is closed before the new one is
    // opened. The switch happens on the list's OK, while the settings dialog is still open.
    EXPECT_EQ(line->log.mid(line->log.size() - 2), QStringList({QStringLiteral("close 0"), QStringLiteral("open 2")}));
    EXPECT_EQ(line->openDevice, 2);

    // A list without a named line cannot be confirmed.
    line->names = {QString(), QString()};
    expectModal([](QDialog& devices) {
        EXPECT_FALSE(devices.findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->isEnabled());
        QTest::mouseClick(devices.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return devices.result();
    });
    // Leaving the list by its Cancel button must not touch the device chosen earlier, so the ID
    // stays 2.
    QTest::mouseClick(button(dialog.get(), "SELECTDEVICEBUTTON"), Qt::LeftButton);
    EXPECT_EQ(dialog->DEVICEID(), 2);

    // Exit keeps the registry, though the current device already changed.
    QTest::mouseClick(button(dialog.get(), "CANCELBUTTON"), Qt::LeftButton);
    // The dialog's OK was never pressed, so the registry still holds 0 while the global already
    // says 2.
    EXPECT_EQ(GETREGISTRYINT(kTapiDeviceIdValue), 0);
    EXPECT_EQ(GTAPIDEVICEID, 2);
    EXPECT_EQ(line->openDevice, -1) << "the handler closed its line as it ended";
}

TEST_F(Settings, TheTestCallDialsWhatWasTypedAfterThePrefixOnTheCurrentDevice)
{
    auto dialog = open();
    GTAPIDEVICEID = 0;
    check(usePrefix(dialog.get()));
    // The prefix is typed but not confirmed with OK; the test call below uses it all the same.
    QTest::keyClicks(edit(dialog.get(), "LOCALPREFIX"), QStringLiteral("9"));

    // An empty number keeps the number dialog open; Escape gives nothing.
    expectModal([](QDialog& number) {
        QTest::mouseClick(number.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        EXPECT_TRUE(number.isVisible());
        QTest::keyClick(number.findChild<QLineEdit*>(QStringLiteral("PHONE")), Qt::Key_Escape);
        return number.result();
    });
    QTest::mouseClick(button(dialog.get(), "CHECKTAPIBUTTON"), Qt::LeftButton);
    // Neither the refused empty number nor Escape may reach the line, so no dial entry exists yet.
    EXPECT_TRUE(line->log.filter(QStringLiteral("dial")).isEmpty());

    expectModal([](QDialog& number) {
        QTest::keyClicks(number.findChild<QLineEdit*>(QStringLiteral("PHONE")), QStringLiteral(" 210 5551234 "));
        QTest::mouseClick(number.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return number.result();
    });
    QTest::mouseClick(button(dialog.get(), "CHECKTAPIBUTTON"), Qt::LeftButton);
    // The dialled string is the prefix 9 followed by the typed number without its spaces: 9 and
    // 210 5551234 give 92105551234. The handler's caller number is trimmed at the ends only and
    // carries no prefix.
    EXPECT_EQ(lastLog(), QStringLiteral("dial 92105551234 on 0"));
    EXPECT_EQ(handler->CCALLERNUMBER, QStringLiteral("210 5551234"));
    EXPECT_EQ(handler->CCALLERNAME, VELTOTAPISETTINGS::testCallName());
    EXPECT_TRUE(handler->LVELTOCALL);

    // The line's call shows the program's window at once.
    line->sendState(TelephonyState::DialTone, 300);
    ASSERT_TRUE(window(300));
    EXPECT_TRUE(window(300)->isVisible());
    EXPECT_EQ(infoValue(window(300), QStringLiteral("Επαφή")), VELTOTAPISETTINGS::testCallName());

    // Makes the fake line answer the next dial with code 157, which the user sees as the inactive
    // device message.
    line->codes[QStringLiteral("dial")] = 157;
    expectModal([](QDialog& number) {
        QTest::keyClicks(number.findChild<QLineEdit*>(QStringLiteral("PHONE")), QStringLiteral("123"));
        QTest::mouseClick(number.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return number.result();
    });
    // Queued second because it appears second: the number dialog closes first, then the dial fails
    // and the message box opens. The settings dialog stays open afterwards.
    expectModal(clickButton(QMessageBox::Ok));
    QTest::mouseClick(button(dialog.get(), "CHECKTAPIBUTTON"), Qt::LeftButton);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Line device is not active.")));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Settings, WithoutATelephonyLineTheDialogSaysSoAndStartsNothing)
{
    setTelephonyBackend({}, {});
    // The constructor itself raises this message, so the answer is queued before the dialog is
    // built. open() cannot be used here, since it writes to the fake line.
    expectModal(clickButton(QMessageBox::Ok));
    VELTOTAPISETTINGS dialog;
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Information: Προβλημα με τη δημιουργία του Control KDPhone"));
    EXPECT_FALSE(GTAPIHANDLER);
    EXPECT_TRUE(dialog.DEVICENAME().isEmpty());
}

TEST(PhoneNumberDialog, GivesTheTrimmedNumberAfterOkOnly)
{
    // Each case pairs what the user does with the result expected. The Cancel case types 210
    // first, so it shows that typed text is dropped and not merely that an empty field gives
    // nothing.
    const std::pair<std::function<int(QDialog&)>, QString> cases[] = {
        {[](QDialog& d) {
             QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PHONE")), QStringLiteral("  2105551234 "));
             QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
             return d.result();
         },
         QStringLiteral("2105551234")},
        {[](QDialog& d) {
             QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PHONE")), QStringLiteral("210"));
             QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
             return d.result();
         },
         QString()},
        {testenv::closeBox(), QString()},
    };
    for (const auto& [answer, expected] : cases) {
        expectModal(answer);
        // Comparing with QString() accepts a null or an empty string, as Qt treats the two as
        // equal.
        EXPECT_EQ(VELTOGETTYPEINPHONENUMBER(nullptr), expected);
    }
}

} // namespace
