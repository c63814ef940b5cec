// Every settings dialog keeps what its fields show: a value changed and the
// dialog left as a user leaves it, the program started again (its settings
// read afresh), the dialog shows the new value.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GeneralSettingsDialog.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "dialogs/DataSourceDialog.h"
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

// The connection settings as a user types them: the server chosen, its
// address filled (a port where nothing listens: the trial fails at once and
// the user stores the settings all the same), then the case's own change.
const QString kDataSource = QStringLiteral("TOLVARIN_SETTINGS");

void connectionSettings(const std::function<void(DDODBCCONNECT&)>& change)
{
    testenv::expectModal([&](QDialog& shown) {
        auto& dialog = static_cast<DDODBCCONNECT&>(shown);
        QTest::mouseClick(dialog.serverChoice(), Qt::LeftButton, {}, QPoint(6, dialog.serverChoice()->height() / 2));
        if (dialog.hostEdit()->text().isEmpty())
            QTest::keyClicks(dialog.hostEdit(), QStringLiteral("127.0.0.1"));
        dialog.portEdit()->setValue(1);
        change(dialog);
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kDataSource);
    dialog.Show();
    EXPECT_TRUE(dialog.LCONFIRMED);
}

void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// What the connection dialog shows in a field when opened again.
QString connectionShown(const std::function<QString(DDODBCCONNECT&)>& field)
{
    QString shown;
    testenv::expectModal([&](QDialog& dialog) {
        shown = field(static_cast<DDODBCCONNECT&>(dialog));
        dialog.reject();
        return dialog.result();
    });
    DDODBCCONNECT dialog(kDataSource);
    dialog.Show();
    return shown;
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
    {"connection: a server instead of the embedded database",
     [] { connectionSettings([](DDODBCCONNECT&) {}); },
     [] {
         return connectionShown([](DDODBCCONNECT& d) {
             return d.serverChoice()->isChecked() ? QStringLiteral("server") : QStringLiteral("embedded");
         });
     },
     QStringLiteral("server")},
    {"connection: server address",
     [] { connectionSettings([](DDODBCCONNECT& d) { retype(d.hostEdit(), QStringLiteral("localhost")); }); },
     [] { return connectionShown([](DDODBCCONNECT& d) { return d.hostEdit()->text(); }); },
     QStringLiteral("localhost")},
    {"connection: port",
     [] { connectionSettings([](DDODBCCONNECT& d) { d.portEdit()->setValue(2); }); },
     [] { return connectionShown([](DDODBCCONNECT& d) { return QString::number(d.portEdit()->value()); }); },
     QStringLiteral("2")},
    {"connection: database",
     [] { connectionSettings([](DDODBCCONNECT& d) { retype(d.databaseEdit(), QStringLiteral("practice")); }); },
     [] { return connectionShown([](DDODBCCONNECT& d) { return d.databaseEdit()->text(); }); },
     QStringLiteral("practice")},
    {"connection: login",
     [] { connectionSettings([](DDODBCCONNECT& d) { retype(d.userEdit(), QStringLiteral("reception")); }); },
     [] { return connectionShown([](DDODBCCONNECT& d) { return d.userEdit()->text(); }); },
     QStringLiteral("reception")},
};

INSTANTIATE_TEST_SUITE_P(Fields, SettingsDialogs, testing::ValuesIn(kCases));

// The maintenance window shows the backup reminder days and does not change
// them: its field takes no typing, and however the window is left the days
// stay those the start-up read.
TEST(SettingsDialogsDays, TheReminderDaysAreShownAndNeverChanged)
{
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SQLBackupDays"), 7);
    restart();
    const std::pair<const char*, std::function<void(VELTOSQLREINDEX&)>> leaves[] = {
        {"Εξοδος", [](VELTOSQLREINDEX& window) { click(&window, "CANCELBUTTON"); }},
        {"Escape",
         [](VELTOSQLREINDEX& window) {
             QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("BACKUPDAYS")), Qt::Key_Escape);
         }},
        {"the close box", [](VELTOSQLREINDEX& window) { window.close(); }},
    };
    for (const auto& [how, leave] : leaves) {
        VELTOSQLREINDEX window;
        window.show();
        const auto* days = window.findChild<QLineEdit*>(QStringLiteral("BACKUPDAYS"));
        EXPECT_EQ(days->text(), QStringLiteral("7")) << how;
        typeInto(&window, "BACKUPDAYS", QStringLiteral("12"));
        EXPECT_EQ(days->text(), QStringLiteral("7")) << how;
        leave(window);
        EXPECT_EQ(AppSettings.backupDays, 7) << how;
        restart();
        EXPECT_EQ(AppSettings.backupDays, 7) << how;
    }
}

// A window of links opens with its first link marked, so Enter opens it:
// General Settings' one link asks for the administrator, the maintenance
// window's first runs the database check (its confirmation answered No).
TEST(SettingsDialogsLinks, AWindowOfLinksOpensWithItsFirstLinkMarked)
{
    QString opened;
    const auto enterOnTheFirstLink = [&opened](QDialog& window, const char* link, std::function<int(QDialog&)> answer) {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* label = window.findChild<QLabel*>(QLatin1String(link));
        EXPECT_TRUE(QTest::qWaitFor([label] { return label->hasFocus() && label->hasSelectedText(); }))
            << link << " marked at opening";
        testenv::expectModal([&opened, answer](QDialog& asked) {
            opened = asked.windowTitle();
            return answer(asked);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(testenv::pendingModals(), 0) << "Enter opened " << link;
    };

    testenv::expectModal([&](QDialog& settings) {
        enterOnTheFirstLink(settings, "REINDEX", [](QDialog&) { return int(QDialog::Rejected); });
        return int(QDialog::Rejected);
    });
    DLGGENERALSETTINGS settings(nullptr);
    settings.Show();
    EXPECT_FALSE(opened.isEmpty()) << "the administrator's gate";

    opened.clear();
    VELTOSQLREINDEX maintenance;
    enterOnTheFirstLink(maintenance, "CHECK", testenv::clickButton(QMessageBox::No));
    EXPECT_EQ(opened, QString::fromUtf8("Επιβεβαίωση"));
}

} // namespace
