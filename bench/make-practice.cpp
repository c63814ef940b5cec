// make-practice: fills a data source with a synthetic practice for the
// performance work, the same for the same seed.
//
//   make-practice --dsn NAME [--patients 100000] [--seed 1]
//
// The data source is always named: the user's own practice is never filled
// for want of a name. bench/run-all gives it the practices of its own.
// Creates the schema when the data source has none, then adds a few doctors,
// full code tables, value ranges and N patients with Greek names, each with 1
// to 15 years of follow-up (one row a year in each of the seven follow-up
// tables), appointments and linked documents, and a busy day: 200
// appointments of the first doctor on 2 March 2026. Rows go in as multi-row INSERTs
// with bound values, a transaction per block of patients.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <cstdio>
#include <random>

#include "QuietDriverLogs.h"
#include "model/ClinicalRules.h"
#include "model/TableDefs.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlDialect.h"

namespace {

// Builds the practice in four stages that main() runs in order, stopping at the first that fails:
// schema, code tables, patients with their follow-up, then the busy day. PracticeMaker draws the
// values from one seeded generator and hands rows to a BatchInsert per table, which holds them
// until a full statement's worth is there or flush() is called. The server assigns the keys, so
// each stage reads back the keys of the rows it wrote before later rows refer to them. Patients
// are committed block by block together with their follow-up rows.
const char* const kMaleSurnames[] = {
    "ΠΑΠΑΔΟΠΟΥΛΟΣ", "ΠΑΠΠΑΣ",     "ΓΕΩΡΓΙΟΥ",   "ΝΙΚΟΛΑΟΥ",   "ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ", "ΟΙΚΟΝΟΜΟΥ",
    "ΔΗΜΗΤΡΙΟΥ",    "ΙΩΑΝΝΙΔΗΣ",  "ΒΛΑΧΟΣ",     "ΜΑΚΡΗΣ",     "ΑΝΤΩΝΙΟΥ",       "ΚΑΡΑΓΙΑΝΝΗΣ",
    "ΜΙΧΑΗΛΙΔΗΣ",   "ΘΕΟΔΩΡΟΥ",   "ΣΤΑΥΡΟΠΟΥΛΟΣ", "ΑΛΕΞΙΟΥ",  "ΧΑΤΖΗΣ",         "ΑΘΑΝΑΣΙΟΥ",
    "ΠΕΤΡΙΔΗΣ",     "ΛΑΜΠΡΟΠΟΥΛΟΣ", "ΣΑΚΕΛΛΑΡΙΟΥ", "ΚΥΡΙΑΚΙΔΗΣ", "ΖΑΧΑΡΙΑΔΗΣ",   "ΜΑΥΡΙΔΗΣ",
};
// A patient draws from this list or the male one by sex. The lists match entry for entry, but
// nothing relies on that, as each index is drawn for one list alone.
const char* const kFemaleSurnames[] = {
    "ΠΑΠΑΔΟΠΟΥΛΟΥ", "ΠΑΠΠΑ",      "ΓΕΩΡΓΙΟΥ",   "ΝΙΚΟΛΑΟΥ",   "ΚΩΝΣΤΑΝΤΙΝΙΔΟΥ", "ΟΙΚΟΝΟΜΟΥ",
    "ΔΗΜΗΤΡΙΟΥ",    "ΙΩΑΝΝΙΔΟΥ",  "ΒΛΑΧΟΥ",     "ΜΑΚΡΗ",      "ΑΝΤΩΝΙΟΥ",       "ΚΑΡΑΓΙΑΝΝΗ",
    "ΜΙΧΑΗΛΙΔΟΥ",   "ΘΕΟΔΩΡΟΥ",   "ΣΤΑΥΡΟΠΟΥΛΟΥ", "ΑΛΕΞΙΟΥ",  "ΧΑΤΖΗ",          "ΑΘΑΝΑΣΙΟΥ",
    "ΠΕΤΡΙΔΟΥ",     "ΛΑΜΠΡΟΠΟΥΛΟΥ", "ΣΑΚΕΛΛΑΡΙΟΥ", "ΚΥΡΙΑΚΙΔΟΥ", "ΖΑΧΑΡΙΑΔΟΥ",   "ΜΑΥΡΙΔΟΥ",
};
const char* const kMaleNames[] = {"ΓΕΩΡΓΙΟΣ", "ΙΩΑΝΝΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΔΗΜΗΤΡΙΟΣ", "ΝΙΚΟΛΑΟΣ",
                                  "ΠΑΝΑΓΙΩΤΗΣ", "ΒΑΣΙΛΕΙΟΣ", "ΧΡΗΣΤΟΣ", "ΑΘΑΝΑΣΙΟΣ", "ΜΙΧΑΗΛ",
                                  "ΕΥΑΓΓΕΛΟΣ", "ΣΠΥΡΙΔΩΝ", "ΑΝΤΩΝΙΟΣ", "ΑΝΑΣΤΑΣΙΟΣ", "ΘΕΟΔΩΡΟΣ"};
const char* const kFemaleNames[] = {"ΜΑΡΙΑ", "ΕΛΕΝΗ", "ΑΙΚΑΤΕΡΙΝΗ", "ΒΑΣΙΛΙΚΗ", "ΣΟΦΙΑ",
                                    "ΑΓΓΕΛΙΚΗ", "ΓΕΩΡΓΙΑ", "ΔΗΜΗΤΡΑ", "ΚΩΝΣΤΑΝΤΙΝΑ", "ΠΑΡΑΣΚΕΥΗ",
                                    "ΙΩΑΝΝΑ", "ΧΡΙΣΤΙΝΑ", "ΕΙΡΗΝΗ", "ΑΝΝΑ", "ΑΝΑΣΤΑΣΙΑ"};
const char* const kPlaces[] = {"ΑΘΗΝΑ", "ΘΕΣΣΑΛΟΝΙΚΗ", "ΠΑΤΡΑ", "ΗΡΑΚΛΕΙΟ", "ΛΑΡΙΣΑ", "ΒΟΛΟΣ",
                               "ΙΩΑΝΝΙΝΑ", "ΚΑΒΑΛΑ", "ΧΑΝΙΑ", "ΚΑΛΑΜΑΤΑ", "ΣΕΡΡΕΣ", "ΚΟΖΑΝΗ"};
const char* const kStreets[] = {"ΕΡΜΟΥ", "ΑΘΗΝΑΣ", "ΠΑΤΗΣΙΩΝ", "ΣΤΑΔΙΟΥ", "ΕΓΝΑΤΙΑΣ", "ΤΣΙΜΙΣΚΗ",
                                "ΚΟΡΑΗ", "ΜΑΡΚΟΡΑ", "ΒΕΝΙΖΕΛΟΥ", "ΚΑΝΑΡΗ"};

// Names of the code tables' rows (at most 15 characters; 20 for the categories).
const QHash<QString, QStringList>& codeTableRows()
{
    // Built once and returned by reference, so begin() and end() taken from two separate calls in
    // makeLookups() belong to the same hash. The hash may be walked in a different order from run
    // to run. That does not disturb the seeded data, because makeLookups() draws no random
    // numbers.
    static const QHash<QString, QStringList> rows = {
        {"Ace", {"ΚΑΠΤΟΠΡΙΛΗ", "ΕΝΑΛΑΠΡΙΛΗ", "ΛΙΣΙΝΟΠΡΙΛΗ", "ΡΑΜΙΠΡΙΛΗ", "ΠΕΡΙΝΔΟΠΡΙΛΗ"}},
        {"BAnast", {"ΑΤΕΝΟΛΟΛΗ", "ΜΕΤΟΠΡΟΛΟΛΗ", "ΒΙΣΟΠΡΟΛΟΛΗ", "ΚΑΡΒΕΔΙΛΟΛΗ", "ΝΕΜΠΙΒΟΛΟΛΗ"}},
        {"Ca", {"ΑΜΛΟΔΙΠΙΝΗ", "ΝΙΦΕΔΙΠΙΝΗ", "ΛΕΡΚΑΝΙΔΙΠΙΝΗ", "ΔΙΛΤΙΑΖΕΜΗ", "ΒΕΡΑΠΑΜΙΛΗ"}},
        {"Diabit", {"ΜΕΤΦΟΡΜΙΝΗ", "ΓΛΙΚΛΑΖΙΔΗ", "ΓΛΙΜΕΠΙΡΙΔΗ", "ΣΙΤΑΓΛΙΠΤΙΝΗ", "ΠΙΟΓΛΙΤΑΖΟΝΗ", "ΕΜΠΑΓΛΙΦΛΟΖΙΝΗ",
                    "ΡΕΠΑΓΛΙΝΙΔΗ", "ΑΚΑΡΒΟΖΗ"}},
        {"Diourit", {"ΦΟΥΡΟΣΕΜΙΔΗ", "ΥΔΡΟΧΛΩΡΟΘΕΙΑΖ.", "ΙΝΔΑΠΑΜΙΔΗ", "ΣΠΙΡΟΝΟΛΑΚΤΟΝΗ"}},
        {"Farmall", {"ΑΣΠΙΡΙΝΗ", "ΚΛΟΠΙΔΟΓΡΕΛΗ", "ΛΕΒΟΘΥΡΟΞΙΝΗ", "ΟΜΕΠΡΑΖΟΛΗ"}},
        {"Fimprat", {"ΦΑΙΝΟΦΙΜΠΡΑΤΗ", "ΓΕΜΦΙΜΠΡΟΖΙΛΗ", "ΜΠΕΖΑΦΙΜΠΡΑΤΗ"}},
        {"Statin", {"ΑΤΟΡΒΑΣΤΑΤΙΝΗ", "ΣΙΜΒΑΣΤΑΤΙΝΗ", "ΡΟΣΟΥΒΑΣΤΑΤΙΝΗ", "ΠΡΑΒΑΣΤΑΤΙΝΗ", "ΦΛΟΥΒΑΣΤΑΤΙΝΗ"}},
        {"Sxima", {"ΒΑΣΙΚΗ", "ΒΑΣΙΚΗ-ΒΟΛΟΥΣ", "ΜΙΓΜΑΤΑ Χ2", "ΜΙΓΜΑΤΑ Χ3", "ΑΝΤΛΙΑ"}},
        {"Xolist", {"ΧΟΛΕΣΤΥΡΑΜΙΝΗ", "ΚΟΛΕΣΕΒΕΛΑΜΗ"}},
        {"DocCateg", {"ΕΡΓΑΣΤΗΡΙΑΚΕΣ", "ΑΚΤΙΝΟΓΡΑΦΙΕΣ", "ΓΝΩΜΑΤΕΥΣΕΙΣ", "ΣΥΝΤΑΓΕΣ", "ΕΠΙΣΤΟΛΕΣ"}},
    };
    return rows;
}

// Collects rows of one table and writes them as multi-row INSERTs with bound values.
class BatchInsert {
public:
    // The connection is held by reference and must outlive this object, which also keeps a
    // statement on it. Call flush() after the last add(): the destructor writes nothing, so rows
    // still waiting would be lost.
    BatchInsert(odbc::Connection& db, QString table, QStringList columns, int rowsPerStatement = 200)
        : m_db(db), m_table(std::move(table)), m_columns(std::move(columns)), m_rowsPerStatement(rowsPerStatement),
          m_full(db)
    {
    }

    // True means the row was accepted, not that it has reached the database; a database error
    // shows up on the add() that completes a batch, or in flush().
    bool add(const QVariantList& row)
    {
        // The values are appended flat, one row after another, so a row must carry exactly one
        // value per column in column order. A short or long row would shift the values of the rows
        // after it and spoil the row counts taken by division.
        m_pending += row;
        if (m_pending.size() < m_rowsPerStatement * m_columns.size())
            return true;
        // Prepared when the first full batch is ready and then reused for later ones, so a table
        // that stays below 200 rows does without it.
        if (!m_fullPrepared) {
            if (!m_full.prepare(statementFor(m_rowsPerStatement)))
                return report(m_full);
            m_fullPrepared = true;
        }
        return run(m_full);
    }

    // Writes the rows left over from the last full batch. Their number varies, so the statement is
    // prepared for just that many: 450 rows go out as two full batches of 200 from add() and one
    // of 50 here. With nothing pending it succeeds without touching the database.
    bool flush()
    {
        if (m_pending.isEmpty())
            return true;
        odbc::Statement rest(m_db);
        if (!rest.prepare(statementFor(int(m_pending.size() / m_columns.size()))))
            return report(rest);
        return run(rest);
    }

    qint64 rows() const { return m_rows; }

private:
    QString statementFor(int rows) const
    {
        // One group of placeholders per row: two rows for Doctor give INSERT INTO Doctor (BaName)
        // VALUES (?),(?). Table and column names go into the text as they are, so they must come
        // from the code and not from input.
        const QString one = QStringLiteral("(") + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(u','))
            + QStringList(rows, one).join(u',');
    }

    bool run(odbc::Statement& statement)
    {
        // The full statement runs many times, so the bindings of the batch before are dropped
        // first. The new values are then bound in the order add() stored them, which is the order
        // of the placeholders.
        statement.clearBindings();
        for (const QVariant& value : std::as_const(m_pending))
            statement.addBindValue(value);
        if (!statement.execute())
            return report(statement);
        m_rows += m_pending.size() / m_columns.size();
        // Reached after a successful execute(); on failure the rows stay pending and the caller
        // gets false.
        m_pending.clear();
        return true;
    }

    // Returns false in every case, so that a failing step can print its message and give up in one
    // return statement.
    bool report(const odbc::Statement& statement)
    {
        std::fprintf(stderr, "make-practice: %s: %s\n", qPrintable(m_table),
                     qPrintable(statement.lastError().message()));
        return false;
    }

    odbc::Connection& m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    odbc::Statement m_full;
    bool m_fullPrepared = false;
    QVariantList m_pending;
    qint64 m_rows = 0;
};

class PracticeMaker {
public:
    PracticeMaker(odbc::Connection& db, quint64 seed) : m_db(db), m_random(seed) {}

    bool ensureSchema()
    {
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(m_db).upgradeSchema();
        if (!upgrade.ok)
            std::fprintf(stderr, "make-practice: schema: %s\n", qPrintable(upgrade.error.message()));
        return upgrade.ok;
    }

    bool makeLookups()
    {
        // Each table is written first and its keys read back afterwards on the same connection,
        // before the commit at the end. code() later picks among these keys.
        for (auto it = codeTableRows().begin(); it != codeTableRows().end(); ++it) {
            BatchInsert insert(m_db, it.key(), {QStringLiteral("BaName")});
            // The result of add() can be ignored here: no list comes near 200 names, so nothing is
            // sent before flush(), whose result is checked.
            for (const QString& name : it.value())
                insert.add({name});
            if (!insert.flush())
                return false;
            m_codes[it.key()] = keysOf(it.key());
        }
        BatchInsert doctors(m_db, QStringLiteral("Doctor"), {QStringLiteral("BaName")});
        for (int i = 1; i <= 4; ++i)
            doctors.add({QStringLiteral("ΙΑΤΡΟΣ-%1").arg(i)});
        if (!doctors.flush())
            return false;
        m_codes[QStringLiteral("Doctor")] = keysOf(QStringLiteral("Doctor"));

        BatchInsert ranges(m_db, QStringLiteral("FiValues"),
                           {"VSection", "VLabel", "VFldName", "VVldFrom", "VVldUpto", "VNrmFrom", "VNrmUpto"});
        // vf and vu fill VVldFrom and VVldUpto, nf and nu fill VNrmFrom and VNrmUpto. The second
        // pair lies inside the first in each row, as for KBMI with 18.5 to 25 inside 10 to 80.
        const struct {
            const char *section, *label, *field;
            double vf, vu, nf, nu;
        } limits[] = {
            {"KLIN", "Βάρος", "KVAROS", 20, 300, 50, 90},     {"KLIN", "Υψος", "KHEIGHT", 0.5, 2.5, 1.5, 2},
            {"KLIN", "Συστολική", "KAP1", 60, 260, 100, 140}, {"KLIN", "Διαστολική", "KAP2", 30, 160, 60, 90},
            {"KLIN", "Σφίξεις", "KSFIXI", 30, 220, 60, 100},  {"KLIN", "B.M.I.", "KBMI", 10, 80, 18.5, 25},
            {"KLIN", "W/H", "KWH", 0.5, 1.5, 0.7, 0.9},       {"EXET", "Σάκχαρο νηστείας", "EXSN", 20, 900, 70, 110},
            {"EXET", "HbA1C", "EXHBARC", 3, 20, 4, 6.5},      {"EXET", "Χοληστερίνη", "EXXOLIST", 50, 600, 120, 200},
        };
        for (const auto& l : limits)
            ranges.add({QString::fromUtf8(l.section), QString::fromUtf8(l.label), QString::fromUtf8(l.field), l.vf,
                        l.vu, l.nf, l.nu});
        // A single commit covers the code tables, the doctors and the ranges, so a failure on the
        // way leaves none of them behind once main() rolls back.
        return ranges.flush() && m_db.commit();
    }

    // Works in blocks of up to 1000: a count of 2500 gives blocks of 1000, 1000 and 500. In each
    // block the patients are written, their keys read back, the follow-up rows made and flushed,
    // and the whole committed.
    bool makePatients(int count)
    {
        const int block = 1000;
        for (int first = 0; first < count; first += block) {
            const int n = qMin(block, count - first);
            BatchInsert patients(m_db, QStringLiteral("Asthen"),
                                 {"ACode2", "AOnepon", "AFilo", "AFather", "AYear", "ATopos", "AFamily", "APaidia",
                                  "AEducate", "AAddress", "ATel1", "ACome", "AEmfanisi", "ASdytype", "APagreas",
                                  "AYpertasi", "ASmoke", "ASakxaro", "ASakdate", "AHbaic"});
            // Runs parallel to the codes read back below: entry i belongs to the patient numbered
            // first + i + 1.
            QList<QDate> comes;
            for (int i = 0; i < n; ++i) {
                const bool male = pick(2) == 0;
                // Days stop at 28, so that any month and year drawn gives a valid date.
                const QDate born(1930 + pick(70), 1 + pick(12), 1 + pick(28));
                // At least 18 years after the year of birth and not before 1995, plus 0 to 9
                // years: someone born in 1930 first comes between 1995 and 2004, someone born in
                // 1999 between 2017 and 2026.
                const QDate came(qMax(born.year() + 18, 1995) + pick(10), 1 + pick(12), 1 + pick(28));
                comes << came;
                const QString name = QString::fromUtf8(male ? kMaleSurnames[pick(std::size(kMaleSurnames))]
                                                            : kFemaleSurnames[pick(std::size(kFemaleSurnames))])
                    + u' ' + QString::fromUtf8(male ? kMaleNames[pick(std::size(kMaleNames))]
                                                    : kFemaleNames[pick(std::size(kFemaleNames))]);
                // The values follow the column list above one for one. The second code is padded
                // to seven digits, as in P0000001, which patientCodes() relies on. The father's
                // name is drawn from the male names whatever the patient's sex and cut to 10
                // characters, so ΚΩΝΣΤΑΝΤΙΝΟΣ becomes ΚΩΝΣΤΑΝΤΙΝ. The telephone number comes to
                // ten digits, 69 and eight more.
                patients.add({QStringLiteral("P%1").arg(first + i + 1, 7, 10, QLatin1Char('0')), name.left(40),
                              male ? 1 : 2, QString::fromUtf8(kMaleNames[pick(std::size(kMaleNames))]).left(10),
                              odbc::dateText(born), QString::fromUtf8(kPlaces[pick(std::size(kPlaces))]),
                              1 + pick(2), pick(5), 1 + pick(4),
                              QStringLiteral("%1 %2").arg(QString::fromUtf8(kStreets[pick(std::size(kStreets))])).arg(1 + pick(200)),
                              QStringLiteral("69%1").arg(10000000 + pick(89999999)), odbc::dateText(came),
                              20 + pick(50), pick(3) == 0 ? QStringLiteral("1") : QStringLiteral("2"), pick(3),
                              pick(3), pick(4) == 0 ? 10 + pick(30) : 0, 80 + pick(150),
                              odbc::dateText(came.addYears(1)), 5.5 + pick(50) / 10.0});
            }
            if (!patients.flush())
                return false;
            const QList<qint64> codes = patientCodes(first + 1, first + n);
            // Each patient must have exactly one code, or codes[i] and comes[i] would no longer
            // mean the same person. Too many codes stop the run as well, as when the data source
            // already holds patients with these second codes.
            if (codes.size() != n) {
                std::fprintf(stderr, "make-practice: patients of block %d not found\n", first);
                return false;
            }
            for (int i = 0; i < n; ++i)
                if (!makeFollowUp(codes[i], comes[i]))
                    return false;
            // The flush comes before the commit so that no follow-up row waits in memory for the
            // next block's transaction.
            if (!flushFollowUp() || !m_db.commit())
                return false;
            std::fprintf(stderr, "\r%d patients", first + n);
        }
        std::fprintf(stderr, "\n");
        return true;
    }

    // The busy day of the day view's benchmarks: 200 appointments of one doctor.
    bool makeBusyDay(int patients)
    {
        BatchInsert day(m_db, QStringLiteral("Ajenda"), {"ACode", "ADate", "DoctorID", "Notes"});
        // The appointments are spread evenly over the patients: with 100,000 of them every 500th
        // gets one, and with 50 each gets four. Without patients no row is added and the flush has
        // nothing to do.
        const QList<qint64> codes = patientCodes(1, patients);
        const qint64 doctor = m_codes[QStringLiteral("Doctor")].value(0);
        for (int i = 0; i < 200 && !codes.isEmpty(); ++i)
            day.add({codes.at(qsizetype(i) * codes.size() / 200), odbc::dateText(QDate(2026, 3, 2)), doctor,
                     QStringLiteral("ΕΠΑΝΕΛΕΓΧΟΣ")});
        return day.flush() && m_db.commit();
    }

    qint64 followUpRows() const { return m_followUpRows; }

private:
    // Gives 0 to n - 1, and n must not be 0. The plain remainder depends on the engine's output
    // alone, which the C++ standard fixes, whereas the results of std::uniform_int_distribution
    // may differ between libraries.
    int pick(std::size_t n) { return int(m_random() % n); }
    // A random key of a code table. The table must be one that makeLookups() has filled: an
    // unknown name or an empty list would ask pick() for a remainder by zero.
    qint64 code(const char* table) { return m_codes[QLatin1String(table)].at(pick(m_codes[QLatin1String(table)].size())); }

    // Ordered by key, so that a given draw picks the same position each time and the first doctor
    // is the one with the lowest BaId. A failed query gives an empty list.
    QList<qint64> keysOf(const QString& table)
    {
        QList<qint64> keys;
        odbc::Statement st(m_db);
        if (st.execute(QStringLiteral("SELECT BaId FROM %1 ORDER BY BaId").arg(table)))
            while (st.next())
                keys << st.getInt64(0);
        return keys;
    }

    // The codes the server gave the patients whose second codes run from..to.
    QList<qint64> patientCodes(int from, int to)
    {
        QList<qint64> codes;
        odbc::Statement st(m_db);
        // Second codes are compared and sorted as text, which agrees with their numbers as long as
        // all have seven digits, that is up to 9,999,999. The order is what lets makePatients()
        // match the codes to its own rows by position.
        if (st.execute(QStringLiteral("SELECT ACode FROM Asthen WHERE ACode2 >= ? AND ACode2 <= ? ORDER BY ACode2"),
                       {QStringLiteral("P%1").arg(from, 7, 10, QLatin1Char('0')),
                        QStringLiteral("P%1").arg(to, 7, 10, QLatin1Char('0'))}))
            while (st.next())
                codes << st.getInt64(0);
        return codes;
    }

    // The batch for a table is created on first use and kept for the whole run, with its prepared
    // statement. The columns count on that first call; later calls for the same name get the
    // existing batch whatever they pass.
    BatchInsert& table(const char* name, const QStringList& columns)
    {
        auto it = m_follow.find(QLatin1String(name));
        if (it == m_follow.end())
            it = m_follow.emplace(QLatin1String(name), std::make_unique<BatchInsert>(m_db, QLatin1String(name), columns)).first;
        return *it->second;
    }

    // Rows go into the shared batches and may still be in memory on return; makePatients() flushes
    // them at the end of the block. The first failing add() ends the loops and gives false.
    bool makeFollowUp(qint64 patient, const QDate& came)
    {
        const int years = 1 + pick(15);
        bool ok = true;
        // Height is drawn once per patient, 1.50 to 1.94, and stays the same over the years, while
        // weight is drawn anew for each visit.
        const double height = 1.50 + pick(45) / 100.0;
        for (int y = 0; y < years && ok; ++y) {
            // one visit a year, recorded in every follow-up table
            const QString day = odbc::dateText(came.addYears(y).addDays(pick(300)));
            const qint64 doctor = code("Doctor");
            const double weight = 55 + pick(600) / 10.0;
            ok = ok
                && table("Klpict", {"ACode", "KDate", "KDoctor", "KVaros", "KHeight", "KBmi", "KAp1"})
                       .add({patient, day, doctor, weight, height, bodyMassIndex(weight, height), 110 + pick(60)})
                && table("Exetas", {"ACode", "ExDate", "ExDoctor", "ExSn", "ExHbarc", "ExXolist"})
                       .add({patient, day, doctor, 80 + pick(170), 5.0 + pick(60) / 10.0, 150 + pick(150)})
                && table("Cure", {"ACode", "CDate", "CDoctor", "CDiabit", "CSoulf", "CDosI10"})
                       .add({patient, day, doctor, 1, code("Diabit"), QStringLiteral("1x1")})
                && table("Nefro", {"ACode", "NDate", "NDoctor", "NMl", "NGfr"})
                       .add({patient, day, doctor, pick(3000) / 10.0, 30 + pick(90)})
                && table("Neuro", {"ACode", "NeDate", "NeDoctor", "NeFootA", "NeFootD"})
                       .add({patient, day, doctor, pick(2) == 0, pick(2) == 0})
                && table("Oftalm", {"ACode", "ODate", "ODoctor", "OOxitA", "OOxitD"})
                       .add({patient, day, doctor, 1 + pick(10), 1 + pick(10)})
                && table("Agia", {"ACode", "AGDate", "AGDoctor", "AGSfixisa", "AGSfixisd"})
                       .add({patient, day, doctor, pick(5) != 0, pick(5) != 0});
            // One for each of the seven tables above; appointments and documents are not counted.
            // A change to the set of tables must change this number too.
            m_followUpRows += 7;
        }
        for (int a = 1 + pick(5); a > 0 && ok; --a)
            ok = table("Ajenda", {"ACode", "ADate", "DoctorID", "Notes"})
                     .add({patient, odbc::dateText(came.addDays(pick(years * 365))), code("Doctor"),
                           pick(2) == 0 ? QStringLiteral("ΕΠΑΝΕΛΕΓΧΟΣ") : QString()});
        // None to three documents. Counting d down gives each a different file name within the
        // patient's directory; the path is just stored, and no file is written.
        for (int d = pick(4); d > 0 && ok; --d)
            ok = table("Documents", {"ACode", "DocDate", "DoctorID", "CategoryID", "DocFile", "Comments"})
                     .add({patient, odbc::dateText(came.addDays(pick(years * 365))), code("Doctor"), code("DocCateg"),
                           QStringLiteral("/srv/practice/documents/%1/%2.pdf").arg(patient).arg(d),
                           QStringLiteral("ΑΠΟΤΕΛΕΣΜΑΤΑ")});
        return ok;
    }

    bool flushFollowUp()
    {
        // Goes through the tables in the order of their names and stops at the first error. The
        // batches stay in the map, empty, for the next block.
        for (auto& [name, insert] : m_follow)
            if (!insert->flush())
                return false;
        return true;
    }

    odbc::Connection& m_db;
    // The one source of randomness. Adding, removing or moving a pick() changes the values drawn
    // after it, and so the practice that a given seed produces.
    std::mt19937_64 m_random;
    QHash<QString, QList<qint64>> m_codes;
    std::map<QString, std::unique_ptr<BatchInsert>> m_follow;
    qint64 m_followUpRows = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QuietDriverLogs quietDriverLogs;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a data source with a synthetic practice."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dsn"), QStringLiteral("Data source name (required)."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("patients"), QStringLiteral("Number of patients."), QStringLiteral("n"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("seed"),
                      QStringLiteral("1")});
    // An argument it does not know, or no data source, ends it with its usage
    // before anything is opened.
    static const char usage[] = "usage: make-practice --dsn NAME [--patients N] [--seed S]\n";
    // parse() reports an unknown option by returning false, where process() would end the program
    // itself, so help and errors are handled here. The exit code is 2 for wrong arguments and 1
    // for a database failure.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && parser.isSet(QStringLiteral("help"))) {
        std::printf("%s%s", usage, qPrintable(parser.helpText()));
        return 0;
    }
    // The seed needs its own flag because 0 is a valid seed, and toULongLong() also returns 0 for
    // text that is no number.
    bool seedOk = false;
    parser.value(QStringLiteral("seed")).toULongLong(&seedOk);
    if (!parsed || !parser.positionalArguments().isEmpty() || parser.value(QStringLiteral("dsn")).isEmpty() ||
        !seedOk) {
        if (!parsed)
            std::fprintf(stderr, "make-practice: %s\n", qPrintable(parser.errorText()));
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const int patients = parser.value(QStringLiteral("patients")).toInt();
    // toInt() gives 0 for text that is no number or does not fit an int, so this test catches
    // those along with zero and negative counts.
    if (patients <= 0) {
        std::fprintf(stderr, "make-practice: --patients wants a positive number\n");
        return 2;
    }

    // Declared before the maker and so destroyed after it: the statements in the maker's batches
    // are gone before the connection is.
    odbc::Connection db;
    if (!db.open(parser.value(QStringLiteral("dsn")))) {
        std::fprintf(stderr, "make-practice: %s\n", qPrintable(db.lastError().message()));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    PracticeMaker maker(db, parser.value(QStringLiteral("seed")).toULongLong());
    if (!maker.ensureSchema() || !maker.makeLookups() || !maker.makePatients(patients) || !maker.makeBusyDay(patients)) {
        // Undoes what was not yet committed. The code tables and the patient blocks committed
        // before the failure stay in the data source.
        db.rollback();
        return 1;
    }
    std::printf("%d patients, %lld follow-up rows in %.1f s\n", patients,
                static_cast<long long>(maker.followUpRows()), clock.elapsed() / 1000.0);
    return 0;
}
