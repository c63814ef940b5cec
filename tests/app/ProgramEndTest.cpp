// How the program ends when it is not the user who ends it: asked to by the
// system (SIGTERM at a session's end or a shutdown, SIGHUP), or with its
// display gone. It ends its own way: what the windows keep is written and the
// running marker goes, so the next start does not read the whole database
// file through; nothing is asked but, once the main window is at work, what
// its close asks on SIGTERM or SIGHUP. Killed outright, it leaves the marker and the
// next start checks the file beside its start-up.
#include <QDir>
#include <QDirIterator>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/App.h"
#include "app/LoginDialog.h"
#include "app/StartupScreens.h"
#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/Globals.h"
#include "framework/SqlRecordWindow.h"
#include "gui/WindowGeometry.h"
#include "platform/files/RemoveTree.h"
#include "printing/reports/ReportRunner.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

const QString kEndingDataSource = QStringLiteral("TOLVARIN");

// The built program, started as a user starts it, with the start-up trace on
// and a temporary folder of its own, where it puts what a user's session gives
// it none of: its private folder and Qt's runtime folder.
class ChildStart {
public:
    // `environment`: values set for this start beside those.
    explicit ChildStart(const QString& platform, const QString& display = {}, const QString& temporaryFolder = {},
                        const QList<QPair<QString, QString>>& environment = {})
        : m_temporaryFolder(temporaryFolder.isEmpty()
                                ? testenv::root() + QStringLiteral("/child-tmp-") + QString::number(++s_started)
                                : temporaryFolder),
          m_cacheFolder(testenv::root() + QStringLiteral("/child-cache-") + QString::number(++s_started))
    {
        QDir().mkpath(m_temporaryFolder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), m_temporaryFolder);
        env.remove(QStringLiteral("TOLVARIN_TMPDIR"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Without a runtime folder the program's own goes into the user's cache.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cacheFolder);
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvarin.startup.info=true"));
        env.insert(QStringLiteral("TOLVARIN_DSN"), kEndingDataSource);
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        m_process.setProcessEnvironment(env);
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin"), {});
    }
    ~ChildStart()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the start-up has traced `step`.
    bool reached(const char* step)
    {
        const QByteArray line = QByteArray("start-up step: ") + step;
        while (!m_trace.contains(line)) {
            if (!m_process.waitForReadyRead(60000))
                return false;
            m_trace += m_process.readAllStandardError();
        }
        return true;
    }
    // Only to a child still running: kill() with a pid of 0 would signal the
    // whole process group, the test runner included.
    void send(int signalNumber)
    {
        const qint64 pid = m_process.processId();
        ASSERT_GT(pid, 0) << "the program already ended";
        ::kill(pid_t(pid), signalNumber);
    }
    bool ended()
    {
        const bool done = m_process.waitForFinished(60000);
        m_trace += m_process.readAllStandardError();
        return done;
    }
    bool endedNormally(int code) const
    {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
    }
    QString trace() const { return QString::fromUtf8(m_trace); }
    // What the program left in the temporary folder, all the way down, and
    // of its own folder in the cache folder.
    QStringList leftInTemporaryFolder() const
    {
        QStringList left;
        const QString own = m_cacheFolder + QStringLiteral("/tolvarin");
        if (QFileInfo::exists(own))
            left << own;
        for (const QString& folder : {m_temporaryFolder, own}) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                left << QDir(m_temporaryFolder).relativeFilePath(it.next());
        }
        return left;
    }
    QString cacheFolder() const { return m_cacheFolder; }

private:
    static inline int s_started = 0;
    QString m_temporaryFolder;
    QString m_cacheFolder;
    QProcess m_process;
    QByteArray m_trace;
};


constexpr char kWholeFileCheckStep[] = "whole-file check beside the start-up";

// Started, ended by `signalNumber` at the opening dialog; then the next start.
TEST(ProgramEnd, ASignalToEndLeavesNoMarkerAndTheNextStartChecksNothing)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the program first";
    const QString marker = runningMarkerFile(kEndingDataSource);
    struct Case {
        int signalNumber;
        bool clean;
    };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGKILL, false}}) {
        SCOPED_TRACE(c.signalNumber);
        ChildStart run(testenv::largeScreenPlatform());
        ASSERT_TRUE(run.reached("VELTOSHOWOPENINGDIALOG")) << run.trace().toStdString();
        EXPECT_TRUE(QFile::exists(marker));
        run.send(c.signalNumber);
        ASSERT_TRUE(run.ended());
        if (c.clean) {
            EXPECT_TRUE(run.endedNormally(0)) << run.trace().toStdString();
            EXPECT_EQ(run.leftInTemporaryFolder().join(u", ").toStdString(), "") << "as after the user's own exit";
        }
        EXPECT_EQ(QFile::exists(marker), !c.clean);

        // The next start: it reaches its opening dialog either way, and reads
        // the whole file only after a run that was killed.
        ChildStart next(testenv::largeScreenPlatform());
        ASSERT_TRUE(next.reached("VELTOSHOWOPENINGDIALOG")) << next.trace().toStdString();
        EXPECT_EQ(next.trace().contains(QLatin1String(kWholeFileCheckStep)), !c.clean) << next.trace().toStdString();
        next.send(SIGTERM);
        ASSERT_TRUE(next.ended());
        EXPECT_TRUE(next.endedNormally(0)) << next.trace().toStdString();
        EXPECT_FALSE(QFile::exists(marker)) << "the file was found sound, and the run ended its own way";
    }
}

// A start refused because another user holds the temporary folder named for
// it (a folder open to all in the shared temporary folder) ends, as the
// system asks, without touching that folder.
TEST(ProgramEnd, AStartRefusedForAnotherUsersFolderLeavesThatFolderAlone)
{
    const QString theirs = testenv::folderOfAnotherUser();
    if (theirs.isEmpty())
        GTEST_SKIP() << "a folder of another user is made by root";
    ChildStart run(testenv::largeScreenPlatform(), {}, {}, {{QStringLiteral("TOLVARIN_TMPDIR"), theirs}});
    ASSERT_TRUE(run.reached("VELTOUSERACCESSCHECK")) << run.trace().toStdString();
    run.send(SIGTERM);
    ASSERT_TRUE(run.ended());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(theirs).constData(), &info), 0) << "the other user's folder is gone";
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    EXPECT_EQ(QDir(theirs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Without a session's runtime folder, what another user may leave in the
// shared temporary folder under the name the program once took there (a
// link, a folder of theirs open to all) stops no start: the program's own
// folder lies in the user's cache, and what was left stays as it was.
TEST(ProgramEnd, WhatOthersLeaveInTheSharedTemporaryFolderStopsNoStart)
{
    const QString shared = testenv::root() + QStringLiteral("/shared-tmp");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString name = shared + QStringLiteral("/tolvarin-") + QString::number(::getuid());
    struct Case {
        const char* what;
        std::function<bool()> plant;
        bool needsRoot;
    };
    const Case cases[] = {
        {"a link", [&] { return ::symlink("/nowhere", QFile::encodeName(name).constData()) == 0; }, false},
        {"another user's folder open to all", [&] {
             return QDir().mkdir(name) && ::chmod(QFile::encodeName(name).constData(), 0777) == 0 &&
                    ::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        ASSERT_TRUE(c.plant());
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &before), 0);
        {
            ChildStart run(testenv::largeScreenPlatform(), {}, shared);
            ASSERT_TRUE(run.reached("VELTOSHOWOPENINGDIALOG")) << run.trace().toStdString();
            EXPECT_TRUE(QFileInfo(run.cacheFolder() + QStringLiteral("/tolvarin")).isDir());
            run.send(SIGTERM);
            ASSERT_TRUE(run.ended());
            EXPECT_TRUE(run.endedNormally(0)) << run.trace().toStdString();
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISDIR(after.st_mode)) {
            EXPECT_EQ(QDir(name).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
        if (QFileInfo(name).isSymLink())
            QFile::remove(name);
        else
            filetree::removeTree(name);
    }
}

// An X server of the test's own, which it can take away.
class DisplayToTakeAway {
public:
    DisplayToTakeAway()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: the server picks a free display and writes its number.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(30000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~DisplayToTakeAway() { takeAway(); }
    QString name() const { return m_name; }
    void takeAway()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

private:
    QProcess m_server;
    QString m_name;
};

TEST(ProgramEnd, TheDisplayGoneEndsTheProgramItsOwnWay)
{
    DisplayToTakeAway display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start (scripts/install-deps installs it)";
    ChildStart run(QStringLiteral("xcb"), display.name());
    ASSERT_TRUE(run.reached("VELTOSHOWOPENINGDIALOG")) << run.trace().toStdString();
    ASSERT_TRUE(QFile::exists(runningMarkerFile(kEndingDataSource)));
    display.takeAway();
    ASSERT_TRUE(run.ended());
    EXPECT_TRUE(run.trace().contains(QLatin1String("start-up step: ending without questions")))
        << run.trace().toStdString();
    EXPECT_FALSE(QFile::exists(runningMarkerFile(kEndingDataSource))) << run.trace().toStdString();
    EXPECT_EQ(run.leftInTemporaryFolder().join(u", ").toStdString(), "") << run.trace().toStdString();
}

// A signal read while the splash screen comes up, before the run proper
// began: the run that follows ends at once, asking nothing, instead of
// forgetting the request and waiting at its opening dialog.
TEST(ProgramEnd, ASignalBeforeTheRunBeganEndsItAtOnce)
{
    APP app;
    ::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.quitRequested(); }));
    EXPECT_EQ(app.START(), 0);
    EXPECT_EQ(testenv::shownModals().join(u" | ").toStdString(), "") << "nothing was shown";
    EXPECT_FALSE(QFile::exists(runningMarkerFile(kEndingDataSource)));
}

// In the program's message loop, with a patient's entries typed but not saved:
// SIGTERM (a shutdown, the end of a session) and SIGHUP (the session or the
// terminal gone) ask what the main window's close asks, also while a print
// preview is open (it holds nothing of the user's: it closes first). Όχι
// keeps the program, the window and the entries; the next signal answered
// Ναι closes the window without storing them, the patient list's size is kept
// for the next run, and the run ends cleanly.
struct SignalCase {
    int signalNumber;
    bool previewOpen;
};

class SignalAtWork : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalAtWork, AsksAsTheMainWindowsCloseDoesAndNoKeepsTheEntries)
{
    const int signalNumber = GetParam().signalNumber;
    const bool previewOpen = GetParam().previewOpen;
    qputenv("TOLVARIN_DSN", kEndingDataSource.toUtf8());
    {
        ScopedAppSqlConnection connection(kEndingDataSource);
        ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        odbc::Statement insert(*appSqlConnection());
        ASSERT_TRUE(insert.execute(QStringLiteral("INSERT INTO Doctor ( BaName ) VALUES ( 'ΙΑΤΡΟΣ-1' )")));
        ASSERT_TRUE(insert.execute(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (7, 'ΠΑΠΑΣ ΝΙΚΟΣ')")));
        ASSERT_TRUE(insert.execute(QStringLiteral("UPDATE Version SET BackupDir = ?"), {testenv::root()}));
        appSqlConnection()->commit();
    }
    expectModal(clickButton(QMessageBox::Ok)); // the offscreen screen is small
    expectModal([](QDialog& dialog) {
        if (auto* opening = qobject_cast<VELTOOPENINGDIALOG*>(&dialog))
            QTest::mouseClick(opening->okButton, Qt::LeftButton);
        return dialog.result();
    });
    expectModal(clickButton(QMessageBox::Ok)); // the new-version notice of a first start
    expectModal([](QDialog& dialog) {
        auto* login = qobject_cast<DLGSTARTUP*>(&dialog);
        EXPECT_NE(login, nullptr);
        if (login)
            QTest::mouseClick(login->OCCOKBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    bool previewClosed = false;
    if (previewOpen)
        expectModal([&](QDialog& preview) {
            // Shown again as exec() shows it: modal.
            preview.hide();
            preview.setModal(true);
            preview.show();
            EXPECT_EQ(QApplication::activeModalWidget(), &preview);
            ::raise(signalNumber);
            previewClosed = QTest::qWaitFor([&] { return !preview.isVisible(); });
            return preview.result();
        });
    QString typedName;
    QSize resized;
    QPointer<VELTOSQLMAINWINDOW> patient;
    QTimer::singleShot(0, [&] {
        // The patient list, made smaller, and a patient opened from it with a new name typed.
        auto* area = GOMAINWINDOW->findChild<QMdiArea*>();
        QMetaObject::invokeMethod(GOMAINWINDOW, "OPENASTHEN");
        QMdiSubWindow* list = area->activeSubWindow();
        ASSERT_NE(list, nullptr);
        list->resize(list->width() - 40, list->height() - 30);
        resized = list->size();
        RecordOpening opening;
        opening.mode = 2;
        opening.key = 7;
        VELTOSQLMAINWINDOW* window =
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area, QStringLiteral("ASTHEN"), 7, opening);
        patient = window;
        auto* name = window ? window->findChild<QLineEdit*>(QStringLiteral("AONEPON")) : nullptr;
        ASSERT_NE(name, nullptr);
        name->selectAll();
        testenv::typeText(name, QStringLiteral("ΑΛΛΟ ΟΝΟΜΑ"));
        typedName = name->text();
        if (previewOpen) {
            // The patient list on the screen; the signal comes while it shows.
            report::ReportData rows;
            rows.columns = {QStringLiteral("ACode"), QStringLiteral("ACode2"), QStringLiteral("AOnepon"),
                            QStringLiteral("AFather"), QStringLiteral("ATel1"), QStringLiteral("AAddress")};
            rows.rows = {{7.0, QString(), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QString(), QString(), QString()}};
            executeMemoryReport(QVariantList{QVariant::fromValue<QWidget*>(GOMAINWINDOW),
                                             QStringLiteral("_Asthen01.Rpt"), DEST_SCREEN, QStringLiteral("Λίστα"),
                                             QString(), true, QString()},
                                rows);
        } else {
            ::raise(signalNumber);
        }
    });
    QStringList asked;
    QString keptName;
    bool keptOpen = false;
    expectModal([&](QDialog& dialog) {
        asked << static_cast<QMessageBox&>(dialog).text();
        // Once Όχι is taken: what stays, then the system asks again.
        QTimer::singleShot(0, [&] {
            keptOpen = patient && patient->isVisible();
            auto* name = patient ? patient->findChild<QLineEdit*>(QStringLiteral("AONEPON")) : nullptr;
            keptName = name ? name->text() : QString();
            ::raise(signalNumber);
        });
        return clickButton(QMessageBox::No)(dialog);
    });
    expectModal([&](QDialog& dialog) {
        asked << static_cast<QMessageBox&>(dialog).text();
        return clickButton(QMessageBox::Yes)(dialog);
    });
    APP app;
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(typedName, QStringLiteral("ΑΛΛΟ ΟΝΟΜΑ"));
    EXPECT_EQ(previewClosed, previewOpen) << "the preview closed at the signal";
    ASSERT_EQ(asked.size(), 2) << testenv::shownModals().join(u" | ").toStdString();
    for (const QString& question : asked)
        EXPECT_TRUE(question.startsWith(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν"))) << question.toStdString();
    EXPECT_TRUE(keptOpen) << "Όχι keeps the window";
    EXPECT_EQ(keptName, QStringLiteral("ΑΛΛΟ ΟΝΟΜΑ")) << "and its entries";
    int height = 0, width = 0, left = 0, bottom = 0;
    EXPECT_TRUE(LOADWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN"), height, width, left, bottom, true));
    EXPECT_EQ(QSize(width, height), resized) << "the list's size is kept for the next run";
    EXPECT_FALSE(QFile::exists(runningMarkerFile(kEndingDataSource)));
    EXPECT_EQ(appSqlConnection(), nullptr) << "the main window closed as the user closes it";
    ScopedAppSqlConnection connection(kEndingDataSource);
    odbc::Statement read(*appSqlConnection());
    ASSERT_TRUE(read.execute(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = 7")) && read.next());
    EXPECT_EQ(read.getString(0), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")) << "the entries typed were not saved";
    qunsetenv("TOLVARIN_DSN");
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, SignalAtWork,
                         testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false},
                                         SignalCase{SIGTERM, true}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.signalNumber == SIGTERM ? "Sigterm" : "Sighup") +
                                    (info.param.previewOpen ? "WithAPreviewOpen" : "");
                         });

} // namespace
