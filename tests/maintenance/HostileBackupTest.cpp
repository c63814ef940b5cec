// A backup someone else made, with code of its own in it: a trigger, a view,
// a function called from a constraint, a default and an index expression,
// each of which would leave a mark (a file written as the user, a number
// drawn from a sequence outside the practice's schema) if it ever ran. The
// embedded database's restore refuses such a backup by name; the server's
// restores its rows alone into the program's own schema. Nothing of the
// backup's making runs, and the practice saves as before.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "common/HostileSchema.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"

using testenv::expectModal;

namespace {

class HostileBackupTest : public MaintenanceTest {
protected:
    bool server() { return SqlDialect::forConnection(db()).checksLogins(); }
    QString marks() const { return testenv::postgresSchema() + QStringLiteral("_marks"); }

    // Whether anything of the backup's making has run.
    bool marked(const QString& file) {
        if (!server())
            return QFileInfo::exists(file);
        return first(QStringLiteral("SELECT CASE WHEN is_called THEN 1 ELSE 0 END FROM %1.hits")
                         .arg(marks())) != QStringLiteral("0");
    }

    // On the server the hostile code is made in the practice's schema, the
    // backup taken, and the code dropped again: the practice is clean, the
    // backup is not. The mark is a sequence of another schema.
    void plantOnTheServer(const QString& kind) {
        exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(marks()));
        exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1.hits").arg(marks()));
        exec(QStringLiteral(
                 "CREATE FUNCTION hostile_mark(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS "
                 "$$ BEGIN PERFORM nextval('%1.hits'); RETURN t; END $$")
                 .arg(marks()));
        if (kind == QLatin1String("trigger")) {
            exec(QStringLiteral(
                "CREATE FUNCTION hostile_trigger() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN PERFORM hostile_mark(NEW.aonepon); RETURN NEW; END $$"));
            exec(QStringLiteral(
                "CREATE TRIGGER hostile_trigger AFTER INSERT ON Asthen FOR EACH ROW EXECUTE "
                "FUNCTION hostile_trigger()"));
        } else if (kind == QLatin1String("view")) {
            exec(QStringLiteral(
                "CREATE VIEW hostile_view AS SELECT hostile_mark(AOnepon) AS x FROM Asthen"));
        } else if (kind == QLatin1String("check")) {
            exec(QStringLiteral("ALTER TABLE Asthen ADD CONSTRAINT hostile_check CHECK "
                                "(hostile_mark(AOnepon) IS NOT NULL OR AOnepon IS NULL)"));
        } else if (kind == QLatin1String("default")) {
            exec(QStringLiteral(
                "ALTER TABLE Asthen ALTER COLUMN AFather SET DEFAULT hostile_mark('x')"));
        } else {
            exec(QStringLiteral("CREATE INDEX hostile_index ON Asthen (hostile_mark(AOnepon))"));
        }
    }
    void dropFromTheServer() {
        exec(QStringLiteral("DROP FUNCTION IF EXISTS hostile_trigger() CASCADE"));
        exec(QStringLiteral("DROP FUNCTION hostile_mark(text) CASCADE"));
        exec(QStringLiteral("DROP SEQUENCE %1.hits").arg(marks()));
        exec(QStringLiteral("CREATE SEQUENCE %1.hits").arg(marks()));
    }

    // What the practice's schema holds beside the program's own objects.
    QString foreignObjects() {
        if (!server())
            return first(QStringLiteral(
                "SELECT group_concat(name) FROM sqlite_master WHERE name LIKE 'hostile%' "
                "OR sql LIKE '%blob_export%'"));
        return first(QStringLiteral(
            "SELECT concat_ws(' ', (SELECT string_agg(proname, ' ') FROM pg_proc WHERE "
            "pronamespace = "
            "current_schema()::regnamespace AND proname NOT IN ('greek_upper', 'note_table_change')), (SELECT "
            "string_agg(relname, ' ') FROM "
            "pg_class WHERE relnamespace = current_schema()::regnamespace AND relname LIKE "
            "'hostile%'), "
            "(SELECT string_agg(tgname, ' ') FROM pg_trigger WHERE tgrelid = 'asthen'::regclass AND tgfoid <> "
            "'note_table_change'::regproc), "
            "(SELECT string_agg(conname, ' ') FROM pg_constraint WHERE conrelid = "
            "'asthen'::regclass AND contype = "
            "'c'), (SELECT string_agg(pg_get_expr(adbin, adrelid), ' ') FROM pg_attrdef WHERE "
            "adrelid = "
            "'asthen'::regclass AND pg_get_expr(adbin, adrelid) LIKE '%hostile%'))"));
    }
};

} // namespace

TEST_P(HostileBackupTest, NothingOfTheBackupsOwnMakingRunsAndThePracticeStillSaves) {
    for (const char* kind : testenv::kHostileKinds) {
        SCOPED_TRACE(kind);
        const QString name = QLatin1String(kind);
        const QString marker = testenv::root() + QStringLiteral("/written-by-the-") + name;
        const QString backup =
            testenv::root() + QStringLiteral("/data/hostile-") + name + QStringLiteral(".Bak");
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"),
             {QStringLiteral("ΣΤΟ BACKUP ") + name});
        if (server())
            plantOnTheServer(name);
        QString reason;
        ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
        if (server())
            dropFromTheServer();
        else
            testenv::plantInSqliteFile(backup, name, marker);
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"),
             {QStringLiteral("ΜΕΤΑ ΤΟ BACKUP ") + name});
        const auto before = snapshot({QStringLiteral("BackupSet")});

        QString told, done;
        if (server()) {
            expectModal(answerBox(&told, QMessageBox::Yes));
            expectModal(answerBox(&done));
            EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true))
                << done.toStdString();
            // Restored without it, and told so.
            EXPECT_TRUE(told.contains(QStringLiteral("hostile_"))) << told.toStdString();
            EXPECT_EQ(
                first(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE AOnepon = 'ΣΤΟ BACKUP ") +
                      name + QLatin1Char('\'')),
                QStringLiteral("1"));
        } else {
            expectModal(answerBox(&told));
            EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
            // Refused, naming what and where, and the practice as it was.
            EXPECT_TRUE(told.contains(QStringLiteral("hostile_") + name) ||
                        (told.contains(QStringLiteral("Asthen")) &&
                         told.contains(QString::fromUtf8("αλλιώς"))))
                << told.toStdString();
            EXPECT_TRUE(told.contains(backup)) << told.toStdString();
            EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
        }
        EXPECT_EQ(foreignObjects(), QString());
        // The practice saves, and reads as its windows read.
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"),
             {QStringLiteral("ΝΕΟΣ ") + name});
        EXPECT_FALSE(first(QStringLiteral("SELECT MAX(ACode) FROM Asthen")).isEmpty());
        if (name == QLatin1String("view") &&
            !odbc::firstValue(
                 db(), server() ? QStringLiteral("SELECT to_regclass('hostile_view')::text")
                                : QStringLiteral(
                                      "SELECT name FROM sqlite_master WHERE name = 'hostile_view'"))
                 .isNull()) {
            ADD_FAILURE() << "the backup's view is in the practice's database";
            first(QStringLiteral("SELECT * FROM hostile_view"));
        }
        EXPECT_FALSE(marked(marker)) << "the backup's code ran";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileBackupTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
