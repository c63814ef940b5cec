// Every settings dialog keeps what its fields show: a value changed and the
// dialog left as a user leaves it, the program started again (its settings
// read afresh), the dialog shows the new value.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "app/App.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ModalRunner.h"
#include "dialogs/MemoZoomDialog.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
#include "menus/dialogs/TipDialog.h"

namespace {

// The program's own start-up reading of its settings.
void restart()
{
    AppSettings.backupDays = 0;
    APP app;
    app.APPLOADFROMREGISTRY();
}

void typeInto(QWidget* dialog, const char* name, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QString backupDaysShown()
{
    VELTOSQLREINDEX window;
    window.show();
    return window.findChild<QLineEdit*>(QStringLiteral("BACKUPDAYS"))->text();
}

// The memo zoom's font size as its edit shows it.
int memoFontShown(const std::function<void(VELTOMEMOZOOMDIALOG&)>& user = {})
{
    int size = 0;
    testenv::expectModal([&](QDialog& dialog) {
        auto& zoom = dynamic_cast<VELTOMEMOZOOMDIALOG&>(dialog);
        if (user)
            user(zoom);
        size = zoom.findChild<QPlainTextEdit*>()->font().pointSize();
        click(&zoom, user ? "OKBUTTON" : "CANCELBUTTON");
        return dialog.result();
    });
    VELTOMEMOZOOMDIALOG zoom(nullptr, QStringLiteral("κείμενο"), QStringLiteral("Σχόλια"));
    zoom.SHOW();
    return size;
}

struct SettingCase {
    const char* field;
    std::function<void()> change; // as a user does, then leaving the dialog
    std::function<QString()> shown;
    QString expected;
};

class SettingsDialogs : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingsDialogs, AChangedFieldIsShownAgainAfterARestart)
{
    const SettingCase& c = GetParam();
    const QString before = c.shown();
    ASSERT_NE(before, c.expected) << "the case must change something";
    c.change();
    restart();
    EXPECT_EQ(c.shown(), c.expected) << c.field;
}

const SettingCase kCases[] = {
    {"backup reminder days, left by Εξοδος",
     [] {
         VELTOSQLREINDEX window;
         window.show();
         typeInto(&window, "BACKUPDAYS", QStringLiteral("7"));
         click(&window, "CANCELBUTTON");
         EXPECT_EQ(AppSettings.backupDays, 7) << "in force at once";
     },
     backupDaysShown, QStringLiteral("7")},
    {"backup reminder days, left by Escape",
     [] {
         VELTOSQLREINDEX window;
         window.show();
         typeInto(&window, "BACKUPDAYS", QStringLiteral("12"));
         QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("BACKUPDAYS")), Qt::Key_Escape);
     },
     backupDaysShown, QStringLiteral("12")},
    {"backup reminder days, left by the close box",
     [] {
         VELTOSQLREINDEX window;
         window.show();
         typeInto(&window, "BACKUPDAYS", QStringLiteral("5"));
         window.close();
     },
     backupDaysShown, QStringLiteral("5")},
    {"tip of the day shown at start",
     [] {
         TIPDIALOGWINDOW tip;
         tip.show();
         click(&tip, "SHOWTIPATSTART");
         click(&tip, "CANCELBUTTON");
     },
     [] {
         TIPDIALOGWINDOW tip;
         return tip.findChild<QCheckBox*>(QStringLiteral("SHOWTIPATSTART"))->isChecked() ? QStringLiteral("on")
                                                                                        : QStringLiteral("off");
     },
     QStringLiteral("off")},
    {"memo zoom font size",
     [] { memoFontShown([](VELTOMEMOZOOMDIALOG& zoom) { click(&zoom, "ZOOMINBUTTON"); }); },
     [] { return QString::number(memoFontShown()); }, QStringLiteral("9")},
};

INSTANTIATE_TEST_SUITE_P(Fields, SettingsDialogs, testing::ValuesIn(kCases));

TEST(SettingsDialogsDays, AnEmptyOrZeroEntryKeepsTheDays)
{
    for (const QString& typed : {QString(), QStringLiteral("0")}) {
        VELTOSQLREINDEX window;
        window.show();
        typeInto(&window, "BACKUPDAYS", typed);
        click(&window, "CANCELBUTTON");
        restart();
        EXPECT_EQ(AppSettings.backupDays, 3) << typed.toStdString();
    }
}

} // namespace
