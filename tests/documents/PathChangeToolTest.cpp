// The document path change tool driven as a user on each data source: the
// stored folder and the new one typed, subfolders in or out, the question
// answered, the rows rewritten and the count told; the template tables where
// the database has them, and the DBF form of the templates.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "documents/PathChangeTool.h"
#include "patients/PatientsDbFixture.h"
#include "platform/dbf/DbfTable.h"
#include "sql/SqlQueries.h"

namespace {

using testenv::expectModal;

// Each test seeds the two path tables with store, drives the dialog through change and reads the
// rows back with stored. The path tests thus check both the message the user sees and the rows in
// the database. The dialog works on the same application connection as these helpers.
class PathChangeTool : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the connection is used.
        if (IsSkipped() || HasFailure())
            return;
        AppSettings.applicationId = 14;
        run(QStringLiteral("DELETE FROM Documents"));
        // This edition has no template tables; the headers' table stands for them.
        dropHeaders();
        // BaId has no generated value, so store numbers the rows itself.
        run(QStringLiteral("CREATE TABLE STplHead (BaId INTEGER PRIMARY KEY, BaPath VARCHAR(200))"));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there may be no connection, and
        // dropHeaders dereferences it without a check of its own.
        if (appSqlConnection())
            dropHeaders();
        PatientsDbFixture::TearDown();
    }
    // IF EXISTS lets this run before the table is first created, after an interrupted run that
    // left it behind, and in TearDown when SetUp stopped early.
    static void dropHeaders() {
        odbc::Statement st(*appSqlConnection());
        st.execute(QStringLiteral("DROP TABLE IF EXISTS STplHead"));
        appSqlConnection()->commit();
    }
    // Replaces the contents of both tables. Documents rows get their ID from the database, and the
    // tests count on it rising in order of insertion, since stored sorts by it. The header keys
    // start again at 1 on each call, which works because the table has just been emptied.
    static void store(const QStringList& documents, const QStringList& headers) {
        run(QStringLiteral("DELETE FROM Documents"));
        run(QStringLiteral("DELETE FROM STplHead"));
        for (const QString& path : documents)
            run(QStringLiteral("INSERT INTO Documents (ACode, DocFile) VALUES (1, ?)"), {path});
        int key = 0;
        for (const QString& path : headers)
            run(QStringLiteral("INSERT INTO STplHead (BaId, BaPath) VALUES (?, ?)"), {++key, path});
    }
    // Table and column names can't be bound as parameters, so they go into the SQL text; pass only
    // literals. The values come back trimmed, so a test can't notice blanks around a path.
    static QStringList stored(const char* table, const char* key, const char* column) {
        QStringList paths;
        odbc::Statement st(*appSqlConnection());
        st.execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(QLatin1String(column), QLatin1String(table),
                                                                       QLatin1String(key)));
        while (st.next())
            paths << st.getString(0).trimmed();
        // The cursor is closed and the transaction ended, so that this read holds nothing open
        // when the tool next updates the same tables.
        st.closeCursor();
        appSqlConnection()->commit();
        return paths;
    }
    // Types both folders, picks the subfolder choice and presses OK, saying
    // Yes to the question; the message that followed.
    static QString change(DLGDOCPATHCHANGETOOL& tool, const QString& from, const QString& to, bool subfolders) {
        // keyClicks adds to the text already in the field, and the tests use one dialog for
        // several cases, so both fields are emptied first.
        tool.setEXISTINGPATH(QString());
        tool.setDESIRABLEPATH(QString());
        QTest::keyClicks(tool.findChild<QLineEdit*>(QStringLiteral("EXISTINGPATH")), from);
        QTest::keyClicks(tool.findChild<QLineEdit*>(QStringLiteral("DESIRABLEPATH")), to);
        auto* radio = tool.findChild<QRadioButton*>(subfolders ? QStringLiteral("RADIOINCLUDE")
                                                               : QStringLiteral("RADIODONOTINCLUDE"));
        // A radio button reacts only on its indicator and label. The default click in the middle
        // of the widget could land on empty space when the widget is wider than its text, so the
        // click goes near the left edge.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        // Both answers are queued before the click, because the message boxes are modal and the
        // click doesn't return until they are closed. They are used in order: Yes for the
        // question, then Ok for the result.
        expectModal(testenv::clickButton(QMessageBox::Yes));
        expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::mouseClick(tool.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return testenv::shownModals().last();
    }
};

// One path for each kind of match: directly in the folder, in a subfolder, in a folder whose name
// merely begins with the same letters, in an unrelated folder, and the bare folder path itself,
// which has nothing below it and stays as it is.
const QStringList kDocuments = {QStringLiteral("/data/docs/a.pdf"), QStringLiteral("/data/docs/2020/b.pdf"),
                                QStringLiteral("/data/docsold/c.pdf"), QStringLiteral("/data/other/d.pdf"),
                                QStringLiteral("/data/docs")};

TEST_P(PathChangeTool, RewritesOnlyThePathsBelowTheStoredFolder)
{
    DLGDOCPATHCHANGETOOL tool;
    EXPECT_TRUE(tool.LINCLUDESUBDIRECTORIES);
    struct Case {
        const char* name;
        QString from, to;
        bool subfolders;
        QStringList documents, headers;
        QString message;
    };
    // The counts add both tables: with subfolders, a.pdf, 2020/b.pdf and h.doc make 3; without
    // them, b.pdf drops out and 2 remain. The second case also shows that blanks around a folder
    // and a closing slash make no difference. In the last one the new path /data/other/new/d.pdf
    // again lies below the old folder, yet it must be moved only once.
    const QList<Case> cases = {
        {"subfolders in", QStringLiteral("/data/docs"), QStringLiteral("/archive/docs"), true,
         {"/archive/docs/a.pdf", "/archive/docs/2020/b.pdf", "/data/docsold/c.pdf", "/data/other/d.pdf", "/data/docs"},
         {"/archive/docs/h.doc"},
         QStringLiteral("Πληροφορία: 3 αρχεία εγγράφων ενημερώθηκαν")},
        {"subfolders out", QStringLiteral("  /data/docs/ "), QStringLiteral("/archive/docs/"), false,
         {"/archive/docs/a.pdf", "/data/docs/2020/b.pdf", "/data/docsold/c.pdf", "/data/other/d.pdf", "/data/docs"},
         {"/archive/docs/h.doc"},
         QStringLiteral("Πληροφορία: 2 αρχεία εγγράφων ενημερώθηκαν")},
        {"nothing below it", QStringLiteral("/nowhere"), QStringLiteral("/archive"), true, kDocuments,
         {"/data/docs/h.doc"}, QStringLiteral("Πληροφορία: Κανένα αρχείο εγγράφων δεν ενημερώθηκε")},
        {"a new folder inside the old one", QStringLiteral("/data/other"), QStringLiteral("/data/other/new"), true,
         {"/data/docs/a.pdf", "/data/docs/2020/b.pdf", "/data/docsold/c.pdf", "/data/other/new/d.pdf", "/data/docs"},
         {"/data/docs/h.doc"}, QStringLiteral("Πληροφορία: 1 αρχείο εγγράφων ενημερώθηκε")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are seeded again for each case, as the case before has rewritten them.
        store(kDocuments, {QStringLiteral("/data/docs/h.doc")});
        EXPECT_EQ(change(tool, c.from, c.to, c.subfolders), c.message);
        EXPECT_EQ(stored("Documents", "ID", "DocFile"), c.documents);
        EXPECT_EQ(stored("STplHead", "BaId", "BaPath"), c.headers);
    }
}

// The separators follow the new folder: C:\DOCS\2020\a.doc moved to /win/docs becomes
// /win/docs/2020/a.doc, with the backslash inside the remainder turned as well. C:\DOCSOLD stays
// in every case, as the match ends at a separator.
TEST_P(PathChangeTool, PathsOfAnOlderWindowsProgramMoveToWindowsOrToThisSystemsPaths)
{
    DLGDOCPATHCHANGETOOL tool;
    const QStringList windows = {QStringLiteral("C:\\DOCS\\2020\\a.doc"), QStringLiteral("C:\\DOCS\\b.doc"),
                                 QStringLiteral("C:\\DOCSOLD\\c.doc")};
    struct Case {
        const char* name;
        QString to;
        bool subfolders;
        QStringList documents;
        QString message;
    };
    const QList<Case> cases = {
        {"to another drive", QStringLiteral("D:\\ARCHIVE\\DOCS"), true,
         {"D:\\ARCHIVE\\DOCS\\2020\\a.doc", "D:\\ARCHIVE\\DOCS\\b.doc", "C:\\DOCSOLD\\c.doc"},
         QStringLiteral("Πληροφορία: 2 αρχεία εγγράφων ενημερώθηκαν")},
        {"without the subfolders", QStringLiteral("D:\\ARCHIVE\\DOCS"), false,
         {"C:\\DOCS\\2020\\a.doc", "D:\\ARCHIVE\\DOCS\\b.doc", "C:\\DOCSOLD\\c.doc"},
         QStringLiteral("Πληροφορία: 1 αρχείο εγγράφων ενημερώθηκε")},
        {"to this system's folder", QStringLiteral("/win/docs"), true,
         {"/win/docs/2020/a.doc", "/win/docs/b.doc", "C:\\DOCSOLD\\c.doc"},
         QStringLiteral("Πληροφορία: 2 αρχεία εγγράφων ενημερώθηκαν")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(windows, {});
        EXPECT_EQ(change(tool, QStringLiteral("C:\\DOCS"), c.to, c.subfolders), c.message);
        EXPECT_EQ(stored("Documents", "ID", "DocFile"), c.documents);
    }
    // Blanks are cut and the closing separator is chosen by the kind of path: a backslash after a
    // drive letter, a slash after a path that begins with one.
    EXPECT_EQ(DLGDOCPATHCHANGETOOL::ADJUSTPATH(QStringLiteral(" C: ")), QStringLiteral("C:\\"));
    EXPECT_EQ(DLGDOCPATHCHANGETOOL::ADJUSTPATH(QStringLiteral("/data")), QStringLiteral("/data/"));
}

// In an SQL LIKE pattern _ stands for any one character and % for any run of them. Taken
// unescaped, /data/a_b would also catch /data/aXb/y.pdf, and /data/50% would catch
// /data/50kg/z.pdf; the count of 1 and the untouched rows rule that out.
TEST_P(PathChangeTool, WildcardsInTheFolderMatchOnlyThemselves)
{
    DLGDOCPATHCHANGETOOL tool;
    for (const QString& folder : {QStringLiteral("/data/a_b"), QStringLiteral("/data/50%")}) {
        SCOPED_TRACE(folder.toStdString());
        store({folder + QStringLiteral("/x.pdf"), QStringLiteral("/data/aXb/y.pdf"), QStringLiteral("/data/50kg/z.pdf"),
               QStringLiteral("/data/O'Brien/w.pdf")},
              {});
        // The apostrophe in the new folder would end a string literal if the path were pasted into
        // the SQL text unquoted.
        EXPECT_EQ(change(tool, folder, QStringLiteral("/new/O'Brien"), true),
                  QStringLiteral("Πληροφορία: 1 αρχείο εγγράφων ενημερώθηκε"));
        EXPECT_EQ(stored("Documents", "ID", "DocFile"),
                  (QStringList{QStringLiteral("/new/O'Brien/x.pdf"), QStringLiteral("/data/aXb/y.pdf"),
                               QStringLiteral("/data/50kg/z.pdf"), QStringLiteral("/data/O'Brien/w.pdf")}));
    }
}

TEST_P(PathChangeTool, RefusesMissingFoldersAndANoChangesNothing)
{
    store(kDocuments, {});
    DLGDOCPATHCHANGETOOL tool;
    struct Case {
        QString from, to;
        QString message;
    };
    // Each case fails a different check: an existing folder of blanks counts as missing, then an
    // empty new folder, then a relative one.
    const QList<Case> cases = {
        {QStringLiteral("  "), QStringLiteral("/archive"), QStringLiteral("Προσοχή: Πρέπει να ορίσετε το υπάρχον path")},
        {QStringLiteral("/data/docs"), QString(), QStringLiteral("Προσοχή: Πρέπει να ορίσετε το επιθυμητό path")},
        {QStringLiteral("/data/docs"), QStringLiteral("archive"),
         QStringLiteral("Προσοχή: Το επιθυμητό path πρέπει να είναι πλήρες (να αρχίζει με / ή με γράμμα δίσκου, "
                        "π.χ. D:\\)")},
    };
    for (const Case& c : cases) {
        tool.setEXISTINGPATH(c.from);
        tool.setDESIRABLEPATH(c.to);
        // Only one answer is queued, since the warning comes in place of the question.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::mouseClick(tool.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        EXPECT_EQ(testenv::shownModals().last(), c.message);
    }
    tool.setEXISTINGPATH(QStringLiteral("/data/docs"));
    tool.setDESIRABLEPATH(QStringLiteral("/archive"));
    expectModal(testenv::clickButton(QMessageBox::No));
    QTest::mouseClick(tool.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
    // The question is still the last box shown, so no result message followed the No.
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Θέλετε να συνεχίσετε ;")));
    EXPECT_EQ(testenv::pendingModals(), 0);
    // Covers the three refusals and the No together, as the rows were stored once at the start.
    EXPECT_EQ(stored("Documents", "ID", "DocFile"), kDocuments);
}

TEST_P(PathChangeTool, TheTemplatesInDbfTablesCompareLetterCase)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("DTplHead.Dbf"));
    ASSERT_TRUE(DbfTable::create(file, {{QStringLiteral("F_Code"), QLatin1Char('N'), 10, 0},
                                        {QStringLiteral("F_Path"), QLatin1Char('C'), 200, 0}}));
    {
        // The rows are written in a block of their own, so the table is closed before the tool
        // works on the file.
        DbfTable table;
        ASSERT_TRUE(table.open(file, DbfTable::OpenMode::Shared));
        int code = 0;
        for (const char* path : {"/data/docs/h1.doc", "/DATA/docs/h2.doc", "/data/docs/sub/h3.doc", "/data/x/h4.doc"})
            ASSERT_TRUE(table.appendRow({++code, QString::fromLatin1(path)}));
        table.close();
    }
    store({QStringLiteral("/data/docs/a.pdf")}, {});
    DLGDOCPATHCHANGETOOL tool;
    // These two members send the tool to the DBF file in the temporary folder for the templates;
    // the documents still come from the SQL table. The count of 2 is therefore a.pdf from SQL and
    // h1.doc from the DBF file.
    tool.LDBFSTORAGE = true;
    tool.CDBFFOLDER = folder.path();
    EXPECT_EQ(change(tool, QStringLiteral("/data/docs"), QStringLiteral("/archive"), false),
              QStringLiteral("Πληροφορία: 2 αρχεία εγγράφων ενημερώθηκαν"));
    // Opened afresh, so that the rows are read from the file as the tool left them.
    DbfTable table;
    ASSERT_TRUE(table.open(file, DbfTable::OpenMode::Shared));
    QStringList paths;
    // Fields count from 1, so 2 is F_Path. A character field is padded with blanks to its width,
    // here 200, hence the trimming.
    for (table.goTop(); !table.eof(); table.skip())
        paths << table.fieldGet(2).toString().trimmed();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/archive/h1.doc"), QStringLiteral("/DATA/docs/h2.doc"),
                                  QStringLiteral("/data/docs/sub/h3.doc"), QStringLiteral("/data/x/h4.doc")}));
    EXPECT_EQ(stored("Documents", "ID", "DocFile"), QStringList{QStringLiteral("/archive/a.pdf")});
    // The headers' SQL table is left alone while the templates are DBF tables.
}

} // namespace

// Runs every PathChangeTool test once for each configured data source, with the source's name in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, PathChangeTool, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
