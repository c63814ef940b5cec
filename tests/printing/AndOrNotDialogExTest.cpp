// The wide AND/OR/NOT dialog with a pick-many dialog behind its add buttons.
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "dialogs/ListSelectDialog.h"
#include "gui/DialogResource.h"
#include "printing/filters/AndOrNotDialogEx.h"
#include "printing/filters/AndOrNotPickers.h"

using DialogResource::control;
using testenv::expectModal;

namespace {

// A real mouse click on the button with this object name, so the dialog's own click handling runs.
void pressButton(QWidget* dialog, const char* name) {
    QTest::mouseClick(control<QPushButton>(dialog, QLatin1String(name)), Qt::LeftButton);
}

// Texts in the order shown, so comparisons check the order too.
QStringList listTexts(const QListWidget* list) {
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

// A pick-many dialog over the items of the picker parameters; it remembers the
// existing selection it was handed.
struct FakePicker {
    // What the last call handed over. It is stored before the dialog runs, so it is set even when
    // the user leaves without OK.
    EntryList seen;
    // The returned function keeps a pointer to this object, so the object must outlive its
    // registration. The tests register an empty picker at their end for that reason.
    AndOrNotMultiSelectPicker function() {
        return [this](QWidget* owner, const QVariantList& params, int, int,
                      const EntryList& existing) -> std::optional<EntryList> {
            seen = existing;
            ListSelectParams p;
            // The rows come from the first picker parameter, the list a test passes to
            // SETMULTISELECT, and not from a query.
            p.useItems = true;
            for (const QVariant& item : params.value(0).toList())
                p.items << item.toList();
            VELTOLISTSELECTDIALOG dialog(owner, p);
            runModal(dialog);
            // No value means the user left without OK, which the caller must tell apart from an
            // empty choice.
            if (!dialog.LACCEPTCHANGES)
                return std::nullopt;
            EntryList chosen;
            // Each row is cut down to text and whole-number id, the shape of the entries the lists
            // hold.
            for (const QVariantList& row : dialog.ARETURNARRAY)
                chosen << QVariantList{row.value(0), row.value(1).toInt()};
            return chosen;
        };
    }
};

// Marks the items with these texts in the pick-many dialog and presses OK (or Exit).
std::function<int(QDialog&)> choose(const QStringList& texts, bool accept = true) {
    // Texts and flag are captured by value because the function runs later, when the modal opens.
    // Each text must be in the list, since the first match is used unchecked.
    return [texts, accept](QDialog& d) {
        QListWidget* list = static_cast<VELTOLISTSELECTDIALOG&>(d).ITEMLIST();
        for (const QString& text : texts)
            list->findItems(text, Qt::MatchExactly).first()->setSelected(true);
        pressButton(&d, accept ? "OKBUTTON" : "CANCELBUTTON");
        return d.result();
    };
}

// Text and id: the text is what the lists show, the id is what ends up in the condition.
const QVariantList kItems{QVariantList{QStringLiteral("Alpha"), 3},
                          QVariantList{QStringLiteral("Beta"), 5},
                          QVariantList{QStringLiteral("Gamma"), 7}};

} // namespace

// In SQL mode the choice replaces the list: Alpha was there, Beta and Gamma are chosen, and Alpha
// is gone.
TEST(AndOrNotDialogEx, SqlModeHandsTheListToThePickerAndTakesItsChoice) {
    FakePicker picker;
    // The flag names the mode the picker serves: true here for SQL, false in the DBF test.
    setAndOrNotMultiSelectPicker(true, picker.function());
    // relationArray takes the lists in the order AND, OR, NOT, so Alpha starts under OR.
    VELTOANDORNOTDIALOGEX dialog(nullptr,
                                 {QStringLiteral("Χρηστών"), QString(), QString(), QString(),
                                  relationArray({{}, {{QStringLiteral("Alpha"), 3}}, {}})});
    // kItems is wrapped once more so that it arrives as one parameter; passed bare, its three rows
    // would be three parameters.
    dialog.SETMULTISELECT(QVariantList{QVariant(kItems)}, 200, 300);
    dialog.CEVALUATEDEXPR = QStringLiteral("SMSLogSQL.SUserID");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Χρηστών"));
    expectModal([&picker](QDialog& d) {
        auto& dlg = static_cast<VELTOANDORNOTDIALOGEX&>(d);
        // Handlers have to be registered before the click that opens their dialog, because the
        // click does not return until that dialog has closed.
        expectModal(choose({QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        pressButton(&d, "ADDORBUTTON");
        EXPECT_EQ(picker.seen, (EntryList{{QStringLiteral("Alpha"), 3}}));
        EXPECT_EQ(listTexts(dlg.LISTBOXOR()),
                  (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        // Leaving the picker without OK leaves the list as it was.
        expectModal(choose({QStringLiteral("Alpha")}, false));
        pressButton(&d, "ADDORBUTTON");
        EXPECT_EQ(listTexts(dlg.LISTBOXOR()),
                  (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        pressButton(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    // The ids of Beta and Gamma; Alpha's 3 must not come back from the starting selection.
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("(SMSLogSQL.SUserID IN (5,7))"));
    EXPECT_TRUE(dialog.CFILTERTEXT.isEmpty());
    // Takes the picker out before the local object it points to is destroyed.
    setAndOrNotMultiSelectPicker(true, {});
}

// In DBF mode a choice is added to what is listed, so picking Beta twice gives two entries.
TEST(AndOrNotDialogEx, DbfModeAppendsTheChoiceAndEnglishCaptions) {
    FakePicker picker;
    setAndOrNotMultiSelectPicker(false, picker.function());
    // Switched on just for the constructor, so the captions checked below were fixed when the
    // dialog was built.
    GLFORCEENGLISH = true;
    VELTOANDORNOTDIALOGEX dialog(
        nullptr, {QStringLiteral("Users"), QString(), QString(), QString(), QVariantList{}});
    GLFORCEENGLISH = false;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Selection of Users"));
    EXPECT_EQ(control<QPushButton>(&dialog, QStringLiteral("ADDNOTBUTTON"))->text(),
              QStringLiteral("Add"));
    EXPECT_EQ(control<QPushButton>(&dialog, QStringLiteral("DELETEANDBUTTON"))->text(),
              QStringLiteral("Delete"));
    // This caption stays Greek even with English forced, unlike the captions of the add and delete
    // buttons.
    EXPECT_EQ(control<QPushButton>(&dialog, QStringLiteral("CANCELBUTTON"))->text(),
              QStringLiteral("Εξοδος"));
    dialog.sqlMode = false;
    dialog.SETMULTISELECT(QVariantList{QVariant(kItems)}, 200, 300);
    dialog.CEVALUATEDEXPR = QStringLiteral("E");
    expectModal([](QDialog& d) {
        expectModal(choose({QStringLiteral("Beta")}));
        pressButton(&d, "ADDNOTBUTTON");
        expectModal(choose({QStringLiteral("Beta")}));
        pressButton(&d, "ADDNOTBUTTON");
        EXPECT_EQ(listTexts(static_cast<VELTOANDORNOTDIALOGEX&>(d).LISTBOXNOT()),
                  (QStringList{QStringLiteral("Beta"), QStringLiteral("Beta")}));
        pressButton(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    // The duplicate is not merged: two entries with id 5 give two comparisons joined by .OR.
    // inside the .NOT.
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("(.NOT.(E = 5.OR. E = 5))"));
    setAndOrNotMultiSelectPicker(false, {});
}

// Without a picker of its own the wide dialog opens the program's SQL pick-many
// dialog with the parameters its creator gave and the entries listed now.
TEST(AndOrNotDialogEx, ProgramPickManyDialogTakesTheListedEntries) {
    setAndOrNotMultiSelectPicker(true, sqlPickManyPicker());
    VELTOANDORNOTDIALOGEX dialog(nullptr,
                                 {QStringLiteral("Ιατρών"), QString(), QString(), QString(),
                                  relationArray({{{QStringLiteral("Alpha"), 3}}, {}, {}})});
    // Just the caption is filled in; the entry checked in the picker comes from the AND list, not
    // from these parameters.
    SqlMultiSelectParams params;
    params.search.caption = QStringLiteral("Ιατρού");
    dialog.SETMULTISELECT(QVariantList{QVariant::fromValue(params)}, 200, 300);
    dialog.CEVALUATEDEXPR = QStringLiteral("Doctor.BaId");
    expectModal([](QDialog& d) {
        auto& dlg = static_cast<VELTOANDORNOTDIALOGEX&>(d);
        expectModal([](QDialog& pick) {
            auto* many = qobject_cast<VELTOSQLMULTISELECTDIALOG*>(&pick);
            EXPECT_NE(many, nullptr);
            EXPECT_EQ(pick.windowTitle(), QStringLiteral("Επιλογή Ιατρού"));
            // EXPECT_NE does not stop the handler, so the pointer is tested again before use. OK
            // is pressed in either case; otherwise the modal would stay open.
            if (many) {
                EXPECT_EQ(listTexts(many->itemList()), QStringList{QStringLiteral("Alpha")});
            }
            // OK without touching the list hands the same entry back, and Alpha stays listed once
            // under AND.
            pressButton(&pick, "OKBUTTON");
            return pick.result();
        });
        pressButton(&d, "ADDANDBUTTON");
        EXPECT_EQ(listTexts(dlg.LISTBOXAND()), QStringList{QStringLiteral("Alpha")});
        pressButton(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    // One AND value is written as an equality, not as a list of one.
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("(Doctor.BaId = 3)"));
    setAndOrNotMultiSelectPicker(true, {});
}
