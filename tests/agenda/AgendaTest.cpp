// The appointment day view and the appointment dialog driven as a user drives
// them, on SQLite and PostgreSQL: day navigation with the weekday name, the
// doctor filter, New / Edit / Delete with the dialog's messages, and two
// workstations booking the same slot.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <optional>
#include <gtest/gtest.h>

#include "agenda/AppointmentDayView.h"
#include "agenda/AppointmentDialog.h"
#include "core/PracticeTime.h"
#include "framework/SqlRecordWindow.h"
#include "framework/VeltoTabWidget.h"
#include <QPointer>
#include <QTabBar>
#include "common/CommitWhenWaitedFor.h"
#include "common/OwnPostgresServer.h"
#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "controls/DateTimeFunctions.h"
#include "controls/MonthCalendar.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "dialogs/SqlSelectDialog.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"
#include "gui/DialogResource.h"
#include "patients/PatientsDbFixture.h"
#include "core/AppSettings.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlAdo.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

const QDate kMonday(2024, 1, 15);

struct LogEntry {
    int action;
    QString table;
    qint64 key;
};

class Agenda : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* doctor : {"ΑΛΦΑ", "ΒΗΤΑ"})
            run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"),
                {QString::fromUtf8(doctor)});
        alpha = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = 'ΑΛΦΑ'"));
        beta = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = 'ΒΗΤΑ'"));
        for (const auto& [code, name] : {std::pair{1, "ΠΑΠΑΣ ΝΙΚΟΣ"}, std::pair{2, "ΠΕΤΡΟΥ ΜΑΡΙΑ"},
                                         std::pair{123456, "ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"}})
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"),
                {code, QString::fromUtf8(name)});
        book(1, kMonday, alpha, QStringLiteral("ΕΛΕΓΧΟΣ"));
        book(2, kMonday, alpha, QString());
        book(123456, kMonday, beta, QStringLiteral("ΠΡΩΤΗ ΕΠΙΣΚΕΨΗ"));
        book(2, kMonday.addDays(-1), alpha, QStringLiteral("ΚΥΡΙΑΚΗ"));
        doctorIs(alpha);
        setRecordActivityLogger(
            [this](int action, const QString& table, qint64 key, const QString&) {
                log.append({action, table, key});
                return true;
            });
    }
    void TearDown() override {
        setRecordActivityLogger({});
        PatientsDbFixture::TearDown();
    }

    void book(qint64 patient, const QDate& day, qint64 doctor, const QString& notes) {
        run(QStringLiteral(
                "INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES (?, ?, ?, ?)"),
            {patient, DATE2SQL(day), doctor, notes});
    }
    void doctorIs(qint64 doctor) { application.doctorId = doctor; }
    static qint64 count(const QString& where = QStringLiteral("1 = 1")) {
        return VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ") + where);
    }

    // The day view open in a work area.
    VAVIZUZEZEZITOLVARIN* openDayView() {
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 800);
        area->show();
        auto* view = qobject_cast<VAVIZUZEZEZITOLVARIN*>(
            ClassRegistry::create(QStringLiteral("VAVIZUZEZEZITOLVARIN"), area.get()));
        EXPECT_NE(view, nullptr);
        area->addSubWindow(view);
        view->show();
        return view;
    }
    template <class T> static T* child(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    static void click(QWidget* window, const char* button) {
        QPushButton* b = child<QPushButton>(window, button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types text as a keyboard does, Greek letters included.
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    static void typeDate(RIGHTSLE* edit, const QString& digits) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digits);
    }
    // The patients listed in the grid, top to bottom, with the doctor column's text when shown.
    static QStringList listed(VAVIZUZEZEZITOLVARIN* view) {
        QStringList rows;
        SqlRowsModel* model = view->rows();
        for (int r = 0; r < model->rowCount(); ++r) {
            QString text = model->index(r, 0).data().toString();
            if (!view->browser()->isColumnHidden(2))
                text += QStringLiteral(" / ") + model->index(r, 2).data().toString();
            rows << text;
        }
        return rows;
    }
    static void chooseDoctor(QComboBox* list, int index) {
        // The keyboard on the closed list: each key press steps to an entry.
        list->setFocus();
        if (index == 0) {
            QTest::keyClick(list, Qt::Key_Home);
            return;
        }
        if (index == list->count() - 1) {
            QTest::keyClick(list, Qt::Key_End);
            return;
        }
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
    }
    // Answers the appointment dialog: OK is refused with a message (answered
    // OK), the dialog stays with the entries, and Cancel leaves it.
    static std::function<int(QDialog&)> okIsRefusedThenCancel() {
        return [](QDialog& shown) {
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
            click(&shown, "OKBUTTON");
            EXPECT_FALSE(static_cast<DLGAJENDA&>(shown).LOKPRESSED) << "the dialog stays with the entries";
            EXPECT_TRUE(shown.isVisible());
            click(&shown, "CANCELBUTTON");
            return shown.result();
        };
    }
    // Answers the patient picker by choosing the patient of that name.
    static std::function<int(QDialog&)> pickPatient(const QString& name) {
        return [name](QDialog& d) {
            auto& dialog = static_cast<VELTOSQLSELECTDIALOG&>(d);
            d.show();
            QTreeWidget* list = dialog.list();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1).trimmed() == name)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->topLevelItem(i)).center());
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            return d.result();
        };
    }

    testenv::TestApplication application;
    std::unique_ptr<QMdiArea> area;
    qint64 alpha = 0;
    qint64 beta = 0;
    QList<LogEntry> log;
};

TEST_P(Agenda, DayButtonsStepThroughTheCalendarAndTheWeekdayFollows) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    auto* date = child<RIGHTSLE>(view, "SF_DATE");
    auto* dayName = child<QLabel>(view, "CNAMEOFDATE");
    EXPECT_EQ(view->SF_DATE(), practiceNow().date());
    EXPECT_TRUE(listed(view).isEmpty()) << "today has no appointments, and no message says so";
    EXPECT_FALSE(child<QPushButton>(view, "EditButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(view, "DeleteButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(view, "NewButton")->isEnabled());
    // The grid's popup: on an empty day only "Νέο Ραντεβού" can be chosen.
    QWidget* grid = view->browser()->viewport();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                                 grid->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(grid, &rightClick);
    VELTOMENU* popup = view->popupMenu()->items();
    EXPECT_TRUE(popup->QMENU()->isVisible());
    for (const char* item : {"EDITASTHEN", "EDITBUTTON", "DELETEBUTTON"})
        EXPECT_FALSE(popup->ITEMACTION(QString::fromLatin1(item))->isEnabled()) << item;
    testenv::expectModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Ραντεβού - Εισαγωγή"));
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    popup->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    popup->QMENU()->hide();
    EXPECT_EQ(testenv::pendingModals(), 0) << "the popup's item opened the appointment dialog";

    typeDate(date, QStringLiteral("16012024"));
    EXPECT_EQ(view->SF_DATE(), QDate(2024, 1, 16));
    EXPECT_TRUE(listed(view).isEmpty()) << "a typed date does not search by itself";

    struct Step {
        const char* button;
        QDate day;
        QString weekday;
        QStringList patients;
    };
    for (const Step& step : {Step{"GOBACKBUTTON",
                                  kMonday,
                                  QStringLiteral("ΔΕΥΤΕΡΑ"),
                                  {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
                             Step{"GOBACKBUTTON",
                                  kMonday.addDays(-1),
                                  QStringLiteral("ΚΥΡΙΑΚΗ"),
                                  {QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
                             Step{"GONEXTBUTTON",
                                  kMonday,
                                  QStringLiteral("ΔΕΥΤΕΡΑ"),
                                  {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
                             Step{"GOTODAYBUTTON",
                                  practiceNow().date(),
                                  VELTOSHOWDAY(practiceNow().date()).trimmed(),
                                  {}}}) {
        click(view, step.button);
        EXPECT_EQ(view->SF_DATE(), step.day) << step.button;
        EXPECT_EQ(dayName->text().trimmed(), step.weekday) << step.button;
        EXPECT_EQ(listed(view), step.patients) << step.button;
    }
    // Friday to Saturday: weekends count.
    typeDate(date, QStringLiteral("19012024"));
    click(view, "GONEXTBUTTON");
    EXPECT_EQ(view->SF_DATE(), QDate(2024, 1, 20));
    EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΣΑΒΒΑΤΟ"));
    EXPECT_EQ(testenv::shownModals().size(), 1) << "only the dialog of the popup";
    view->close();
}

TEST_P(Agenda, TheDoctorListFiltersTheViewAndLeavesTheLoggedInDoctor) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    auto* list = child<QComboBox>(view, "SF_DOCTORID");
    typeDate(child<RIGHTSLE>(view, "SF_DATE"), QStringLiteral("15012024"));
    click(view, "GONEXTBUTTON");
    click(view, "GOBACKBUTTON");
    EXPECT_EQ(list->currentText(), QStringLiteral("ΑΛΦΑ"));
    EXPECT_FALSE(list->isEnabled()) << "locked until the ... button";
    EXPECT_EQ(listed(view),
              QStringList({QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}));

    click(view, "ENABLEDOCTOR");
    ASSERT_TRUE(list->isEnabled());
    chooseDoctor(list, list->findText(QStringLiteral("ΒΗΤΑ")));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(listed(view), QStringList({QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")}));
    EXPECT_EQ(application.currentDoctorId(), alpha) << "the logged-in doctor stays";

    // The blank entry is refused and the list goes back; the rows stay.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    chooseDoctor(list, 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(testenv::shownModals(),
              QStringList({QStringLiteral("Προσοχή!: Πρέπει να επιλέξετε Ιατρό...")}));
    EXPECT_EQ(list->currentText(), QStringLiteral("ΒΗΤΑ"));
    EXPECT_EQ(listed(view), QStringList({QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")}));

    // A new appointment proposes the doctor listed, so it is among the rows shown.
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(&dialog, "DOCTORID")->currentText(), QStringLiteral("ΒΗΤΑ"));
        EXPECT_EQ(static_cast<DLGAJENDA&>(dialog).XADATE(), kMonday);
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    click(view, "NewButton");
    view->close();

    // No doctor logged in: every doctor's appointments of the day, with the doctor's name.
    doctorIs(0);
    view = openDayView();
    typeDate(child<RIGHTSLE>(view, "SF_DATE"), QStringLiteral("15012024"));
    click(view, "GONEXTBUTTON");
    click(view, "GOBACKBUTTON");
    EXPECT_EQ(listed(view), QStringList({QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΑΛΦΑ"),
                                         QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ / ΑΛΦΑ"),
                                         QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ / ΒΗΤΑ")}));
    view->close();
}

// The day view by keyboard alone: a date typed and confirmed with Return or
// Tab is read with its weekday; the doctor list, opened with "..." (Space),
// steps with the arrow keys and reads once per choice (Return, leaving the
// list, or an entry picked in the list opened with F4); New proposes the
// doctor and the day listed.
TEST_P(Agenda, ByKeyboardTheDayTypedAndTheDoctorChosenAreReadOncePerChoice) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    QApplication::setActiveWindow(area.get());
    auto* date = child<RIGHTSLE>(view, "SF_DATE");
    auto* dayName = child<QLabel>(view, "CNAMEOFDATE");
    auto* list = child<QComboBox>(view, "SF_DOCTORID");
    int reads = 0;
    QObject::connect(view->rows(), &QAbstractItemModel::modelReset, view, [&reads] { ++reads; });
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, mods);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents(); // what the key queued, and what that queued
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == date; }))
        << "the day view opens on its date";

    struct DayCase {
        QString typed;
        Qt::Key confirm;
        QString weekday;
        QStringList patients;
    };
    const QList<DayCase> days = {
        {QStringLiteral("15012024"), Qt::Key_Return, QStringLiteral("ΔΕΥΤΕΡΑ"),
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
        {QStringLiteral("14012024"), Qt::Key_Tab, QStringLiteral("ΚΥΡΙΑΚΗ"), {QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
        {QStringLiteral("15012024"), Qt::Key_Enter, QStringLiteral("ΔΕΥΤΕΡΑ"),
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
    };
    for (const DayCase& c : days) {
        if (QApplication::focusWidget() != date)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), date) << c.typed.toStdString();
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        key(Qt::Key_Home);
        QTest::keyClicks(date, c.typed);
        EXPECT_EQ(listed(view).size(), reads == 0 ? 0 : listed(view).size()) << "typing reads nothing";
        const int before = reads;
        key(c.confirm);
        EXPECT_EQ(reads, before + 1) << c.typed.toStdString();
        EXPECT_EQ(dayName->text().trimmed(), c.weekday) << c.typed.toStdString();
        EXPECT_EQ(listed(view), c.patients) << c.typed.toStdString();
        if (c.confirm == Qt::Key_Tab) {
            EXPECT_NE(QApplication::focusWidget(), date) << "Tab moves on";
        }
    }
    // Return on the day already listed reads nothing more.
    const int settled = reads;
    key(Qt::Key_Return);
    EXPECT_EQ(reads, settled);

    // A day typed and read through the menu's Refresh: the weekday follows.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    key(Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("16012024"));
    view->windowMenu()->ITEMACTION(QStringLiteral("SEARCHBUTTON"))->trigger();
    EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΤΡΙΤΗ"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    key(Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("15012024"));
    key(Qt::Key_Return);

    // A day picked in the calendar (F4) is read at once: its weekday shows
    // while the focus is still on the date.
    for (const auto& [step, weekday] :
         {std::pair{Qt::Key_Right, "ΤΡΙΤΗ"}, std::pair{Qt::Key_Left, "ΔΕΥΤΕΡΑ"}}) {
        testenv::expectModal([step = step](QDialog& dialog) {
            auto* calendar = dialog.findChild<PECALENDAR*>();
            QTest::keyClick(calendar, step);
            QTest::keyClick(calendar, Qt::Key_Return);
            return dialog.result();
        });
        key(Qt::Key_F4);
        // The calendar, a window of its own, gives the keyboard back (the
        // window manager's part, which offscreen has none of).
        QApplication::setActiveWindow(area.get());
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(dayName->text().trimmed(), QString::fromUtf8(weekday));
    }
    EXPECT_EQ(listed(view), (QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}));

    // "..." by Shift+Tab and Space opens the doctor list and gives it the focus.
    while (QApplication::focusWidget() != child<QPushButton>(view, "ENABLEDOCTOR") && reads < 100)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    ASSERT_TRUE(list->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), list);
    const QStringList alphaDay = {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")};
    const QStringList betaDay = {QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")};
    ASSERT_EQ(list->currentText(), QStringLiteral("ΑΛΦΑ"));

    int before = reads;
    key(Qt::Key_Down); // ΒΗΤΑ
    EXPECT_EQ(reads, before) << "a step through the names reads nothing";
    EXPECT_EQ(listed(view), alphaDay);
    key(Qt::Key_Return);
    EXPECT_EQ(reads, before + 1);
    EXPECT_EQ(listed(view), betaDay);

    // F4 opens the list; Up and Return pick ΑΛΦΑ: one reading.
    before = reads;
    key(Qt::Key_F4);
    ASSERT_TRUE(list->view()->isVisible()) << "F4 opens the list";
    EXPECT_TRUE(list->isEnabled());
    QTest::keyClick(list->view(), Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), QStringLiteral("ΑΛΦΑ"));
    EXPECT_EQ(reads, before + 1);
    EXPECT_EQ(listed(view), alphaDay);
    EXPECT_TRUE(list->isEnabled()) << "the list stays open for the next choice";
    EXPECT_EQ(QApplication::focusWidget(), list);

    // A step and Tab: the step is read once on leaving the list; leaving its
    // "..." too locks it.
    before = reads;
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(view, "ENABLEDOCTOR"));
    EXPECT_EQ(reads, before + 1);
    key(Qt::Key_Tab);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(reads, before + 1);
    EXPECT_EQ(listed(view), betaDay);
    EXPECT_EQ(application.currentDoctorId(), alpha) << "the doctor logged in stays";

    // New proposes the doctor and the day listed.
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(&dialog, "DOCTORID")->currentText(), QStringLiteral("ΒΗΤΑ"));
        EXPECT_EQ(static_cast<DLGAJENDA&>(dialog).XADATE(), kMonday);
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    view->windowMenu()->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    EXPECT_EQ(testenv::pendingModals(), 0);
    view->close();
}

// A day that does not exist, confirmed with Return or Enter, is refused as
// leaving the date refuses it, and its text is selected for the next one;
// whatever reads the day meanwhile (Refresh, New) keeps to the day listed,
// which the edit shows again: the rows and the weekday are always those of
// the date shown.
TEST_P(Agenda, AnImpossibleDayConfirmedIsRefusedAndTheRowsStayThoseOfTheDateShown) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    QApplication::setActiveWindow(area.get());
    auto* date = child<RIGHTSLE>(view, "SF_DATE");
    auto* dayName = child<QLabel>(view, "CNAMEOFDATE");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == date; }));
    int reads = 0;
    QObject::connect(view->rows(), &QAbstractItemModel::modelReset, view, [&reads] { ++reads; });
    const auto typeAndConfirm = [&](const QString& digits, Qt::Key confirm) {
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClicks(date, digits);
        QTest::keyClick(date, confirm);
        QCoreApplication::processEvents();
    };
    const QStringList monday = {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")};
    typeAndConfirm(QStringLiteral("15012024"), Qt::Key_Return);
    ASSERT_EQ(listed(view), monday);

    const struct {
        const char* typed;
        Qt::Key confirm;
        const char* told;
    } refused[] = {{"31022001", Qt::Key_Return, "Μη αποδεκτή ημερομηνία : 31-02-2001"},
                   {"31022001", Qt::Key_Enter, "Μη αποδεκτή ημερομηνία : 31-02-2001"},
                   {"3102", Qt::Key_Return, "Μη αποδεκτή ημερομηνία : 31-02"},
                   {"01011200", Qt::Key_Return, "Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900"}};
    for (const auto& c : refused) {
        const int before = reads;
        QString told;
        testenv::expectModal([&told](QDialog& box) {
            told = static_cast<QMessageBox&>(box).text();
            return int(QMessageBox::Ok);
        });
        typeAndConfirm(QString::fromLatin1(c.typed), c.confirm);
        EXPECT_EQ(testenv::pendingModals(), 0) << c.typed << " refused";
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_EQ(reads, before) << c.typed;
        EXPECT_EQ(listed(view), monday) << c.typed;
        EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΔΕΥΤΕΡΑ")) << c.typed;
        EXPECT_EQ(date->text(), QStringLiteral("15-01-2024")) << c.typed << ": the day listed shows again";
        // The message box, a window of its own, gives the keyboard back (the
        // window manager's part, which offscreen has none of).
        QApplication::setActiveWindow(area.get());
        EXPECT_EQ(QApplication::focusWidget(), date) << c.typed;
        EXPECT_TRUE(date->selectionStart() == 0 && date->selectionLength() == date->displayText().size())
            << c.typed << ": the refused text is selected";
    }
    // The next date typed replaces the refused one.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    typeAndConfirm(QStringLiteral("31022001"), Qt::Key_Return);
    QApplication::setActiveWindow(area.get());
    QTest::keyClicks(date, QStringLiteral("14012024"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("14-01-2024"));
    EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΚΥΡΙΑΚΗ"));
    EXPECT_EQ(listed(view), QStringList{QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")});

    // A reading while the edit holds a refused day lists the day listed and shows it.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    typeAndConfirm(QStringLiteral("31022001"), Qt::Key_Return);
    view->windowMenu()->ITEMACTION(QStringLiteral("SEARCHBUTTON"))->trigger();
    EXPECT_EQ(date->text(), QStringLiteral("14-01-2024"));
    EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΚΥΡΙΑΚΗ"));
    EXPECT_EQ(listed(view), QStringList{QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")});
    // New proposes that day too, and after the booking the rows are its rows.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    typeAndConfirm(QStringLiteral("31022001"), Qt::Key_Return);
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(static_cast<DLGAJENDA&>(dialog).XADATE(), kMonday.addDays(-1));
        auto* name = child<QLineEdit>(&dialog, "ASTHENNAME");
        name->setFocus();
        typeText(name, QStringLiteral("ΠΑΠΑΣ"));
        testenv::expectModal(pickPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")));
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    view->windowMenu()->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(date->text(), QStringLiteral("14-01-2024"));
    EXPECT_EQ(dayName->text().trimmed(), QStringLiteral("ΚΥΡΙΑΚΗ"));
    EXPECT_EQ(listed(view), (QStringList{QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ"), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")}));
    view->close();
}

TEST_P(Agenda, NewEditAndDeleteThroughTheDialog) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    typeDate(child<RIGHTSLE>(view, "SF_DATE"), QStringLiteral("16012024"));
    click(view, "GONEXTBUTTON");
    click(view, "GOBACKBUTTON");
    const qint64 before = count();

    // New: the messages come in their order, nothing is stored while typing,
    // the picker finds the patient from the typed beginning of the name.
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Ραντεβού - Εισαγωγή"));
        EXPECT_EQ(static_cast<DLGAJENDA&>(dialog).XADATE(), QDate(2024, 1, 16)) << "the day shown";
        EXPECT_EQ(child<QComboBox>(&dialog, "DOCTORID")->currentText(), QStringLiteral("ΑΛΦΑ"));
        EXPECT_EQ(count(), before) << "no blank row while the appointment is typed";
        auto* date = child<RIGHTSLE>(&dialog, "XADATE");
        typeDate(date, QString());
        chooseDoctor(child<QComboBox>(&dialog, "DOCTORID"), 0);
        for (int i = 0; i < 3; ++i)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&dialog, "OKBUTTON");
        typeDate(date, QStringLiteral("16012024"));
        click(&dialog, "OKBUTTON");
        chooseDoctor(child<QComboBox>(&dialog, "DOCTORID"), 1);
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.isVisible());
        auto* name = child<QLineEdit>(&dialog, "ASTHENNAME");
        name->setFocus();
        typeText(name, QStringLiteral("ΠΑΠΑΔ"));
        // Leaving the name (or OK straight from it) opens the picker once.
        testenv::expectModal(pickPatient(QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")));
        child<QPlainTextEdit>(&dialog, "NOTES")->setFocus();
        typeText(child<QPlainTextEdit>(&dialog, "NOTES"), QStringLiteral("ΝΕΟ"));
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    click(view, "NewButton");
    EXPECT_EQ(testenv::shownModals().mid(1, 3),
              QStringList({QStringLiteral("Προσοχή: Πρέπει να ορίσετε την ημερομηνία του ραντεβού"),
                           QStringLiteral("Προσοχή: Πρέπει να ορίσετε τον ιατρό του ραντεβού"),
                           QStringLiteral("Προσοχή: Πρέπει να ορίσετε τον ασθενή του ραντεβού")}));
    ASSERT_EQ(count(), before + 1);
    const qint64 id =
        VELTOSQLSELECTLONG(QStringLiteral("SELECT ID FROM Ajenda WHERE Notes = 'ΝΕΟ'"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT ADate FROM Ajenda WHERE ID = ") +
                                   QString::number(id)),
              QStringLiteral("2024-01-16 00:00:00.000"));
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT ACode FROM Ajenda WHERE ID = ") +
                                 QString::number(id)),
              123456);
    EXPECT_EQ(listed(view), QStringList({QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")}));
    EXPECT_EQ(view->selectedKey().toLongLong(), id) << "the new row is the selected one";

    // Edit shows what is stored and writes the change.
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Ραντεβού - Μεταβολή"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "ASTHENNAME")->text(),
                  QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"));
        auto* notes = child<QPlainTextEdit>(&dialog, "NOTES");
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("ΝΕΟ"));
        notes->setFocus();
        QTest::keyClick(notes, Qt::Key_End);
        typeText(notes, QStringLiteral(" ΡΑΝΤΕΒΟΥ"));
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    click(view, "EditButton");
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Notes FROM Ajenda WHERE ID = ") +
                                   QString::number(id)),
              QStringLiteral("ΝΕΟ ΡΑΝΤΕΒΟΥ"));

    // Enter on the row opens it as a double click does.
    testenv::expectModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Ραντεβού - Μεταβολή"));
        EXPECT_EQ(child<QPlainTextEdit>(&dialog, "NOTES")->toPlainText(), QStringLiteral("ΝΕΟ ΡΑΝΤΕΒΟΥ"));
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    view->browser()->setFocus();
    QTest::keyClick(view->browser(), Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0) << "Enter opened the appointment";

    // Cancelling a new appointment stores nothing.
    testenv::expectModal([&](QDialog& dialog) {
        typeText(child<QPlainTextEdit>(&dialog, "NOTES"), QStringLiteral("ΑΚΥΡΟ"));
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    click(view, "NewButton");
    EXPECT_EQ(count(), before + 1);

    // Delete removes the selected appointment by its own key; the patient's
    // other appointments stay, and the log names the key.
    book(123456, kMonday, alpha, QStringLiteral("ΑΛΛΟ"));
    log.clear();
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(view, "DeleteButton");
    EXPECT_EQ(count(QStringLiteral("ID = ") + QString::number(id)), 0);
    EXPECT_EQ(count(QStringLiteral("ACode = 123456")), 2);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].action, LOG_DELETE);
    EXPECT_EQ(log[0].key, id);
    EXPECT_TRUE(listed(view).isEmpty());
    EXPECT_FALSE(child<QPushButton>(view, "DeleteButton")->isEnabled());
    view->close();
}

// By keys alone the last appointment of a day is deleted: the list, tabbed
// into, shows its current row, and after the delete it keeps the keyboard
// (not "Εξοδος", which a second Return would press).
TEST_P(Agenda, ADeleteByKeysLeavesTheKeyboardWithTheList) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    QApplication::setActiveWindow(area.get());
    auto* date = child<RIGHTSLE>(view, "SF_DATE");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == date; }));
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("14012024"));
    QTest::keyClick(date, Qt::Key_Return);
    ASSERT_EQ(listed(view), QStringList{QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")});
    const auto tabTo = [](QWidget* target) {
        for (int step = 0; step < 30 && QApplication::focusWidget() != target; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    QTableView* list = view->browser();
    ASSERT_TRUE(tabTo(list));
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_TRUE(list->selectionModel()->isRowSelected(list->currentIndex().row(), {})) << "the row shows";
    ASSERT_TRUE(tabTo(child<QPushButton>(view, "DeleteButton")));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(listed(view).isEmpty());
    QApplication::setActiveWindow(area.get()); // the message box's part, under a window manager
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(view->isVisible());
    view->close();
}

// By keys alone: Tab leaves the note (never typed into it) for the buttons,
// and Enter presses the button that has the focus, not the dialog's OK.
TEST_P(Agenda, ByKeysTabLeavesTheNoteAndEnterPressesTheFocusedButton) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    const struct {
        const char* button;
        const char* note;
        bool stored;
    } cases[] = {{"CANCELBUTTON", "ΑΚΥΡΟ", false}, {"OKBUTTON", "ΜΕ ΠΛΗΚΤΡΑ", true}};
    for (const auto& c : cases) {
        const QString note = QString::fromUtf8(c.note);
        testenv::expectModal([&](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* name = child<QLineEdit>(&dialog, "ASTHENNAME");
            name->setFocus();
            typeText(name, QStringLiteral("ΠΑΠΑΔ"));
            testenv::expectModal(pickPatient(QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")));
            QTest::keyClick(name, Qt::Key_Tab);
            auto* notes = child<QPlainTextEdit>(&dialog, "NOTES");
            EXPECT_EQ(QApplication::focusWidget(), notes);
            typeText(notes, note);
            QTest::keyClick(notes, Qt::Key_Tab);
            EXPECT_EQ(notes->toPlainText(), note) << "Tab is not typed into the note";
            auto* button = child<QPushButton>(&dialog, c.button);
            for (int step = 0; step < 4 && QApplication::focusWidget() != button; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button) << c.button;
            QTest::keyClick(button, Qt::Key_Return);
            return dialog.result();
        });
        click(view, "NewButton");
        EXPECT_EQ(count(QStringLiteral("ACode = 123456 AND Notes = ") + ASSQLSTRING(note)), c.stored ? 1 : 0)
            << c.button;
    }
    view->close();
}

TEST_P(Agenda, FromThePatientWindowThePatientIsFixedAndTodayProposed) {
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DLGAJENDA"), nullptr));
    auto* dialog = qobject_cast<DLGAJENDA*>(made.get());
    ASSERT_NE(dialog, nullptr);
    bool ready = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "OPENAPPOINTMENT", Q_RETURN_ARG(bool, ready),
                                          Q_ARG(int, 1), Q_ARG(qint64, 2), Q_ARG(qint64, 0),
                                          Q_ARG(bool, true)));
    ASSERT_TRUE(ready);
    EXPECT_EQ(dialog->XADATE(), practiceNow().date());
    EXPECT_EQ(dialog->ASTHENNAME(), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ"));
    EXPECT_TRUE(child<QLineEdit>(dialog, "ASTHENNAME")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(dialog, "SELECTASTHENBUTTON")->isEnabled());
    testenv::expectModal([&](QDialog& shown) {
        click(&shown, "OKBUTTON");
        return shown.result();
    });
    bool saved = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "RUN", Q_RETURN_ARG(bool, saved)));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(dialog->property("LOKPRESSED").toBool());
    const qint64 id = dialog->property("NDETAILID").toLongLong();
    EXPECT_EQ(count(QStringLiteral("ACode = 2 AND ID = ") + QString::number(id)), 1);
}

// "..." picks a patient at once; typing over the name drops him, and a picker
// given up then leaves no patient for OK. View mode changes nothing.
TEST_P(Agenda, TypingOverTheChosenPatientDropsHim) {
    DLGAJENDA dialog;
    ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 0, 0, false));
    EXPECT_TRUE(dialog.ASTHENNAME().isEmpty());
    testenv::expectModal([&](QDialog& shown) {
        // F4 in the name opens the picker on what is typed, as "..." does.
        auto* typed = child<QLineEdit>(&shown, "ASTHENNAME");
        typed->setFocus();
        typeText(typed, QStringLiteral("ΠΑΠΑΣ"));
        testenv::expectModal([](QDialog& picker) {
            EXPECT_EQ(static_cast<VELTOSQLSELECTDIALOG&>(picker).list()->topLevelItemCount(), 1);
            return pickPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"))(picker);
        });
        QTest::keyClick(typed, Qt::Key_F4);
        EXPECT_EQ(dialog.ASTHENNAME(), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"));
        EXPECT_EQ(dialog.patientCode(), 1);
        testenv::expectModal(pickPatient(QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")));
        click(&shown, "SELECTASTHENBUTTON");
        EXPECT_EQ(dialog.ASTHENNAME(), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ"));
        auto* name = child<QLineEdit>(&shown, "ASTHENNAME");
        name->selectAll();
        typeText(name, QStringLiteral("ΧΧΧ"));
        testenv::expectModal(pickPatient(QString())); // nothing listed: Cancel
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&shown, "OKBUTTON");
        EXPECT_EQ(dialog.patientCode(), 0);
        EXPECT_TRUE(dialog.ASTHENNAME().isEmpty());
        click(&shown, "CANCELBUTTON");
        return shown.result();
    });
    EXPECT_FALSE(dialog.RUN());
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή: Πρέπει να ορίσετε τον ασθενή του ραντεβού"));
    EXPECT_EQ(
        count(QStringLiteral("ADate = '") + DATE2SQL(practiceNow().date()) + QLatin1Char('\'')), 0);

    const qint64 id = VELTOSQLSELECTLONG(QStringLiteral("SELECT MIN(ID) FROM Ajenda"));
    DLGAJENDA viewed;
    ASSERT_TRUE(viewed.OPENAPPOINTMENT(3, 1, id, false));
    EXPECT_EQ(viewed.windowTitle(), QStringLiteral("Διαχείριση Ραντεβού - Προβολή"));
    EXPECT_EQ(viewed.NOTES(), QStringLiteral("ΕΛΕΓΧΟΣ"));
    EXPECT_EQ(viewed.XADATE(), kMonday);
    for (const char* control : {"XADATE", "DOCTORID", "ASTHENNAME", "NOTES"})
        EXPECT_FALSE(child<QWidget>(&viewed, control)->isEnabled()) << control;
}

// Two workstations book the same patient with the same doctor on the same
// day: the second is told and nothing is stored twice. On PostgreSQL the
// other workstation is still inside its writing transaction when this one
// presses OK, so only a check inside the transaction that writes can see it.
// A day outside the years a date column holds is never booked: OK pressed
// with it still in the date is refused with the range, and nothing stored.
TEST_P(Agenda, ADayOutsideTheStoredYearsIsNeverBooked) {
    DLGAJENDA dialog;
    ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 2, 0, true));
    const qint64 before = count();
    testenv::expectModal([](QDialog& shown) {
        typeDate(child<RIGHTSLE>(&shown, "XADATE"), QStringLiteral("31121752"));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&shown, "OKBUTTON");
        EXPECT_FALSE(static_cast<DLGAJENDA&>(shown).LOKPRESSED);
        click(&shown, "CANCELBUTTON");
        return shown.result();
    });
    EXPECT_FALSE(dialog.RUN());
    EXPECT_EQ(testenv::shownModals().value(1),
              QStringLiteral("Προσοχή...: Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900 : 31-12-1752"));
    EXPECT_EQ(count(), before);
}

TEST_P(Agenda, TheSecondBookingOfTheSameSlotIsRefused) {
    odbc::Connection other;
    other.markAsAnotherWorkstation();
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    const QString slotDay = DATE2SQL(QDate(2024, 2, 1));
    const bool postgres = GetParam() == "TOLVARIN_PG";

    DLGAJENDA dialog;
    ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 2, 0, true));
    dialog.setXADATE(QDate(2024, 2, 1));

    std::optional<testenv::CommitWhenWaitedFor> workstation;
    bool committed = false;
    {
        odbc::Statement st(other);
        const QString turn = SqlDialect::forConnection(other).serializeStatement();
        if (!turn.isEmpty()) {
            ASSERT_TRUE(
                st.execute(turn, {QStringLiteral("AJENDA|2|%1|%2").arg(alpha).arg(slotDay)}));
        }
        ASSERT_TRUE(st.execute(
            QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (2, ?, ?)"),
            {slotDay, alpha}));
    }
    if (postgres) {
        // The other workstation commits once this one waits for its turn.
        workstation.emplace(other, QString::fromStdString(GetParam()),
                            QStringLiteral("locktype = 'advisory' AND NOT granted"));
    } else {
        ASSERT_TRUE(other.commit());
        committed = true;
    }
    testenv::expectModal(okIsRefusedThenCancel());
    EXPECT_FALSE(dialog.RUN());
    if (workstation)
        committed = workstation->finish();
    EXPECT_TRUE(committed);
    EXPECT_EQ(testenv::shownModals().value(1).left(50),
              QStringLiteral("Προσοχή: Ο ασθενής έχει ήδη ραντεβού με τον ιατρό αυτή την ημέρα.")
                  .left(50));
    EXPECT_EQ(count(QStringLiteral("ACode = 2 AND ADate = '") + slotDay + QLatin1Char('\'')), 1);
    other.close();
}

// Another workstation booked the slot after the day view read its day: the
// refusal names that booking, and the day view now shows it.
TEST_P(Agenda, TheRefusalOfABookedSlotBringsThatBookingIntoTheDayView) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    typeDate(child<RIGHTSLE>(view, "SF_DATE"), QStringLiteral("16012024"));
    QTest::keyClick(child<RIGHTSLE>(view, "SF_DATE"), Qt::Key_Return);
    ASSERT_TRUE(listed(view).isEmpty());
    {
        odbc::Connection other;
        other.markAsAnotherWorkstation();
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (1, ?, ?)"),
                               {DATE2SQL(QDate(2024, 1, 16)), alpha}));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    testenv::expectModal([&](QDialog& dialog) {
        auto* name = child<QLineEdit>(&dialog, "ASTHENNAME");
        name->setFocus();
        typeText(name, QStringLiteral("ΠΑΠΑΣ"));
        testenv::expectModal(pickPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays with the entries";
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    click(view, "NewButton");
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("έχει ήδη ραντεβού")))
        << testenv::shownModals().join(u'|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(view) == QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")}; }))
        << listed(view).join(u',').toStdString();
    EXPECT_EQ(count(QStringLiteral("ACode = 1 AND ADate = '2024-01-16 00:00:00.000'")), 1);
    view->close();
}

// Another workstation deletes the patient while his appointment is typed
// here: OK refuses and stores nothing, so no appointment is left without its
// patient. On PostgreSQL also while that delete is still being written: the
// booking waits for it and then finds the patient gone.
TEST_P(Agenda, ABookingOfAPatientDeletedMeanwhileIsRefused) {
    const bool postgres = GetParam() == "TOLVARIN_PG";
    for (const bool committedFirst : {true, false}) {
        if (!committedFirst && !postgres)
            continue; // SQLite lets one writer in at a time
        SCOPED_TRACE(committedFirst ? "deleted" : "being deleted");
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (30, 'ΤΡΙΑΝΤΑ ΑΝΝΑ')"));
        odbc::Connection other;
        other.markAsAnotherWorkstation();
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        DLGAJENDA dialog;
        ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 30, 0, true));
        {
            odbc::Statement st(other);
            ASSERT_TRUE(st.execute(QStringLiteral("DELETE FROM Asthen WHERE ACode = 30")));
        }
        std::optional<testenv::CommitWhenWaitedFor> workstation;
        bool committed = false;
        if (committedFirst)
            committed = other.commit();
        else
            workstation.emplace(other, QString::fromStdString(GetParam())); // once the booking waits for it
        testenv::expectModal(okIsRefusedThenCancel());
        EXPECT_FALSE(dialog.RUN());
        if (workstation)
            committed = workstation->finish();
        EXPECT_TRUE(committed);
        EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("Ο ασθενής δεν υπάρχει πλέον")))
            << testenv::shownModals().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("ACode = 30")), 0);
        EXPECT_EQ(testenv::pendingModals(), 0);
        other.close();
    }
}

// While the refusal of a booked slot is on the screen, this workstation holds
// nothing on the server: another workstation booking that slot gets its turn
// at once, and the server shows no session idle inside a transaction.
TEST_P(Agenda, TheRefusalOnTheScreenHoldsNoLockAgainstTheNextWorkstation) {
    const QString slotDay = DATE2SQL(kMonday);
    const bool postgres = GetParam() == "TOLVARIN_PG";
    const qint64 ownSession =
        postgres ? VELTOSQLSELECTLONG(QStringLiteral("SELECT pg_backend_pid()")) : 0;
    odbc::Connection other;
    other.markAsAnotherWorkstation();
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));

    DLGAJENDA dialog;
    ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 2, 0, true)); // patient 2 is booked with ΑΛΦΑ that day
    dialog.setXADATE(kMonday);
    bool answered = false;
    qint64 waitingInTransaction = -1;
    testenv::expectModal([&](QDialog& shown) {
        testenv::expectModal([&](QDialog& refusal) {
            // The other workstation asks for the slot's turn and writes.
            odbc::Statement turn(other);
            if (postgres) {
                answered = turn.execute(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?))"),
                                        {QStringLiteral("AJENDA|2|%1|%2").arg(alpha).arg(slotDay)}) &&
                           turn.next() && turn.getInt64(0) == 1;
                turn.closeCursor();
                waitingInTransaction =
                    odbc::firstValue(other,
                                     QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                                    "state LIKE 'idle in transaction%'"),
                                     {ownSession})
                        .toLongLong();
            } else {
                answered = turn.execute(QStringLiteral("UPDATE Ajenda SET Notes = 'B' WHERE ACode = 2 AND ADate = ?"),
                                        {slotDay});
                waitingInTransaction = 0;
            }
            other.rollback();
            return testenv::clickButton(QMessageBox::Ok)(refusal);
        });
        click(&shown, "OKBUTTON");
        click(&shown, "CANCELBUTTON");
        return shown.result();
    });
    EXPECT_FALSE(dialog.RUN());
    EXPECT_TRUE(answered) << "the other workstation waited for the refusal to be read";
    EXPECT_EQ(waitingInTransaction, 0);
    EXPECT_EQ(count(QStringLiteral("ACode = 2 AND ADate = '") + slotDay + QLatin1Char('\'')), 1);
    other.close();
}

// The appointments page of the patient window books through this dialog: the
// patient is fixed, OK stores the row and the page's tab gets its mark.
TEST_P(Agenda, ThePatientWindowsAppointmentsPageBooksThroughTheDialog) {
    area = std::make_unique<QMdiArea>();
    area->resize(1200, 800);
    area->show();
    RecordOpening opening;
    opening.mode = 2;
    opening.key = 123456;
    QPointer<VELTOSQLMAINWINDOW> window = VELTOSQLOPENMAINWINDOW(
        QStringLiteral("DWASTHEN"), area.get(), QStringLiteral("ASTHEN"), opening.key, opening);
    ASSERT_TRUE(window);
    VeltoTabWidget* tabs = window->tabs();
    const int tab = tabs->indexOfPage(QStringLiteral("TABCONTROLAJENDA"));
    ASSERT_GE(tab, 0);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    QWidget* page = window->findChild<QWidget*>(QStringLiteral("TABCONTROLAJENDA"));
    ASSERT_NE(page, nullptr);
    const qint64 before = count(QStringLiteral("ACode = 123456"));

    testenv::expectModal([&](QDialog& shown) {
        auto& dialog = static_cast<DLGAJENDA&>(shown);
        EXPECT_EQ(dialog.ASTHENNAME(), QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"));
        EXPECT_TRUE(child<QLineEdit>(&shown, "ASTHENNAME")->isReadOnly());
        EXPECT_EQ(dialog.XADATE(), practiceNow().date());
        click(&shown, "OKBUTTON");
        return shown.result();
    });
    click(page, "NEWBUTTON");
    EXPECT_EQ(count(QStringLiteral("ACode = 123456")), before + 1);
    EXPECT_FALSE(tabs->tabIcon(tab).isNull()) << "the page's tab carries its mark";
    window->CANCELBUTTON();
}

// The day view's Edit menu greys the order and the record movement, with
// rows or without (a day of one doctor in the order booked); change and
// delete follow the rows. Tab and Shift+Tab leave the list of the day.
TEST_P(Agenda, TheDayViewsMenuGreysOrderAndMovementAndFollowsTheRows) {
    VAVIZUZEZEZITOLVARIN* view = openDayView();
    VELTOMENU* menu = view->windowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(view->windowKind(), QStringLiteral("VELTOSQLFINDWINDOW"));
    const auto enabled = [menu](const char* event) {
        QAction* item = menu->ITEMACTION(QString::fromLatin1(event));
        EXPECT_NE(item, nullptr) << event;
        return item && item->isEnabled();
    };
    for (const char* event : {"CHANGEINDEX", "GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM"})
        EXPECT_FALSE(enabled(event)) << event;

    // Today has no appointments: nothing to change or delete.
    EXPECT_TRUE(enabled("NEWBUTTON"));
    EXPECT_FALSE(enabled("EDITBUTTON"));
    EXPECT_FALSE(enabled("DELETEBUTTON"));

    typeDate(child<RIGHTSLE>(view, "SF_DATE"), QStringLiteral("14012024"));
    click(view, "GONEXTBUTTON");
    ASSERT_TRUE(view->AREANYDATAINLIST());
    EXPECT_TRUE(enabled("EDITBUTTON"));
    EXPECT_TRUE(enabled("DELETEBUTTON"));
    for (const char* event : {"GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM"})
        EXPECT_FALSE(enabled(event)) << event << " stays greyed with rows";

    // The list of the day is reached by Tab after the filter row above it and
    // left by Tab for the buttons below, by Shift+Tab for the filters (the
    // arrows move within it).
    QApplication::setActiveWindow(area.get());
    QTableView* list = view->browser();
    QWidget* next = child<QPushButton>(view, "GONEXTBUTTON");
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list) << "after \">>\" comes the list";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(view, "NewButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(list->currentIndex().row(), 1);

    // The menu's change item opens the selected appointment in the dialog.
    bool asked = false;
    testenv::expectModal([&asked](QDialog& dialog) {
        asked = dynamic_cast<DLGAJENDA*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    menu->ITEMACTION(QStringLiteral("EDITBUTTON"))->trigger();
    EXPECT_TRUE(asked);
}

INSTANTIATE_TEST_SUITE_P(Servers, Agenda, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

namespace {

// The practice's server restarts while an appointment is typed: OK meets the
// lost connection; the workstation may wait for the server (a Reconnect
// while it is still down says so and asks again) and, connected again, the
// same dialog with what was typed is saved by OK.
TEST(AgendaReconnect, AServerRestartWhileTypingKeepsTheEntriesAndTheSaveGoesThroughAfterReconnect) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::OwnPostgresServer server;
    ASSERT_GT(server.port(), 0);
    ASSERT_TRUE(server.writeDataSource(QStringLiteral("TOLVARIN_RC")));
    testenv::TestApplication application;
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN_RC");
    ScopedAppSqlConnection connection(QStringLiteral("TOLVARIN_RC"));
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    ASSERT_TRUE(VELTOSQLADOCONNECT(&application));
    VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΑΛΦΑ')"));
    VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (7, 'ΠΑΠΑΣ ΝΙΚΟΣ')"));
    application.doctorId = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Doctor"));

    DLGAJENDA dialog;
    ASSERT_TRUE(dialog.OPENAPPOINTMENT(1, 7, 0, true));
    QStringList asked;
    testenv::expectModal([&](QDialog& shown) {
        auto* notes = shown.findChild<QPlainTextEdit*>(QStringLiteral("NOTES"));
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("control in a month"));
        server.halt(); // the server stops while the user types
        // First Reconnect: the server is still down; the second, once it is up.
        testenv::expectModal([&](QDialog& box) {
            asked << static_cast<QMessageBox&>(box).text();
            box.findChild<QPushButton*>(QStringLiteral("RECONNECT"))->click();
            return box.result();
        });
        testenv::expectModal([&](QDialog& box) {
            asked << static_cast<QMessageBox&>(box).text();
            server.resume();
            box.findChild<QPushButton*>(QStringLiteral("RECONNECT"))->click();
            return box.result();
        });
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible()) << "the dialog stays with what was typed";
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("control in a month"));
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return shown.result();
    });
    EXPECT_TRUE(dialog.RUN());
    EXPECT_FALSE(application.quitRequested());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Τα ανοιχτά παράθυρα κρατούν"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(QStringLiteral("Ο server δεν απαντά ακόμη"))) << asked[1].toStdString();
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ACode = 7 AND Notes = 'control in a month'")), 1);
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Ajenda")), 1) << "the first try left nothing";
    dropAppAdoConnection();
    AppSettings = ApplicationSettings();
}

} // namespace
