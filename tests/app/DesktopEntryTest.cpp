// The desktop entry the README's run command installs: it validates, names the
// program and the data source it starts, and its icon is where the desktop
// looks; nothing lands outside the user's data folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "common/TestEnv.h"

namespace {

QString sourceFolder()
{
    return QFileInfo(QFileInfo(testenv::fixturesDir()).canonicalFilePath()).dir().absoluteFilePath(QStringLiteral(".."));
}

TEST(DesktopEntry, InstalledForTheUserItValidatesAndStartsTheProgramOnItsDataSource)
{
    const QString data = testenv::root() + QStringLiteral("/share");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    install.setProcessEnvironment(environment);
    install.start(sourceFolder() + QStringLiteral("/scripts/install-desktop-entry"), {program, QStringLiteral("PRACTICE_2")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString entry = data + QStringLiteral("/applications/tolvarin.desktop");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty()) << "not even a hint";

    QFile written(entry);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Exec=env TOLVARIN_DSN=PRACTICE_2 \"%1\"").arg(QFileInfo(program).canonicalFilePath())));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=tolvarin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name[el]=Τολβαρινικό")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/icons/hicolor/48x48/apps/tolvarin.png")));

    // A path the desktop would read otherwise is refused, and nothing is written.
    QProcess odd;
    odd.setProcessEnvironment(environment);
    odd.start(sourceFolder() + QStringLiteral("/scripts/install-desktop-entry"),
              {program, QStringLiteral("X;rm -rf ~")});
    ASSERT_TRUE(odd.waitForFinished(60000));
    EXPECT_NE(odd.exitCode(), 0);
    QFile kept(entry);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("TOLVARIN_DSN=PRACTICE_2"));
}

} // namespace
