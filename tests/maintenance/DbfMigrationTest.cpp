/*
 * Exercises DbfMigration from DBF files to SQL tables, once per configured SQL data source.
 * SetUp() opens the application connection, upgrades the schema, writes three small DBF files,
 * builds the dictionary that maps them to SQL tables, and then records a hash of each file. The
 * tests run the migration's checks and copy through runAll(), call some steps directly, or drive
 * the dialog, then read the result back with rows(). Expected ids follow the order of rows in the
 * DBF files, and where the hashes are compared again they show that the source files did not
 * change.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "fixtures/TestFiles.h"
#include "maintenance/DbfMigration.h"
#include "maintenance/DbfMigrationDialog.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

using testenv::expectModal;

namespace {

// A file that can't be opened gives an empty array, while an existing empty file still gives a
// 32-byte hash, so the two cases stay distinguishable.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A small practice in DBF tables: two doctors, two patients and three
// appointments, with ids that are neither 1, 2, 3 nor in order, so the copy
// must renumber them and carry the references along.
class DbfMigrationTest : public testing::TestWithParam<std::string> {
public:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // The connection comes first because db() dereferences appSqlConnection() without a null
        // check, and the schema upgrade below already goes through db().
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen());
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        folder = testenv::root() + QStringLiteral("/practice/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // File order decides the new ids: 9 becomes 1 and 5 becomes 2. The apostrophe in O'NEIL
        // must come through the copy as ordinary text.
        make(QStringLiteral("DOCTOR.DBF"), {{"BAID", u'N', 6, 0}, {"BANAME", u'C', 15, 0}},
             {{9.0, QStringLiteral("ΠΑΠΑΣ")}, {5.0, QStringLiteral("O'NEIL")}});
        // Ids 40 and 17 become 1 and 2. The second patient has no AYEAR, which must arrive as an
        // empty cell rather than as some default date.
        make(QStringLiteral("ASTHEN.DBF"),
             {{"ACODE", u'N', 6, 0},
              {"AONEPON", u'C', 40, 0},
              {"AYEAR", u'D', 8, 0},
              {"AOLD", u'C', 8, 0}},
             {{40.0, QStringLiteral("ΓΕΩΡΓΙΟΥ"), QDate(1950, 3, 1), QStringLiteral("x")},
              {17.0, QStringLiteral("ΝΙΚΟΛΑΟΥ"), QDate(), QStringLiteral("y")}});
        // The first row refers to patient 17 and doctor 5, which must both turn into 2. The last
        // row's doctor 0 matches no doctor, and the trailing blank in the first note has to
        // survive.
        make(QStringLiteral("AJENDA.DBF"),
             {{"ID", u'N', 6, 0},
              {"ACODE", u'N', 6, 0},
              {"ADATE", u'D', 8, 0},
              {"DOCTORID", u'N', 6, 0},
              {"NOTES", u'M', 10, 0}},
             {{3.0, 17.0, QDate(2024, 3, 5), 5.0, QStringLiteral("it's ")},
              {1.0, 40.0, QDate(1700, 1, 2), 9.0, QString()},
              {8.0, 17.0, QDate(2025, 1, 1), 0.0, QStringLiteral("χωρίς γιατρό")}});
        // Each field pair gives the DBF field and its SQL column, with "*" for a column of the
        // same name. The last list names the table a field refers to, so Doctor and Asthen stand
        // before Ajenda. The final entry has no SQL table and its NOTES.DBF is never created, yet
        // a full run must still succeed.
        dictionary = {
            {QStringLiteral("Ιατροί"),
             folder + QStringLiteral("DOCTOR.DBF"),
             {{QStringLiteral("BAID"), QStringLiteral("*")},
              {QStringLiteral("BANAME"), QStringLiteral("BaName")}},
             QStringLiteral("Doctor"),
             true,
             QStringLiteral("BAID"),
             {}},
            {QStringLiteral("Ασθενείς"),
             folder + QStringLiteral("ASTHEN.DBF"),
             {{QStringLiteral("ACODE"), QStringLiteral("*")},
              {QStringLiteral("AONEPON"), QStringLiteral("*")},
              {QStringLiteral("AYEAR"), QStringLiteral("*")},
              {QStringLiteral("AOLD"), QString()}},
             QStringLiteral("Asthen"),
             true,
             QStringLiteral("ACODE"),
             {}},
            {QStringLiteral("Ραντεβού"),
             folder + QStringLiteral("AJENDA.DBF"),
             {{QStringLiteral("ID"), QStringLiteral("*")},
              {QStringLiteral("ACODE"), QStringLiteral("*")},
              {QStringLiteral("ADATE"), QStringLiteral("*")},
              {QStringLiteral("DOCTORID"), QStringLiteral("*")},
              {QStringLiteral("NOTES"), QStringLiteral("*")}},
             QStringLiteral("Ajenda"),
             true,
             QStringLiteral("ID"),
             {{QStringLiteral("ACODE"), QStringLiteral("Asthen")},
              {QStringLiteral("DOCTORID"), QStringLiteral("Doctor")}}},
            {QStringLiteral("Σημειώσεις"),
             folder + QStringLiteral("NOTES.DBF"),
             {},
             QString(),
             false,
             {},
             {}},
        };
        // Taken after make() has closed the tables, so the hashes cover the finished files.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            before[name] = digest(folder + name);
    }
    // Google Test calls this even when SetUp() stopped early; resetting an empty unique_ptr does
    // nothing.
    void TearDown() override { scoped.reset(); }

    odbc::Connection& db() { return *appSqlConnection(); }

    // Row values are given in the order of the fields. A failed ASSERT returns from this helper
    // only, but when called from SetUp() the recorded fatal failure still keeps the test body from
    // running.
    void make(const QString& name, const DbfStructure& fields, const QList<QVariantList>& rows) {
        ASSERT_TRUE(DbfTable::create(folder + name, fields));
        DbfTable table;
        ASSERT_TRUE(table.open(folder + name));
        for (const QVariantList& row : rows)
            ASSERT_TRUE(table.appendRow(row));
        table.close();
    }
    // Joins the cells of a row with a bar, as in "2|O'NEIL", and keeps the order of the result
    // set, so a query for several rows needs an ORDER BY. It uses EXPECT because ASSERT can't be
    // used in a function that returns a value.
    QStringList rows(const QString& sql) {
        QStringList out;
        odbc::Statement st(db());
        EXPECT_TRUE(st.execute(sql)) << st.lastError().message().toStdString();
        while (st.next()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.getString(c);
            out << cells.join(QLatin1Char('|'));
        }
        // The cursor is closed before finishImplicit(), the same order that follows the inserts
        // and deletes in the tests.
        st.closeCursor();
        db().finishImplicit(true);
        return out;
    }
    // The && chain stops at the first step that returns false, so COPYDATA() is not reached after
    // a failed check.
    bool runAll(DbfMigration& migration) {
        return migration.ISDATABASEEMPTY() && migration.CHECKTABLES() && migration.CHECKFIELDS() &&
               migration.CHECKIDS() && migration.COPYDATA();
    }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
    // Ends with a slash, since file names are appended to it directly.
    QString folder;
    // Its paths are built from folder during SetUp(), so a test that changes folder later does not
    // move these entries.
    QList<DbfMigrationEntry> dictionary;
    // File name without the folder, mapped to the SHA-256 taken before the test.
    QMap<QString, QByteArray> before;
};

TEST_P(DbfMigrationTest, EveryRowArrivesWithItsReferencesAndTheDbfFilesStayAsTheyWere) {
    DbfMigration migration(db(), dictionary, QString::fromStdString(GetParam()));
    ASSERT_TRUE(runAll(migration)) << migration.lastError().toStdString();

    EXPECT_EQ(rows(QStringLiteral("SELECT BaId, BaName FROM Doctor ORDER BY BaId")),
              (QStringList{QStringLiteral("1|ΠΑΠΑΣ"), QStringLiteral("2|O'NEIL")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ACode, AOnepon, AYear FROM Asthen ORDER BY ACode")),
              (QStringList{QStringLiteral("1|ΓΕΩΡΓΙΟΥ|1950-03-01 00:00:00.000"),
                           QStringLiteral("2|ΝΙΚΟΛΑΟΥ|")}));
    // Each appointment still names its own patient and doctor, by their new ids.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT J.ID, A.AOnepon, COALESCE(D.BaName, '-'), J.ADate, J.Notes FROM Ajenda J "
                  "JOIN Asthen A ON A.ACode = J.ACode LEFT JOIN Doctor D ON D.BaId = J.DoctorID "
                  "ORDER BY J.ID")),
              (QStringList{QStringLiteral("1|ΝΙΚΟΛΑΟΥ|O'NEIL|2024-03-05 00:00:00.000|it's "),
                           QStringLiteral("2|ΓΕΩΡΓΙΟΥ|ΠΑΠΑΣ|1700-01-02 00:00:00.000|"),
                           QStringLiteral("3|ΝΙΚΟΛΑΟΥ|-|2025-01-01 00:00:00.000|χωρίς γιατρό")}));
    // The early date is kept and reported, not emptied.
    ASSERT_EQ(migration.oldDates().size(), 1);
    // The date belongs to the second AJENDA row, the only one before 1753.
    EXPECT_EQ(migration.oldDates()[0].date, QDate(1700, 1, 2));
    EXPECT_EQ(migration.oldDates()[0].field, QStringLiteral("ADATE"));

    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(digest(folder + it.key()), it.value()) << it.key().toStdString();

    // The server's next keys follow the copied ones.
    odbc::Statement st(db());
    // BaId is left out so that the server assigns it. The two copied doctors hold 1 and 2, so the
    // next key must be 3.
    ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΝΕΟΣ')")))
        << st.lastError().message().toStdString();
    st.closeCursor();
    db().finishImplicit(true);
    EXPECT_EQ(rows(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = 'ΝΕΟΣ'")),
              QStringList{QStringLiteral("3")});
}

// The files named after ids are copied into the new folders: a glasses
// record's under its new id, a patient's own (short names) as they are; the
// old files stay and other records' files are not touched.
TEST_P(DbfMigrationTest, TheAnnotationAndSoundFilesFollowTheNewIds) {
    // A practice of its own, beside the fixture's.
    folder += QStringLiteral("withfiles/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Glasses ids 17 and 4 become 1 and 2. The 123 in ACODE1 is the first part of the file names,
    // padded to 000123.
    make(QStringLiteral("GLASSES.DBF"), {{"ID", u'N', 6, 0}, {"ACODE1", u'N', 6, 0}}, {{17.0, 123.0}, {4.0, 123.0}});
    // ACODE differs from ACODE1 on purpose: the files carry 123, not 7, and keep it even though
    // the patient's ACODE is renumbered.
    make(QStringLiteral("ASTHEN.DBF"), {{"ACODE", u'N', 6, 0}, {"ACODE1", u'N', 6, 0}, {"AONEPON", u'C', 40, 0}},
         {{7.0, 123.0, QStringLiteral("ΠΑΠΑΣ")}});
    // Only the first two are expected in the new folder. 000124 belongs to no patient here,
    // although its 000017 matches a glasses id, and the short name is copied for sounds but not
    // for annotations.
    const QStringList annotations{QStringLiteral("000123_01_000017_A.Ann"), QStringLiteral("000123_01_000004_B.Ann"),
                                  QStringLiteral("000124_01_000017_A.Ann"), QStringLiteral("000123_01.Ann")};
    const QStringList sounds{QStringLiteral("000123_01_000017.Wav"), QStringLiteral("000123_01.Wav"),
                             QStringLiteral("000124_01.Wav")};
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Annotations")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Sounds")));
    // Each file contains its own old name, so a renamed copy can be traced back to its source.
    for (const QString& name : annotations)
        writeTestFile(QStringLiteral("practice/withfiles/Annotations/") + name, name.toUtf8());
    for (const QString& name : sounds)
        writeTestFile(QStringLiteral("practice/withfiles/Sounds/") + name, name.toUtf8());

    // Glasses has no field pairs and a false flag where the copied tables have true, yet its ids
    // must still be renumbered for the file names.
    const QList<DbfMigrationEntry> withFiles = {
        {QStringLiteral("Γυαλιά"), folder + QStringLiteral("GLASSES.DBF"), {}, QStringLiteral("Glasses"), false,
         QStringLiteral("ID"), {}},
        {QStringLiteral("Ασθενείς"),
         folder + QStringLiteral("ASTHEN.DBF"),
         {{QStringLiteral("ACODE"), QStringLiteral("*")},
          {QStringLiteral("ACODE1"), QString()},
          {QStringLiteral("AONEPON"), QStringLiteral("*")}},
         QStringLiteral("Asthen"),
         true,
         QStringLiteral("ACODE"),
         {}},
    };
    DbfMigration migration(db(), withFiles, QString::fromStdString(GetParam()));
    // The test creates only the two old folders; the new ones have to come from the migration.
    migration.COLDANNOTATIONSPATH = folder + QStringLiteral("Annotations/");
    migration.CNEWANNOTATIONSPATH = folder + QStringLiteral("New Annotations/");
    migration.COLDSOUNDSPATH = folder + QStringLiteral("Sounds/");
    migration.CNEWSOUNDSPATH = folder + QStringLiteral("New Sounds/");
    ASSERT_TRUE(migration.CHECKIDS());
    ASSERT_TRUE(migration.COPYDATA()) << migration.lastError().toStdString();

    const auto files = [this](const char* sub) {
        return QDir(folder + QLatin1String(sub)).entryList(QDir::Files, QDir::Name);
    };
    EXPECT_EQ(files("New Annotations"),
              (QStringList{QStringLiteral("000123_01_000001_A.Ann"), QStringLiteral("000123_01_000002_B.Ann")}));
    EXPECT_EQ(files("New Sounds"), (QStringList{QStringLiteral("000123_01.Wav"), QStringLiteral("000123_01_000001.Wav")}));
    QFile copied(folder + QStringLiteral("New Annotations/000123_01_000001_A.Ann"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The content proves that 000001 came from the file of id 17 and not from that of id 4.
    EXPECT_EQ(copied.readAll(), QByteArray("000123_01_000017_A.Ann"));
    EXPECT_EQ(files("Annotations").size(), annotations.size()) << "the old files stay";
    EXPECT_EQ(files("Sounds").size(), sounds.size());
}

TEST_P(DbfMigrationTest, AFailureHalfwayLeavesTheDatabaseEmpty) {
    // The third table cannot be read, after two were copied.
    dictionary[2].dbfFile = folder + QStringLiteral("MISSING.DBF");
    // Arranged before the run, because a modal box would otherwise wait for a click.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    DbfMigration migration(db(), dictionary, QString::fromStdString(GetParam()));
    EXPECT_FALSE(runAll(migration));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Doctor")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Asthen")),
              QStringList{QStringLiteral("0")});
}

TEST_P(DbfMigrationTest, TheChecksStopBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        // Changes either the case's copy of the dictionary or, through the fixture, the database
        // itself.
        std::function<void(QList<DbfMigrationEntry>&, DbfMigrationTest&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a table with data",
         [](QList<DbfMigrationEntry>&, DbfMigrationTest& t) {
             odbc::Statement st(t.db());
             ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('X')")));
             st.closeCursor();
             t.db().finishImplicit(true);
         },
         "δεδομένα στη βάση ( Doctor )"},
        {"a missing table",
         [](QList<DbfMigrationEntry>& d, DbfMigrationTest&) {
             // The message is expected to show the name in capitals, hence ASTHENIS below.
             d[1].sqlTable = QStringLiteral("Asthenis");
         },
         "Ο απαιτούμενος πίνακας ASTHENIS δεν βρέθηκε"},
        {"a missing column",
         [](QList<DbfMigrationEntry>& d, DbfMigrationTest&) {
             // fields[1] is AONEPON, whose "*" is replaced by a column the table lacks.
             d[1].fields[1].column = QStringLiteral("AName");
         },
         "Το απαιτούμενο πεδίο ANAME δεν βρέθηκε"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<DbfMigrationEntry> d = dictionary;
        c.change(d, *this);
        expectModal(testenv::clickButton(QMessageBox::Ok));
        DbfMigration migration(db(), d, QString::fromStdString(GetParam()));
        EXPECT_FALSE(runAll(migration));
        EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.message)))
            << testenv::shownModals().last().toStdString();
        // Asthen is counted rather than Doctor, because the first case puts its own row into
        // Doctor.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Asthen")),
                  QStringList{QStringLiteral("0")});
        odbc::Statement clear(db());
        // Without this, the first case's row would make ISDATABASEEMPTY() stop the later cases
        // before the check they are meant to reach.
        clear.execute(QStringLiteral("DELETE FROM Doctor"));
        clear.closeCursor();
        db().finishImplicit(true);
    }
}

TEST_P(DbfMigrationTest, TheDialogConnectsToTheTypedDataSourceAndCopiesThePractice) {
    // The dialog is given no dictionary of its own, so the global is filled before the run and
    // emptied after the click.
    AppDbfDataDictionary = dictionary;
    DDVELTOEXPORTDBF2SQL dialog;
    auto* database = dialog.findChild<QLineEdit*>(QStringLiteral("CDATABASE"));
    database->clear();
    // Typed in lower case, so the data source must be found whatever the case of its name.
    QTest::keyClicks(database, QString::fromStdString(GetParam()).toLower());
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("CUSERNAME")),
                     QStringLiteral("tolvarin"));
    expectModal(testenv::clickButton(QMessageBox::Ok)); // the date before 1753
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    AppDbfDataDictionary.clear();

    EXPECT_EQ(dialog.CSTATUS(), QStringLiteral("Η διαδικασία ολοκληρώθηκε με επιτυχία."));
    // Record 2 is the row's place in the file and also its new id; its old ID was 1.
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Ajenda, εγγραφή 2, ADATE: 02/01/1700")))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->isEnabled());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Ajenda")),
              QStringList{QStringLiteral("3")});
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(digest(folder + it.key()), it.value()) << it.key().toStdString();
}

// Repeats every test above for each data source that testenv lists.
INSTANTIATE_TEST_SUITE_P(Sql, DbfMigrationTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
