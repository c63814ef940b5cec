// Dialog resources built into widgets: names, kinds, dialog units and classes.
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "gui/DialogResource.h"

namespace {

using DialogResource::control;

TEST(DialogResource, EveryShippedResourceParsesAndNamesItsControls)
{
    int count = 0;
    for (QDirIterator it(QStringLiteral(":/dialogs")); it.hasNext();) {
        const QString path = it.next();
        const QString name = QFileInfo(path).completeBaseName();
        const auto spec = DialogResource::load(name);
        ASSERT_TRUE(spec) << path.toStdString();
        EXPECT_EQ(spec->name, name);
        QDialog dialog;
        ASSERT_TRUE(DialogResource::build(&dialog, *spec));
        for (const DialogControlSpec& c : spec->controls)
            EXPECT_NE(control<QWidget>(&dialog, c.name), nullptr) << c.name.toStdString();
        ++count;
    }
    EXPECT_GE(count, 5);
}

TEST(DialogResource, DialogUnitsFollowTheFontMetrics)
{
    QDialog dialog;
    ASSERT_TRUE(DialogResource::build(&dialog, QStringLiteral("DLGStartUp")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ελεγχος Πρόσβασης"));
    const QFontMetrics metrics(dialog.font());
    const int cx = (metrics.horizontalAdvance(QStringLiteral(
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    auto* ok = control<QPushButton>(&dialog, QStringLiteral("OKBUTTON"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->x(), qRound(88 * cx / 4.0));
    EXPECT_EQ(ok->y(), qRound(49 * metrics.height() / 8.0));
    EXPECT_EQ(ok->width(), qRound(53 * cx / 4.0));
    EXPECT_EQ(dialog.width(), qRound(209 * cx / 4.0));
    EXPECT_EQ(control<QLineEdit>(&dialog, QStringLiteral("PASSWORD"))->echoMode(),
              QLineEdit::Password);
    EXPECT_NE(control<QComboBox>(&dialog, QStringLiteral("DOCTORID")), nullptr);
    EXPECT_EQ(control<QLabel>(&dialog, QStringLiteral("TXTUSER"))->text(), QStringLiteral("Ιατρός"));

    // A larger font keeps the proportions.
    const auto spec = DialogResource::load(QStringLiteral("DLGStartUp"));
    DialogResourceSpec large = *spec;
    large.fontPointSize = 16;
    QDialog big;
    DialogResource::build(&big, large);
    EXPECT_NEAR(double(big.width()) / big.height(), double(dialog.width()) / dialog.height(), 0.15);
    EXPECT_GT(big.width(), dialog.width() * 3 / 2);
}

} // namespace
