// Re-confirming a code before a task, as the user types it.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/DoctorLogin.h"
#include "app/PasswordConfirm.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// Types the code and presses the given button of the confirmation.
std::function<int(QDialog&)> typeThen(QString code, bool ok = true)
{
    // Captures by value because the handler runs later, once the confirmation is open, when the
    // parameters of typeThen are long gone.
    return [code, ok](QDialog& dialog) {
        // The cast is unchecked, so this handler must be queued exactly where the confirmation
        // comes up; a message box in its turn would be misread as one.
        auto& confirm = static_cast<VELTOPASSWORDCONFIRMDIALOG&>(dialog);
        QTest::keyClicks(confirm.passwordEdit, code);
        QTest::mouseClick(ok ? confirm.okButton : confirm.cancelButton, Qt::LeftButton);
        return dialog.result();
    };
}

// Only the typed side loses its outer spaces: "  Key9 " becomes "Key9" and matches, while an
// expected " Key9" can't be matched even by typing it exactly. Case counts, and blanks alone
// satisfy an empty expected code.
TEST(PasswordConfirm, TypedCodeIsTrimmedTheExpectedOneIsNot)
{
    struct Case {
        QString expected;
        QString typed;
        bool verdict;
    };
    // The expected code may be plain text or a hash made by DoctorLogin::hashCode. "mine " passes
    // against the hash of "mine", so trimming comes before the comparison.
    const QVector<Case> cases = {
        {QString(), QString(), true},
        {QString(), QStringLiteral("   "), true},
        {QStringLiteral("Key9"), QStringLiteral("  Key9 "), true},
        {QStringLiteral("Key9"), QStringLiteral("key9"), false},
        {QStringLiteral(" Key9"), QStringLiteral(" Key9"), false},
        {DoctorLogin::hashCode(QStringLiteral("mine"), 1000), QStringLiteral("mine "), true},
        {DoctorLogin::hashCode(QStringLiteral("mine"), 1000), QStringLiteral("yours"), false},
    };
    for (const Case& c : cases) {
        // Queued before the call, since the call blocks in its dialog until a handler answers it.
        expectModal(typeThen(c.typed));
        EXPECT_EQ(VELTOPASSWORDCONFIRM(nullptr, c.expected, false), c.verdict)
            << c.expected.toStdString() << " / " << c.typed.toStdString();
    }
    EXPECT_EQ(testenv::shownModals().size(), cases.size()) << "no message without the switch";
}

TEST(PasswordConfirm, WrongCodeShowsNoAccessAndEscapeOrCancelRefuseSilently)
{
    // Handlers are used in the order they are queued: first the confirmation, then the message
    // that the wrong code brings up.
    expectModal(typeThen(QStringLiteral("bad")));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOPASSWORDCONFIRM(nullptr, QStringLiteral("good"), true));
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή !: Δεν έχετε πρόσβαση για αυτή την εργασία !"));

    // The code is right this time, so the refusal can come only from Cancel. No second handler is
    // queued, although the message switch is on.
    expectModal(typeThen(QStringLiteral("good"), false));
    EXPECT_FALSE(VELTOPASSWORDCONFIRM(nullptr, QStringLiteral("good"), true));
    expectModal([](QDialog& dialog) {
        auto& confirm = static_cast<VELTOPASSWORDCONFIRMDIALOG&>(dialog);
        QTest::keyClicks(confirm.passwordEdit, QStringLiteral("good"));
        QTest::keyClick(confirm.passwordEdit, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_FALSE(VELTOPASSWORDCONFIRM(nullptr, QStringLiteral("good"), true));
    // Two from the wrong code (confirmation and message), then one each for Cancel and Escape: 2 +
    // 1 + 1.
    EXPECT_EQ(testenv::shownModals().size(), 4);
}

TEST(PasswordConfirm, CallersLabelWinsInEveryLanguage)
{
    // Set before the dialog is built, as its texts follow the language; only the label handed in
    // by the caller stays Greek.
    GNLANGUAGE = LANGUAGE_ENGLISH;
    expectModal([](QDialog& dialog) {
        auto& confirm = static_cast<VELTOPASSWORDCONFIRMDIALOG&>(dialog);
        EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Authorization verification"));
        EXPECT_EQ(confirm.groupBox->title(), QStringLiteral("Please verify"));
        EXPECT_EQ(confirm.codeText->text(), QStringLiteral("Κωδικός Χρήστη"));
        EXPECT_EQ(confirm.cancelButton->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(confirm.passwordEdit->echoMode(), QLineEdit::Password);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(VELTOPASSWORDCONFIRMEX(nullptr, QStringLiteral("x"), false,
                                        QStringLiteral("Κωδικός Χρήστη")));
    GNLANGUAGE = LANGUAGE_GREEK;
    // Built but not shown, so it needs no handler. With no label from a caller, the dialog uses
    // its own.
    VELTOPASSWORDCONFIRMDIALOG greek(nullptr);
    EXPECT_EQ(greek.windowTitle(), QStringLiteral("Επιβεβαίωση Αρμοδιότητας"));
    EXPECT_EQ(greek.codeText->text(), QStringLiteral("Κωδικός"));
}

TEST(PasswordConfirm, NotAdministratorQuestionDefaultsToNo)
{
    expectModal([](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        // No is the default, so pressing Enter without reading doesn't count as consent.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_TRUE(box.text().contains(QStringLiteral("Register controls σωστά")));
        box.button(QMessageBox::Yes)->click();
        return box.result();
    });
    EXPECT_TRUE(VELTONOTADMINISTRATORMESSAGE(1));
    GLFORCEENGLISH = true;
    EXPECT_TRUE(VELTOGETMESSAGEADMINNOPASSWORD().startsWith(QStringLiteral("In spite of")));
}

} // namespace

namespace {

TEST(StaffPassword, OnlyTheHashOfTheInstallationsCodeIsKeptAndNoCodeRefusesAll)
{
    auto attempt = [](const QString& code) {
        DLGVELTOPASSWORD dialog(nullptr);
        // Capturing by reference works here because runModal below finishes before `dialog` and
        // `code` leave scope.
        expectModal([&](QDialog&) {
            QTest::keyClicks(dialog.passwordEdit, code);
            QTest::mouseClick(dialog.okButton, Qt::LeftButton);
            return dialog.result();
        });
        // Only the attempt expected to succeed skips the message handler. Another accepted code
        // must be added to this condition, or a handler stays queued with no message to answer.
        if (code != QStringLiteral("S3cret "))
            expectModal(clickButton(QMessageBox::Ok)); // the wrong-code message
        runModal(dialog);
        return dialog.LPASSWORDOK;
    };
    // Must run before the hash is stored below. Unlike the confirmation above, an empty entry
    // doesn't pass when no code exists.
    EXPECT_FALSE(attempt(QString())) << "no code set up";
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("StaffAccessCode"),
                             DoctorLogin::hashCode(QStringLiteral("S3cret"), 1000));
    EXPECT_TRUE(attempt(QStringLiteral("S3cret ")));
    // Differs from the stored code only in the case of its first letter.
    EXPECT_FALSE(attempt(QStringLiteral("s3cret")));
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή: Δώσατε ΛΑΘΟΣ κωδικό..."));
}

} // namespace
