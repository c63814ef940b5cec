// Dialog resources whose controls are classes of the edit-control folder: the
// loader creates them through the class registry.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "controls/EscControls.h"
#include "gui/DialogResource.h"

namespace {

using DialogResource::control;

TEST(DialogResource, RegisteredClassesAndUnknownResources)
{
    QDialog dialog;
    ASSERT_TRUE(DialogResource::build(&dialog, QStringLiteral("VeltoPasswordConfirmDialog")));
    auto* edit = control<QLineEdit>(&dialog, QStringLiteral("PASSWORD"));
    EXPECT_NE(qobject_cast<ESCSINGLELINEEDIT*>(edit), nullptr);
    EXPECT_NE(qobject_cast<ESCPUSHBUTTON*>(control<QPushButton>(&dialog, QStringLiteral("OKBUTTON"))),
              nullptr);
    // Escape in the field closes the dialog unconfirmed.
    dialog.show();
    dialog.setResult(QDialog::Accepted);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    QDialog other;
    EXPECT_FALSE(DialogResource::build(&other, QStringLiteral("NoSuchDialog")));
    EXPECT_FALSE(DialogResource::parse("{\"name\": \"X\"}")) << "a resource needs a size";
    EXPECT_FALSE(DialogResource::parse("not json"));
}

} // namespace
