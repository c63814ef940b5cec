// The Linux stand-in for the Office way of linking "the document Word has
// open": the newest word-processor document of the desktop's recently used
// list; with none in it, a message says so.
// The document folders are set in the local settings.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "documents/DocumentPaths.h"
#include "documents/LocalSettingsDialog.h"
#include <QStandardPaths>

namespace {

using testenv::expectModal;

// The desktop's list of recently used documents.
QString recentlyUsedFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/recently-used.xbel");
}

class OfficeWays : public testing::Test {
protected:
    void SetUp() override {
        // The desktop's list of the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(testenv::root() + QStringLiteral("/xdg-data")));
        folder = testenv::root() + QStringLiteral("/office-ways");
        QDir().mkpath(folder);
        QDir().mkpath(QFileInfo(recentlyUsedFile()).absolutePath());
    }
    void TearDown() override { QFile::remove(recentlyUsedFile()); }
    QString make(const char* name) const {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }
    // The desktop's list: the paths with the minutes past noon they were used.
    static void used(const QList<QPair<QString, int>>& entries) {
        QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
                                     "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
        for (const auto& [path, minute] : entries)
            xml += QStringLiteral("<bookmark href=\"%1\" modified=\"2024-05-02T12:%2:00Z\"><info><metadata>"
                                  "<mime:mime-type type=\"application/octet-stream\"/></metadata></info></bookmark>\n")
                       .arg(QUrl::fromLocalFile(path).toString())
                       .arg(minute, 2, 10, QLatin1Char('0'));
        xml += QStringLiteral("</xbel>\n");
        QFile file(recentlyUsedFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    QString folder;
};

TEST_F(OfficeWays, TheDesktopsRecentlyUsedListStandsInForWordsDocument)
{
    const QString letter = make("letter.docx");
    const QString sheet = make("sheet.ods");
    const QString notes = make("notes.txt");
    used({{letter, 10}, {sheet, 20}, {notes, 30}, {folder + QStringLiteral("/gone.odt"), 40}});

    // The newest word-processor document is "the document Word had last".
    EXPECT_EQ(VELTOSELECTFILELASTOPENED(nullptr), letter);

    // Nothing there: the way says so.
    used({{notes, 10}});
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOSELECTFILELASTOPENED(nullptr).isEmpty());
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Πληροφορία: Δεν υπάρχει ανοιχτό έγγραφο Word"));
}

} // namespace


namespace {

TEST(LocalSettings, TheDocumentFoldersAreSetHere)
{
    const QString documents = testenv::root() + QStringLiteral("/local-docs");
    QDir().mkpath(documents);
    DLGLOCALSETTINGS dialog;
    dialog.show();
    struct Case {
        QString documents, emails;
        bool kept;
    };
    for (const Case& c : {Case{documents + QStringLiteral("/missing"), QString(), false},
                          Case{documents, documents + QStringLiteral("/none"), false},
                          Case{documents + QStringLiteral("/"), QString(), true}}) {
        dialog.documentsFolder()->setText(c.documents);
        dialog.emailsFolder()->setText(c.emails);
        if (!c.kept)
            expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.kept) << c.documents.toStdString();
    }
    const QString stored = QDir(documents).canonicalPath() + QLatin1Char('/');
    EXPECT_EQ(AppDocumentFolders().documents, stored);
    EXPECT_TRUE(AppDocumentFolders().emails.isEmpty());
    reloadDocumentFolders();
    EXPECT_EQ(AppDocumentFolders().documents, stored);
    saveDocumentFolders(QString(), QString());
}

} // namespace
