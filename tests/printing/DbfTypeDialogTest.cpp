// The DBF character-set question as a user answers it.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "printing/reports/DbfTypeDialog.h"

// The type is 1 for OEM and 2 for ANSI, and 0 whenever the dialog is left without OK, even if a
// button had been chosen.
TEST(DbfTypeDialog, TheChoiceComesBackOnlyThroughOk) {
    struct Case {
        const char* name;
        std::function<void(DLWDBFTYPE&)> answer;
        bool fromOk;
        int type;
    };
    const auto click = [](DLWDBFTYPE& d, const char* button) {
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QLatin1String(button)),
                          Qt::LeftButton);
    };
    // With nothing chosen, OK still gives 2, so ANSI is the fallback. Both ways out without OK
    // choose OEM first, to show that the choice is discarded.
    const Case cases[] = {
        {"OEM",
         [&](DLWDBFTYPE& d) {
             d.OEMBUTTON()->click();
             click(d, "OKBUTTON");
         },
         true, 1},
        {"ANSI",
         [&](DLWDBFTYPE& d) {
             d.ANSIBUTTON()->click();
             click(d, "OKBUTTON");
         },
         true, 2},
        {"nothing chosen", [&](DLWDBFTYPE& d) { click(d, "OKBUTTON"); }, true, 2},
        {"exit",
         [&](DLWDBFTYPE& d) {
             d.OEMBUTTON()->click();
             click(d, "CANCELBUTTON");
         },
         false, 0},
        {"close box",
         [&](DLWDBFTYPE& d) {
             d.OEMBUTTON()->click();
             d.close();
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that no choice carries over and both buttons start
        // unchecked.
        DLWDBFTYPE dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Τύπος Dbf αρχείου"));
        EXPECT_FALSE(dialog.OEMBUTTON()->isChecked() || dialog.ANSIBUTTON()->isChecked());
        // Capturing c by reference is enough, since the answer runs inside runModal in the same
        // pass of the loop.
        testenv::expectModal([&c](QDialog& d) {
            c.answer(static_cast<DLWDBFTYPE&>(d));
            return d.result();
        });
        runModal(dialog);
        EXPECT_EQ(dialog.LFROMOKBUTTON, c.fromOk);
        EXPECT_EQ(dialog.NDBFTYPE, c.type);
    }
}
