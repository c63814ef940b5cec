// Workstations saving at once on one database, as a load run:
//
//   concurrent-saves [--dsn NAME] [--processes 8] [--seconds 120]
//
// The load runs on the data source --dsn names (a shared server's, say);
// without it, on an embedded database of its own in a temporary folder
// (bench/tools/ToolPractice.h), never on the user's practice: the run
// deletes what an earlier run left (rows tagged LOAD) before it starts.
// Each process is a workstation (headless) doing, in a random mix, what users
// save most: a conditional increment of a counter row shared by all (a write
// conflict is answered by reading again and writing again), a new patient
// with a code the server hands out, and a booking through the appointment
// dialog's OK on a few shared slots (a slot already booked is refused with
// the dialog's message). Any other message counts as an error. Afterwards the
// database is checked: every patient and booking a process saw saved is
// there, no slot is booked twice, no patient code is given twice, and the
// counters hold exactly the increments made. Printed: saves with their p50,
// p95, p99 and worst time, errors, lost rows, conflicts retried, refusals,
// and the machine's load average.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSet>

#include "LoadRun.h"
#include "agenda/AppointmentDialog.h"
#include "core/ModalRunner.h"
#include "framework/RecordRow.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlExecute.h"
#include "sql/SqlReserveKey.h"

namespace {

constexpr int kCounters = 4;
constexpr int kBookingPatients = 20;
constexpr int kBookingDays = 10;
const QDate kFirstDay(2031, 3, 3);

using loadrun::number;
using loadrun::percentile;
using loadrun::run;

// The parent's preparation: the counters, the load's doctor and the patients
// its bookings are for, nothing of an earlier run.
bool prepare()
{
    if (!VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok)
        return false;
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS LoadCounter (Id INTEGER PRIMARY KEY, N INTEGER NOT NULL)"));
    bool ok = run(QStringLiteral("DELETE FROM LoadCounter")) &&
              run(QStringLiteral("DELETE FROM Ajenda WHERE Notes = 'LOAD'")) &&
              run(QStringLiteral("DELETE FROM Asthen WHERE AOnEpon LIKE 'LOAD %'"));
    for (int id = 1; ok && id <= kCounters; ++id)
        ok = run(QStringLiteral("INSERT INTO LoadCounter (Id, N) VALUES (?, 0)"), {id});
    if (ok && number(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaName = 'LOAD'")) == 0)
        ok = run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('LOAD')"));
    for (int k = 1; ok && k <= kBookingPatients; ++k)
        ok = run(QStringLiteral("INSERT INTO Asthen (AOnEpon) VALUES (?)"), {QStringLiteral("LOAD BOOK %1").arg(k)});
    return ok;
}

int child(const loadrun::Options& options, const QString& resultFile)
{
    const int seconds = options.seconds;
    loadrun::LoadApplication application;
    setApplicationControl(&application);
    setSqlApplicationObject(&application);
    application.doctor = number(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = 'LOAD'"));
    QList<qint64> bookable;
    {
        odbc::Statement patients(*appSqlConnection());
        if (patients.execute(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnEpon LIKE 'LOAD BOOK %'")))
            while (patients.next())
                bookable << patients.getInt64(0);
        patients.closeCursor();
        appSqlConnection()->finishImplicit(true);
    }
    QStringList lines;
    int refusals = 0;
    QStringList errors;
    // Messages: the booking's refusal is expected; anything else is an error.
    setModalAnswerer([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        const QString text = box ? box->text() : dialog.windowTitle();
        if (text.contains(QStringLiteral("έχει ήδη ραντεβού")))
            ++refusals;
        else
            errors << text.left(300).replace(QLatin1Char('\n'), QLatin1Char(' '));
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    qint64 increments = 0;
    qint64 conflicts = 0;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000 && !application.quit) {
        const int pick = int(random.bounded(4));
        QElapsedTimer save;
        save.start();
        if (pick <= 1) { // a counter, conditionally
            const qint64 id = 1 + random.bounded(kCounters);
            for (int attempt = 0; attempt < 100; ++attempt) {
                RecordRow row(QStringLiteral("LoadCounter"), QStringLiteral("Id"));
                if (!row.read(id))
                    break;
                const RecordRow::WriteResult written =
                    row.write({{QStringLiteral("N"), row.value(QStringLiteral("N")).toLongLong() + 1}});
                if (written == RecordRow::WriteResult::Written) {
                    ++increments;
                    break;
                }
                if (written != RecordRow::WriteResult::Conflict) {
                    errors << QStringLiteral("counter write %1").arg(int(written));
                    break;
                }
                ++conflicts;
            }
        } else if (pick == 2) { // a new patient with the server's next code
            const qint64 code = VELTOSQLRESERVEKEY(QStringLiteral("Asthen"), QStringLiteral("ACode"));
            SQLStatement insert(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"), nullptr,
                                {code, QStringLiteral("LOAD %1").arg(code)});
            if (code > 0 && insert.VELTOSQLEXECUTE())
                lines << QStringLiteral("patient %1").arg(code);
            else if (code <= 0)
                errors << QStringLiteral("no code reserved");
        } else { // a booking through the appointment dialog
            DLGAJENDA dialog;
            const qint64 patient = bookable.value(int(random.bounded(qMax(1, int(bookable.size())))));
            if (dialog.OPENAPPOINTMENT(1, patient, 0, true)) {
                dialog.setXADATE(kFirstDay.addDays(random.bounded(kBookingDays)));
                dialog.setNOTES(QStringLiteral("LOAD"));
                if (dialog.OKBUTTON())
                    lines << QStringLiteral("booked %1").arg(dialog.NDETAILID.toLongLong());
                else
                    dialog.CANCELBUTTON();
            }
        }
        lines << QStringLiteral("save %1").arg(save.nsecsElapsed() / 1e6, 0, 'f', 3);
    }
    lines << QStringLiteral("increments %1").arg(increments) << QStringLiteral("conflicts %1").arg(conflicts)
          << QStringLiteral("refusals %1").arg(refusals);
    for (const QString& error : errors)
        lines << QStringLiteral("error ") + error;
    return loadrun::writeLines(resultFile, lines);
}

int parent(const loadrun::Options& options)
{
    const QString& dataSource = options.dataSource;
    const int seconds = options.seconds;
    const int processes = options.value("--processes", QStringLiteral("8")).toInt();
    if (!prepare()) {
        std::fprintf(stderr, "the database could not be prepared\n");
        return 2;
    }
    const loadrun::Children children = loadrun::runChildren(dataSource, processes, seconds);
    const QString& loadBefore = children.loadBefore;
    const QString& loadHighest = children.loadHighest;
    QList<double> times;
    QList<qint64> patients, booked;
    qint64 increments = 0, conflicts = 0, refusals = 0;
    QStringList errors = children.failures;
    for (const QStringList& lines : children.lines) {
        for (const QString& line : lines) {
            const QString what = line.section(QLatin1Char(' '), 0, 0);
            const QString value = line.section(QLatin1Char(' '), 1);
            if (what == QLatin1String("save"))
                times << value.toDouble();
            else if (what == QLatin1String("patient"))
                patients << value.toLongLong();
            else if (what == QLatin1String("booked"))
                booked << value.toLongLong();
            else if (what == QLatin1String("increments"))
                increments += value.toLongLong();
            else if (what == QLatin1String("conflicts"))
                conflicts += value.toLongLong();
            else if (what == QLatin1String("refusals"))
                refusals += value.toLongLong();
            else if (what == QLatin1String("error"))
                errors << value;
        }
    }

    // What the processes saw saved is stored, once.
    qint64 lost = 0;
    for (const qint64 code : patients)
        lost += number(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE ACode = ?"), {code}) == 1 ? 0 : 1;
    for (const qint64 id : booked)
        lost += number(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID = ? AND Notes = 'LOAD'"), {id}) == 1 ? 0 : 1;
    const qint64 stored = number(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE Notes = 'LOAD'"));
    const qint64 doubleBooked = number(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT ACode FROM Ajenda WHERE Notes = 'LOAD' GROUP BY ACode, DoctorID, ADate "
        "HAVING COUNT(*) > 1) AS twice"));
    const qint64 distinctCodes = QSet<qint64>(patients.cbegin(), patients.cend()).size();
    const qint64 counted = number(QStringLiteral("SELECT SUM(N) FROM LoadCounter"));

    std::printf("processes %d x %d s on %s\n", processes, seconds, qPrintable(dataSource));
    std::printf("saves %lld: p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, worst %.1f ms\n", qlonglong(times.size()),
                percentile(times, 0.50), percentile(times, 0.95), percentile(times, 0.99), percentile(times, 1.0));
    std::printf("increments %lld (counters hold %lld), conflicts retried %lld\n", increments, counted, conflicts);
    std::printf("patients %lld (distinct codes %lld), bookings %lld (stored %lld), refused as booked %lld, "
                "slots booked twice %lld\n",
                qlonglong(patients.size()), distinctCodes, qlonglong(booked.size()), stored, refusals, doubleBooked);
    std::printf("errors %lld, lost rows %lld\n", qlonglong(errors.size()), lost);
    for (const QString& error : errors.mid(0, 20))
        std::printf("  error: %s\n", qPrintable(error));
    std::printf("load average: before %s, highest seen %s, after %s\n", qPrintable(loadBefore),
                qPrintable(loadHighest), qPrintable(loadrun::loadAverage()));
    const bool sound = errors.isEmpty() && lost == 0 && doubleBooked == 0 && distinctCodes == patients.size() &&
                       counted == increments && stored == booked.size();
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return loadrun::main(argc, argv, 120, "concurrent-saves [--dsn NAME] [--processes N] [--seconds S]", {}, child,
                         parent);
}
