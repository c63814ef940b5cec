/*
 * Judges whether a backup is one of this program's and can be restored, and collects what the
 * summary of it shows. A digest of the file is computed on one thread while the inspection runs on
 * the other. An SQLite file is opened read-only and queried; a PostgreSQL dump is read line by
 * line into a reader whose findings are weighed at the end. Both paths find the database level
 * first and then compare tables and columns with the program's own at that level. A refusal leaves
 * its text in `reason` and may leave the facts half filled, so they count only after true.
 */
#include "sql/BackupInspection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>
#include <thread>

#include "platform/crypto/FileDigest.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDataFilter.h"
#include "platform/process/PgDump.h"
#include "platform/sqlite/SqliteIntegrity.h"
#include "platform/sqlite/SqliteReadOnly.h"
#include "sql/RestoreText.h"
#include "sql/SchemaReference.h"
#include "sql/SchemaScripts.h"
#include "sql/SchemaShape.h"
#include "sql/SqlMaintenance.h"

using restoretext::notThisProgramsBackup;
using restoretext::refuse;
using restoretext::text;

namespace {

// How many names a refusal or the summary lists; the rest are counted.
constexpr int kNamesShown = 8;

// A name out of the backup as a message shows it: short, without control
// characters (it is the file's, not the program's).
QString shownName(const QString& name) {
    // Cut at 60 characters, with an ellipsis if there was more. Format characters are replaced as
    // well as control characters, since invisible ones can reverse the direction of the text
    // around them in a message.
    QString shown = name.left(60);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    return name.size() > 60 ? shown + QStringLiteral("…") : shown;
}

// Of 11 names, 8 are shown and followed by "and 3 more".
QString listed(const QStringList& names) {
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown)
        shown << text("και άλλα %1", "and %1 more").arg(names.size() - kNamesShown);
    return shown.join(QStringLiteral(", "));
}

// Tables and indexes get a translated word; another type, such as a trigger, keeps the word it
// came with. The table is added only where it tells more than the name, so not for a table itself
// or an object named like its table.
QString objectText(const SchemaObject& object) {
    QString kind = object.type;
    if (object.type == QLatin1String("table"))
        kind = text("πίνακας", "table");
    else if (object.type == QLatin1String("index"))
        kind = text("ευρετήριο", "index");
    const QString name = kind + QStringLiteral(" «") + shownName(object.name) + QStringLiteral("»");
    if (object.type == QLatin1String("table") ||
        object.table.compare(object.name, Qt::CaseInsensitive) == 0)
        return name;
    return name + text(" του πίνακα ", " on table ") + shownName(object.table);
}

QStringList objectTexts(const QList<SchemaObject>& objects) {
    QStringList texts;
    for (const SchemaObject& object : objects)
        texts << objectText(object);
    return texts;
}

// Reads a dump's script: its tables and columns, its level, its patients
// and what it defines (the script's comment before each of its entries).
struct DumpReader {
    // Tables and columns are held in lower case here and in `highestKeys`, while `schemas` and
    // `entries` keep the spelling of the dump.
    SchemaShape shape;
    QSet<QString> schemas;
    int level = 0;
    qint64 patients = 0;
    // To be set before the first line is taken. It is compared with lower-cased names, so its
    // tables and columns must be in lower case.
    QMap<QString, QString> keys;            // table -> its integer key column, to follow
    // A table with a followed key and no rows stands here with 0; a table whose key column the
    // dump lacks does not appear.
    QMap<QString, qint64> highestKeys;      // table -> the highest key it holds
    QList<QPair<QString, QString>> entries; // what the dump defines: kind, name
    QString damaged;                        // why its rows are not a sound dump's, first found

    // Takes one line at a time and remembers between calls whether it is inside a table definition
    // or a block of rows. Those two states are tested before the patterns, because the text of a
    // row may look like a definition or an entry comment.
    void take(const QByteArray& bytes) {
        const QString line = QString::fromUtf8(bytes);
        if (!m_table.isEmpty()) { // inside CREATE TABLE
            // Column lines are indented in a dump, so a parenthesis at the very start of a line
            // closes the definition.
            if (line.startsWith(QLatin1Char(')'))) {
                m_table.clear();
                return;
            }
            // The first word of the line is the column: from "id integer NOT NULL," comes "id". A
            // line starting with CONSTRAINT describes the table and adds no column.
            const QString column =
                unquoted(line.trimmed().section(QLatin1Char(' '), 0, 0)).toLower();
            if (!column.isEmpty() && column != QLatin1String("constraint"))
                shape[m_table].insert(column);
            return;
        }
        if (!m_copy.isEmpty()) { // inside COPY ... FROM stdin
            // Ends the block of rows. A backslash inside a value is written doubled, so a row of
            // data cannot look like this line.
            if (line == QLatin1String("\\.")) {
                m_copy.clear();
                return;
            }
            // A row of other than its table's fields is no row a sound dump writes.
            if (const qsizetype fields = PgDataFilter::fieldsOf(bytes); fields != m_columns && damaged.isEmpty())
                damaged = text("μια γραμμή του πίνακα %1 έχει %2 πεδία, ενώ ο πίνακας έχει %3 στήλες",
                               "a row of the table %1 has %2 fields, while the table has %3 columns")
                              .arg(shownName(m_copy))
                              .arg(fields)
                              .arg(m_columns);
            // Each row of this table is one patient. The level is the highest of the version rows:
            // 3, 7 and 5 give 7, and text that is not a number counts as 0 and changes nothing.
            if (m_copy == QLatin1String("asthen"))
                ++patients;
            else if (m_copy == QLatin1String("version") && m_levelColumn >= 0)
                level = qMax(level, line.split(QLatin1Char('\t')).value(m_levelColumn).toInt());
            if (m_keyColumn >= 0) {
                bool number = false;
                // Tabs separate the fields, and a tab within a value is written escaped, so
                // counting tabs finds the column. A null, written \N, is not a number and is
                // skipped.
                const qint64 key =
                    line.section(QLatin1Char('\t'), m_keyColumn, m_keyColumn).toLongLong(&number);
                if (number)
                    highestKeys[m_copy] = qMax(highestKeys.value(m_copy), key);
            }
            return;
        }
        // Compiled once, as this runs for each line of the dump. From "-- Name: asthen; Type:
        // TABLE; Schema: ..." the first pattern takes the name asthen and the kind TABLE; the
        // optional "Data for " covers the comments before the rows.
        static const QRegularExpression entry(QStringLiteral(
            "^-- (?:Data for )?Name: (.*); Type: ([A-Z ]+); Schema: .*; Owner: .*$"));
        static const QRegularExpression create(
            QStringLiteral("^CREATE TABLE (\\S+)\\.(\\S+) \\($"));
        static const QRegularExpression copy(
            QStringLiteral("^COPY (\\S+)\\.(\\S+) \\((.*)\\) FROM stdin;$"));
        // A cheap test that spares most lines the three patterns. A new pattern needs its prefix
        // here, or its lines are never tried.
        if (!line.startsWith(QLatin1String("-- ")) &&
            !line.startsWith(QLatin1String("CREATE TABLE ")) &&
            !line.startsWith(QLatin1String("COPY ")))
            return;
        if (const auto e = entry.match(line); e.hasMatch()) {
            // Keeps the memory bounded for a dump with a huge number of entries; later ones are
            // not recorded.
            if (entries.size() < 100000)
                entries.append({e.captured(2), e.captured(1)});
        } else if (const auto m = create.match(line); m.hasMatch()) {
            schemas.insert(unquoted(m.captured(1)));
            m_table = unquoted(m.captured(2)).toLower();
            // The bare access creates the entry, so a table without columns still counts as
            // present.
            shape[m_table];
        } else if (const auto c = copy.match(line); c.hasMatch()) {
            // From here to the end mark each line is a row of this table. The key column is reset,
            // since the position found for the previous table would otherwise be read from these
            // rows.
            m_copy = unquoted(c.captured(2)).toLower();
            m_keyColumn = -1;
            // From "COPY public.asthen (id, name) FROM stdin;" come two names, so each row must
            // have two fields. The order of this list is the order of the fields, which is why the
            // positions below are taken from it.
            QStringList names = c.captured(3).split(QStringLiteral(", "));
            m_columns = names.size();
            for (QString& name : names)
                name = unquoted(name).toLower();
            // Looked for only in the version table; -1 turns off the reading of a level from the
            // rows of other tables.
            m_levelColumn =
                m_copy == QLatin1String("version") ? SchemaScripts::levelColumnOf(names) : -1;
            // The 0 is entered before any row is seen, so a table without rows is reported too.
            for (int i = 0; i < names.size(); ++i) {
                if (keys.contains(m_copy) && names.at(i) == keys.value(m_copy)) {
                    m_keyColumn = i;
                    highestKeys.insert(m_copy, 0);
                }
            }
        }
    }

    // What the dump defines that the program's scripts do not make at the
    // level: a restore takes none of it.
    QStringList foreignEntries(const SchemaShape& program, const SchemaNames& names) const {
        // What every dump of the program holds besides its tables, indexes
        // and functions; none of it runs anything.
        static const QSet<QString> harmless{QStringLiteral("SCHEMA"),
                                            QStringLiteral("COMMENT"),
                                            QStringLiteral("ACL"),
                                            QStringLiteral("DEFAULT ACL"),
                                            QStringLiteral("SEQUENCE"),
                                            QStringLiteral("SEQUENCE SET"),
                                            QStringLiteral("SEQUENCE OWNED BY"),
                                            QStringLiteral("TABLE DATA")};
        // An entry is the program's own if its kind is harmless, or if its name is found among
        // what the program makes for that kind. Kinds without a rule here, such as a trigger or a
        // view, count as foreign.
        QStringList foreign;
        for (const auto& [kind, name] : entries) {
            const QString lower = name.toLower();
            // A function is compared without its arguments: "f(integer)" is looked up as "f". Of
            // the constraints only the primary key with the usual name passes: "asthen
            // asthen_pkey" is own if the program has that table, "asthen asthen_name_key" is
            // foreign.
            bool own = harmless.contains(kind);
            if (kind == QLatin1String("TABLE"))
                own = program.contains(lower);
            else if (kind == QLatin1String("INDEX"))
                own = names.indexes.contains(lower);
            else if (kind == QLatin1String("FUNCTION"))
                own = names.functions.contains(lower.section(QLatin1Char('('), 0, 0));
            else if (kind == QLatin1String("CONSTRAINT")) // "<table> <table>_pkey"
                own = program.contains(lower.section(QLatin1Char(' '), 0, 0)) &&
                      lower.section(QLatin1Char(' '), 1) ==
                          lower.section(QLatin1Char(' '), 0, 0) + QStringLiteral("_pkey");
            // The text as shown is also what repetitions are recognised by, so names that differ
            // only after 60 characters appear once.
            const QString named = kind + QLatin1Char(' ') + shownName(name);
            if (!own && !foreign.contains(named))
                foreign << named;
        }
        return foreign;
    }

private:
    static QString unquoted(QString name) {
        // Removes the outer quotes and turns each doubled quote inside into one: "a""b" in quotes
        // becomes a"b. A lone quote is too short to be a pair and stays.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) &&
            name.endsWith(QLatin1Char('"')))
            name =
                name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return name;
    }

    // At most one of `m_table` and `m_copy` is filled: a new block is recognised only while both
    // are empty, and the end of a block clears its name.
    QString m_table;
    QString m_copy;
    // Positions within the fields of the current block, -1 for none. They mean something only
    // while `m_copy` is filled.
    int m_levelColumn = -1;
    int m_keyColumn = -1;
    qsizetype m_columns = 0;
};

// What tells one state of a file from another without reading it.
QByteArray fileIdentity(const QString& file) {
    // Follows a link, so it is the state of the file it leads to. Empty when the file cannot be
    // looked up.
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    // The separators keep neighbouring numbers from running together. The change time is included
    // because it moves even when a writer sets the modification time back.
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)) + ':' +
           QByteArray::number(qint64(info.st_size)) + ':' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(info.st_ctim.tv_sec)) +
           '.' + QByteArray::number(qint64(info.st_ctim.tv_nsec));
}

// An embedded database's level as its Version table holds it (0 when it has none).
int sqliteLevel(odbc::Connection& probe, const SchemaShape& shape) {
    // The set has no fixed order, so the position found is valid only for this one list, and the
    // name is taken from the same list.
    const QStringList versionColumns = shape.value(QStringLiteral("version")).values();
    const int at = SchemaScripts::levelColumnOf(versionColumns);
    if (at < 0)
        return 0;
    // The name of the column comes from the file and is therefore quoted. A version table without
    // rows has no maximum and gives 0, which the caller refuses.
    return int(odbc::firstValue(probe, QStringLiteral("SELECT MAX(%1) FROM Version")
                                           .arg(quotedIdentifier(versionColumns.at(at))))
                   .toLongLong());
}

// The objects of the backup against the program's own at its level: false,
// naming them, when it holds any the program does not make or defines one
// of the program's otherwise (none of them has run: nothing but
// sqlite_master was read); `missing` gets what it lacks.
bool onlyTheProgramsObjects(const QString& dataSource, int level,
                            const QList<SchemaObject>& objects, QStringList* missing,
                            QString* reason) {
    // Without the program's own schema there is nothing to compare with, so a failure to make it
    // refuses the backup instead of letting it through.
    QList<SchemaObject> made, statistics;
    QString error;
    if (!sqliteReferenceSchema(dataSource, level, &made, &statistics, &error))
        return refuse(reason,
                      text("Το σχήμα του προγράμματος για τον έλεγχο του backup δεν φτιάχτηκε: ",
                           "The program's schema to check the backup against was not made: ") +
                          error);
    // What is missing is only handed back here: the caller refuses for it after judgeBackup, whose
    // message about missing tables and columns comes first.
    const SchemaDifference difference = compareWithReference(made, statistics, objects);
    *missing = objectTexts(difference.missing);
    if (difference.foreign.isEmpty() && difference.changed.isEmpty())
        return true;
    QString why;
    if (!difference.foreign.isEmpty())
        why += text("Το backup έχει ορισμούς που δεν φτιάχνει το πρόγραμμα: ",
                    "The backup holds definitions the program does not make: ") +
               listed(objectTexts(difference.foreign)) + QStringLiteral(". ");
    // Both kinds of difference are told in one message; the wording with "also" is used when the
    // foreign definitions have been named before it.
    if (!difference.changed.isEmpty())
        why += (difference.foreign.isEmpty()
                    ? text("Το backup ορίζει αλλιώς ό,τι φτιάχνει το πρόγραμμα: ",
                           "The backup defines otherwise what the program makes: ")
                    : text("Ορίζει και αλλιώς ό,τι φτιάχνει το πρόγραμμα: ",
                           "It also defines otherwise what the program makes: ")) +
               listed(objectTexts(difference.changed)) + QStringLiteral(". ");
    return refuse(
        reason,
        why + text("Δεν είναι backup όπως το φτιάχνει το πρόγραμμα: δεν επαναφέρεται, τίποτα "
                   "δικό του δεν εκτελέστηκε και η βάση έμεινε όπως ήταν.",
                   "It is not a backup as the program makes one: it is not restored, nothing "
                   "of its own has run and the database is as it was."));
}

} // namespace

// Takes the identity, then the digest, then the identity again. Only if the two identities agree
// does the digest belong to one state of the file; otherwise the result is false.
bool fingerprintBackup(const QString& file, BackupFacts* facts) {
    // The identity first: a write while the digest is read changes it.
    facts->identity = fileIdentity(file);
    // Stays negative if the reading sets no size, and stillAsFingerprinted refuses a negative
    // size.
    qint64 bytes = -1;
    facts->digest = sha256OfFile(file, &bytes);
    facts->bytes = bytes;
    // The facts are filled before this line because the last test reads them.
    return !facts->identity.isEmpty() && !facts->digest.isEmpty() && stillAsFingerprinted(file, *facts);
}

// Costs one lookup and reads nothing of the file, so it can be asked again right before the backup
// is used. An empty identity is refused first, since two failed lookups would otherwise compare as
// equal.
bool stillAsFingerprinted(const QString& file, const BackupFacts& facts) {
    return facts.bytes >= 0 && !facts.identity.isEmpty() && fileIdentity(file) == facts.identity;
}

// Reads the file for its digest and inspects it at the same time, which saves the wait for one
// after the other. The thread writes only into its own `printed` and `fingerprinted`, the
// inspection only into `facts`, so no lock is needed.
bool fingerprintAndInspect(const SqlMaintenance& maintenance, const RestoreTarget& target, const QString& file,
                           int timeoutMs, BackupFacts* facts, QString* reason) {
    BackupFacts printed;
    bool fingerprinted = false;
    std::thread digest([&] { fingerprinted = fingerprintBackup(file, &printed); });
    const bool inspected = maintenance.inspectBackup(target, file, timeoutMs, facts, reason);
    // Waited for even when the inspection has failed: a running thread must not outlive the
    // variables it writes to, and destroying one that was not joined ends the program.
    digest.join();
    // Copied only after the join. These three fields come from the digest thread, whatever the
    // inspection put there.
    facts->bytes = printed.bytes;
    facts->digest = printed.digest;
    facts->identity = printed.identity;
    // Reached with a failed fingerprint only if the inspection passed, so a reason given by the
    // inspection is not overwritten.
    if (inspected && !fingerprinted)
        return refuse(reason, text("Το backup δεν διαβάστηκε ολόκληρο.", "The backup could not be read whole."));
    return inspected;
}

// The common judgement for both kinds of database. It goes from the general to the particular: a
// level at all, a level the program knows, no table or column missing, no column too many. The
// first failure gives the reason.
bool judgeBackup(const QString& dialectFolder, int level, const QMap<QString, QSet<QString>>& shape,
                 QString* reason) {
    if (level <= 0 || !shape.contains(QStringLiteral("version")))
        return refuse(reason, notThisProgramsBackup());
    const int programLevel = SchemaScripts::latestLevel(dialectFolder);
    // Tested before the comparison, because the program has no scripts for a level beyond its own.
    // With a program at level 10, a backup of level 12 is refused here and one of level 8 goes on.
    if (level > programLevel)
        return refuse(
            reason, text("Το backup είναι από νεότερη έκδοση του προγράμματος: επίπεδο βάσης %1, "
                         "το πρόγραμμα φτάνει ως το %2.",
                         "The backup comes from a newer version of the program: database level %1, "
                         "the program reaches %2.")
                        .arg(level)
                        .arg(programLevel));
    // The shape at the level of the backup, not at the newest: an older backup is not blamed for
    // lacking what later levels add.
    const SchemaShape expected = schemaShapeAt(dialectFolder, level);
    const QStringList missing = missingFromShape(expected, shape);
    if (!missing.isEmpty())
        return refuse(reason, notThisProgramsBackup() + QLatin1Char(' ') +
                                  text("Λείπουν: ", "Missing: ") + listed(missing));
    const QStringList beyond = beyondShape(expected, shape);
    if (!beyond.isEmpty())
        return refuse(reason, notThisProgramsBackup() + QLatin1Char(' ') +
                                  text("Στήλες που το πρόγραμμα δεν έχει: ",
                                       "Columns the program does not have: ") +
                                  listed(beyond));
    return true;
}

// The steps go from the cheapest and least trusting to the longest: the header, the definitions,
// the level, the comparison with the program's schema, the integrity check, and the figures for
// the summary last.
bool inspectSqliteBackup(const RestoreTarget& target, const QString& file, BackupFacts* facts,
                         QString* reason) {
    // Looked at before the database driver gets the file. An empty file needs its own answer, as
    // SQLite would open it as an empty database.
    QFile header(file);
    if (!header.open(QIODevice::ReadOnly))
        return refuse(reason, text("Το backup δεν ανοίγει: ", "The backup cannot be opened: ") +
                                  header.errorString());
    const QByteArray magic = header.read(16);
    header.close();
    if (magic.isEmpty())
        return refuse(reason, text("Το αρχείο είναι κενό.", "The file is empty."));
    // The 16 bytes are the 15 characters and the zero that ends them, which the literal supplies.
    // A shorter file does not match either.
    if (magic != QByteArray("SQLite format 3", 16))
        return refuse(reason, notThisProgramsBackup());
    // Read-only and immutable: the checksum thread reads these bytes at the
    // same time, and a writable open with JournalMode=WAL (DataSourceSetup)
    // would rewrite the header of a file kept in rollback-journal mode.
    odbc::Connection probe;
    // Uses the settings of the user's data source with only the database replaced by the backup.
    if (!probe.open(target.dataSource, {{QStringLiteral("Database"), sqliteReadOnlyUri(file)}}))
        return refuse(reason, text("Το backup δεν ανοίγει: ", "The backup cannot be opened: ") +
                                  probe.lastError().message().trimmed());
    const auto damaged = [&](const QString& findings) {
        return refuse(reason, text("Το backup είναι κατεστραμμένο: ", "The backup is damaged: ") +
                                  findings);
    };
    // What the file defines is read first and held against the program's
    // own; its tables are read only after that.
    bool read = false;
    // `read` tells a failed query from a file that defines nothing; only the first is reported as
    // damage.
    const QList<SchemaObject> objects = sqliteSchemaObjects(probe, &read);
    if (!read)
        return damaged(probe.lastError().message().trimmed());
    SchemaShape shape;
    odbc::Statement columns(probe);
    // One query gives the columns of all tables, in lower case because the look-ups below use
    // lower-case names. If it fails the shape stays empty, and the backup is refused for want of a
    // version table.
    if (columns.execute(
            QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master AS m "
                           "JOIN pragma_table_info(m.name) AS p WHERE m.type = 'table'")))
        while (columns.next())
            shape[columns.getString(0)].insert(columns.getString(1));
    columns.closeCursor();
    probe.finishImplicit(true);
    facts->level = sqliteLevel(probe, shape);
    const QString dialect = QStringLiteral("sqlite");
    // For a level outside the program's range no reference schema can be made, so the comparison
    // is skipped. judgeBackup refuses both cases, which makes its answer the refusal with the
    // fitting text.
    if (facts->level <= 0 || facts->level > SchemaScripts::latestLevel(dialect))
        return judgeBackup(dialect, facts->level, shape, reason);
    QStringList missing;
    // Definitions first, then tables and columns; the second is not asked once the first has
    // refused, so its reason stands.
    if (!onlyTheProgramsObjects(target.dataSource, facts->level, objects, &missing, reason) ||
        !judgeBackup(dialect, facts->level, shape, reason))
        return false;
    // The shape knows only tables and columns. Something else that is lacking, such as an index,
    // is found here.
    if (!missing.isEmpty())
        return refuse(reason, notThisProgramsBackup() + QLatin1Char(' ') +
                                  text("Λείπουν: ", "Missing: ") + listed(missing));
    // The whole integrity check, shared out by table among as many threads as help (one
    // connection of SQLite's own each); on the probe alone where they cannot run.
    bool ran = false;
    // Between 2 and 6 threads: 16 processors give 6, 4 give 4, and an unknown number, reported as
    // 0, gives 2.
    QStringList findings =
        sqliteIntegrityCheck(file, OdbcInstaller::attribute(target.dataSource, QStringLiteral("LoadExt")).trimmed(),
                             int(std::clamp(std::thread::hardware_concurrency(), 2u, 6u)), &ran);
    // `ran` separates a check that could not run from one that found nothing, as the list is empty
    // in both cases.
    if (!ran) {
        const IntegrityReport report = SqlMaintenance::forConnection(probe).checkIntegrity(probe);
        findings = report.healthy ? QStringList() : report.findings;
    }
    // Damage can give a long list of findings; the first five are enough for the message.
    if (!findings.isEmpty())
        return damaged(findings.mid(0, 5).join(QLatin1Char(' ')));
    facts->tables = shape.keys();
    // A backup of an older level may lack a followed table or column, and a query for it would
    // fail, so only those present are asked. An empty table gives 0.
    for (auto key = target.keys.cbegin(); key != target.keys.cend(); ++key)
        if (shape.value(key.key()).contains(key.value()))
            facts->highestKeys.insert(
                key.key(), odbc::firstValue(probe, QStringLiteral("SELECT MAX(%1) FROM %2")
                                                       .arg(quotedIdentifier(key.value()),
                                                            quotedIdentifier(key.key())))
                               .toLongLong());
    if (shape.contains(QStringLiteral("asthen")))
        facts->patients = patientCount(probe);
    probe.close();
    return true;
}

// Reads the whole dump as a script without a server, then weighs what the reader collected. The
// order matters: a reading error first, then damaged rows, then level and shape, then the schema,
// since each later step relies on the ones before it.
bool inspectPostgresBackup(const RestoreTarget& target, const QString& file, int timeoutMs,
                           BackupFacts* facts, QString* reason) {
    if (QFileInfo(file).size() == 0)
        return refuse(reason, text("Το αρχείο είναι κενό.", "The file is empty."));
    // The keys go in before the reading, because the reader looks them up as each block of rows
    // begins.
    DumpReader reader;
    reader.keys = target.keys;
    const QString error = readPgDump(
        file, [&](const QByteArray& line) { reader.take(line); }, timeoutMs);
    // The findings of a dump that was read only in part are not used.
    if (!error.isEmpty()) {
        // A dump of the server's own format that does not read through is damaged.
        QFile head(file);
        // These five bytes open a file in the custom format of pg_dump. With them the backup is
        // called damaged, without them it is not this program's.
        const bool dump = head.open(QIODevice::ReadOnly) && head.read(5) == "PGDMP";
        return refuse(reason,
                      (dump ? text("Το backup είναι κατεστραμμένο.", "The backup is damaged.")
                            : notThisProgramsBackup()) +
                          QStringLiteral(" (") + error + QLatin1Char(')'));
    }
    if (!reader.damaged.isEmpty())
        return refuse(reason, text("Το backup είναι κατεστραμμένο: ", "The backup is damaged: ") + reader.damaged +
                                  QLatin1Char('.'));
    // The highest level seen in the version rows; 0 if there were none, which judgeBackup refuses.
    facts->level = reader.level;
    // -1 says that the dump has no patients' table, 0 that the table is there and empty.
    facts->patients = reader.shape.contains(QStringLiteral("asthen")) ? reader.patients : -1;
    facts->highestKeys = reader.highestKeys;
    const QString dialect = QStringLiteral("postgresql");
    if (!judgeBackup(dialect, facts->level, reader.shape, reason))
        return false;
    // The dump names its schema; it goes back only into the same one.
    if (reader.schemas.size() > 1 || (!reader.schemas.isEmpty() && !target.schema.isEmpty() &&
                                      !reader.schemas.contains(target.schema)))
        return refuse(
            reason, text("Το backup είναι άλλης βάσης δεδομένων (σχήμα ",
                         "The backup is of another database (schema ") +
                        shownName(QStringList(reader.schemas.values()).join(QStringLiteral(", "))) +
                        QLatin1Char(')'));
    // At most one schema is left at this point. With the target "public", a dump of "public" alone
    // passes, while one of another schema or of two schemas has been refused above.
    facts->schema = reader.schemas.isEmpty() ? QString() : *reader.schemas.cbegin();
    // The restore makes the program's schema itself and takes the rows of
    // its tables alone: the rest of the dump is named in the summary.
    const SchemaShape program = schemaShapeAt(dialect, facts->level);
    // A table the program does not make is no reason to refuse here, unlike in an SQLite file,
    // which is refused for it. It is left out of this list and appears among what is left behind.
    for (const QString& table : reader.shape.keys())
        if (program.contains(table))
            facts->tables << table;
    // Compared with the scripts up to the level of the backup, so an index or function that only a
    // later level makes counts as foreign.
    facts->leftBehind =
        reader.foreignEntries(program, schemaNamesOf(schemaStatementsAt(dialect, facts->level)));
    return true;
}
