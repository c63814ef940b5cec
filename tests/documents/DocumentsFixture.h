// The documents' tests on each data source: three patients, two doctors and
// a category, the application object the document windows ask (doctor 1 at
// work), the workstation's document folders in the test's own folder, and
// the activity-log entries written.
#pragma once

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "common/DocumentsTestApplication.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "documents/DocumentPaths.h"
#include "framework/RecordDelete.h"
#include "patients/PatientsDbFixture.h"
#include "sql/SqlQueries.h"

// Prepares the database rows, application object, folders and activity log that the document tests
// share, and offers helpers that drive a window through its named widgets. SetUp builds on the
// patients' fixture and goes on only if that one succeeded; TearDown undoes the process-wide parts
// before handing back to it. Entries reach the log through a callback that SetUp installs, so a
// test can read what was recorded. The folders exist on disk after SetUp, but a test calls
// useFolders to save them as the workstation's settings.
struct DocumentLogEntry {
    int action;
    QString table;
    qint64 key;
};

class DocumentsFixture : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so without
        // this check the inserts would run with no usable database.
        if (IsSkipped() || HasFailure())
            return;
        for (int code : {7, 8, 9})
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"),
                {code, QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(code)});
        AppSettings.applicationId = 14;
        application = std::make_unique<testenv::DocumentsTestApplication>();
        application->doctorId = 1;
        application->doctors = {QVariantList{QStringLiteral("ΙΑΤΡΟΣ Α"), 1}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ Β"), 2}};
        application->categories = {QVariant(QVariantList{QStringLiteral("ΕΞΕΤΑΣΕΙΣ"), 5})};
        application->patientName = [](qint64 code) { return QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(code); };
        documents = testenv::root() + QStringLiteral("/docs");
        mail = testenv::root() + QStringLiteral("/mail");
        QDir().mkpath(documents);
        QDir().mkpath(mail);
        reloadDocumentFolders();
        // The callback keeps a pointer to this fixture and reports success; the fourth argument is
        // not recorded.
        setRecordActivityLogger([this](int action, const QString& table, qint64 key, const QString&) {
            log.push_back({action, table, key});
            return true;
        });
    }
    void TearDown() override {
        // Removed first, because the callback points into this object and must not outlive it.
        setRecordActivityLogger({});
        application.reset();
        AppDocumentFolders() = {};
        PatientsDbFixture::TearDown();
    }

    // The workstation's folders, as the local settings keep them.
    void useFolders(bool withDocuments = true, bool withMail = true) {
        // A flag that is false saves an empty string for that folder, which is how a test sets up
        // a workstation without it.
        saveDocumentFolders(withDocuments ? documents : QString(), withMail ? mail : QString());
    }
    // Creates the missing parent folders, then the file, and returns its canonical path. The order
    // matters: canonicalFilePath gives an empty string for a file that does not exist.
    static QString touch(const QString& path, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return QFileInfo(path).canonicalFilePath();
    }
    // Text that is not a number, an empty result included, becomes 0.
    static qint64 count(const QString& sql) { return VELTOSQLSELECTSTRING(sql).toLongLong(); }
    static QString text(const QString& sql) { return VELTOSQLSELECTSTRING(sql); }
    static void click(QWidget* window, const char* name) {
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        // In a helper, a failed ASSERT leaves the helper only; the calling test carries on with
        // the failure recorded.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A click on a link label of the window.
    static void follow(QWidget* window, const char* name) {
        auto* link = window->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(link) << name;
        // The signal is emitted directly, so the helper needs no position of the link within the
        // label's text.
        Q_EMIT link->linkActivated(QStringLiteral("#"));
    }
    static void type(QWidget* window, const char* name, const QString& value) {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        edit->setFocus();
        // Selecting the old text first makes the typed keys replace it. Real key events are sent,
        // so the field's own key handling takes part.
        edit->selectAll();
        QTest::keyClicks(edit, value);
    }

public:
    std::unique_ptr<testenv::DocumentsTestApplication> application;
    std::vector<DocumentLogEntry> log;
    QString documents; // the workstation's documents folder
    QString mail;      // its e-mail folder
};
