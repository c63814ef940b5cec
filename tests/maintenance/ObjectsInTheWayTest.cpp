// The restore of a server's database beside objects that are not the
// program's but depend on its tables or functions: a view and a foreign key
// of another schema, an index there over greek_upper, a view in the
// practice's own schema. The restore replaces the program's tables and
// functions, which would take such objects with them (the copy it keeps
// holds the practice's schema alone): it names them, with the statements
// their owner runs first, and changes nothing.
#include <QMessageBox>
#include <QRegularExpression>

#include "core/StepWatch.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"

using testenv::expectModal;

namespace {

class ObjectsInTheWayTest : public MaintenanceTest {
protected:
    void TearDown() override
    {
        stepwatch::setWatcher({});
        MaintenanceTest::TearDown();
    }
    bool server() { return SqlDialect::forConnection(db()).checksLogins(); }
    QString other() const { return testenv::postgresSchema() + QStringLiteral("_other"); }
    // The objects of the other schema and the practice's own view, as the server lists them.
    QString objects()
    {
        return first(QStringLiteral("SELECT concat_ws(' ', (SELECT string_agg(relname, ',' ORDER BY relname) FROM "
                                    "pg_class WHERE relnamespace = to_regnamespace('%1')), (SELECT string_agg(conname, "
                                    "',') FROM pg_constraint WHERE connamespace = to_regnamespace('%1') AND contype = "
                                    "'f'), to_regclass('own_list'))")
                         .arg(other()));
    }
    // The restore as the user runs it, its summary (where it comes that far)
    // answered Yes: whether it went through, and its last message.
    bool restore(const QString& backup, bool summary, QString* said)
    {
        if (summary)
            expectModal(answerBox(nullptr, QMessageBox::Yes));
        expectModal(answerBox(said));
        const bool restored = VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true);
        EXPECT_EQ(testenv::pendingModals(), 0);
        return restored;
    }
};

} // namespace

TEST_P(ObjectsInTheWayTest, ARestoreNamesWhatWouldGoWithTheProgramsTablesAndChangesNothing)
{
    if (!server())
        return; // an embedded database is replaced whole, and its copy kept whole
    const QString schema = testenv::postgresSchema();
    const QString backup = testenv::root() + QStringLiteral("/data/before.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΤΑ ΤΟ BACKUP')"));
    exec(QStringLiteral("CREATE SCHEMA %1").arg(other()));
    exec(QStringLiteral("CREATE VIEW %1.patients AS SELECT AOnepon FROM %2.Asthen").arg(other(), schema));
    exec(QStringLiteral("CREATE TABLE %1.visits (patient INTEGER REFERENCES %2.Asthen (ACode), note TEXT)")
             .arg(other(), schema));
    exec(QStringLiteral("CREATE INDEX visits_note ON %1.visits (%2.greek_upper(note))").arg(other(), schema));
    exec(QStringLiteral("INSERT INTO %1.visits SELECT ACode, 'x' FROM %2.Asthen").arg(other(), schema));
    exec(QStringLiteral("CREATE VIEW own_list AS SELECT ACode FROM Asthen"));
    const QString objectsBefore = objects();
    ASSERT_EQ(objectsBefore.toStdString(), "patients,visits,visits_note visits_patient_fkey own_list");
    const auto before = snapshot({QStringLiteral("BackupSet")});

    QString refusal;
    EXPECT_FALSE(restore(backup, false, &refusal));
    for (const QString& named :
         {QStringLiteral("view %1.patients").arg(other()), QStringLiteral("view own_list"),
          QStringLiteral("constraint visits_patient_fkey on table %1.visits").arg(other()),
          QStringLiteral("index %1.visits_note").arg(other()), QStringLiteral("DROP VIEW %1.patients;").arg(other()),
          QStringLiteral("DROP VIEW %1.own_list;").arg(schema),
          QStringLiteral("ALTER TABLE %1.visits DROP CONSTRAINT visits_patient_fkey;").arg(other()),
          QStringLiteral("DROP INDEX %1.visits_note;").arg(other()),
          QString::fromUtf8("η βάση έμεινε όπως ήταν")})
        EXPECT_TRUE(refusal.contains(named)) << named.toStdString() << "\n" << refusal.toStdString();
    EXPECT_EQ(objects(), objectsBefore);
    EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    EXPECT_EQ(QDir(testenv::root() + QStringLiteral("/data/backups"))
                  .entryList({QStringLiteral("*before-restore*")}, QDir::Files),
              QStringList())
        << "refused before anything, the copy included";

    // One made on the tables after the restore looked (between its
    // question and its drop) stops it there, named, with nothing changed.
    exec(QStringLiteral("DROP VIEW own_list"));
    exec(QStringLiteral("DROP VIEW %1.patients").arg(other()));
    exec(QStringLiteral("ALTER TABLE %1.visits DROP CONSTRAINT visits_patient_fkey").arg(other()));
    exec(QStringLiteral("DROP INDEX %1.visits_note").arg(other()));
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "restore-copy-kept") == 0)
            exec(QStringLiteral("CREATE VIEW %1.late AS SELECT ACode2 FROM %2.Asthen").arg(other(), schema));
    });
    QString late;
    EXPECT_FALSE(restore(backup, true, &late));
    stepwatch::setWatcher({});
    EXPECT_TRUE(late.contains(QStringLiteral("DROP VIEW %1.late;").arg(other()))) << late.toStdString();
    EXPECT_EQ(first(QStringLiteral("SELECT to_regclass('%1.late') IS NOT NULL").arg(other())), QStringLiteral("1"));
    EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);

    // Once their owner ran the statements given, the restore goes through.
    const QRegularExpression statement(QStringLiteral("^   ((DROP|ALTER) .*;)$"), QRegularExpression::MultilineOption);
    for (auto it = statement.globalMatch(QString(late).replace(QLatin1Char('\r'), QLatin1Char('\n'))); it.hasNext();)
        exec(it.next().captured(1));
    QString done;
    EXPECT_TRUE(restore(backup, true, &done)) << done.toStdString();
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE AOnepon = 'ΜΕΤΑ ΤΟ BACKUP'")), QStringLiteral("0"));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM %1.visits").arg(other())).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sql, ObjectsInTheWayTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);
