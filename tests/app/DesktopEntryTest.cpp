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

// One argument of an Exec line as the desktop-entry format writes it: quoted,
// '"', '`', '$' and '\' escaped inside the quotes, '%' doubled, then every
// backslash doubled by the string escapes of a value.
QString execArgument(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    for (const QChar c : {QChar(u'"'), QChar(u'`'), QChar(u'$')})
        text.replace(c, QStringLiteral("\\") + c);
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString sourceFolder()
{
    return QFileInfo(QFileInfo(testenv::fixturesDir()).canonicalFilePath()).dir().absoluteFilePath(QStringLiteral(".."));
}

// For the program of this build, and for one in a checkout under a folder
// named as users name theirs (Greek letters, a blank, a '%' and a quote).
TEST(DesktopEntry, InstalledForTheUserItValidatesAndStartsTheProgramOnItsDataSource)
{
    const QString data = testenv::root() + QStringLiteral("/share");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const QString oddFolder = testenv::root() + QStringLiteral("/Έγγραφα/my 100% 'practice'/tolvarin/build");
    ASSERT_TRUE(QDir().mkpath(oddFolder));
    const QString standIn = oddFolder + QStringLiteral("/tolvarin");
    {
        QFile file(standIn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    const QString entry = data + QStringLiteral("/applications/tolvarin.desktop");
    for (const QString& installed : {standIn, program}) {
        SCOPED_TRACE(installed.toStdString());
        QProcess install;
        install.setProcessEnvironment(environment);
        install.start(sourceFolder() + QStringLiteral("/scripts/install-desktop-entry"),
                      {installed, QStringLiteral("PRACTICE_2")});
        ASSERT_TRUE(install.waitForFinished(60000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty()) << "not even a hint";

        QFile written(entry);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
        // A '%' in the program's path calls for a shell, as GLib's launcher looks
        // for the program named first before it turns '%%' back into '%'.
        const QString canonical = QFileInfo(installed).canonicalFilePath();
        const QString started = canonical.contains(QLatin1Char('%'))
                                    ? QStringLiteral("/bin/sh -c ") + execArgument(QStringLiteral("exec \"$0\"")) +
                                          QLatin1Char(' ') + execArgument(canonical)
                                    : execArgument(canonical);
        EXPECT_TRUE(lines.contains(QStringLiteral("Exec=env TOLVARIN_DSN=PRACTICE_2 ") + started))
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Icon=tolvarin")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Name[el]=Τολβαρινικό")));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/icons/hicolor/48x48/apps/tolvarin.png")));
    }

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
