// Workstations saving new patients from the patient list at once, as a load
// run of what the list shows after each OK:
//
//   list-saves [--dsn NAME] [--processes 3] [--seconds 240] [--patients 3000]
//
// Each process is a workstation (headless) with the list of every patient
// open, doing what a user does: New, a name typed, OK; then Μεταβολή on the
// row the list stands on, and Cancel. Names are drawn from few letters, so
// the other workstations' patients keep landing just before and after each
// new one, among patients of such names stored first (--patients, so that
// the list is longer than its first page). After every OK the row the list stands on must be the new
// patient (his code, and his name on the screen), and Μεταβολή must open
// him. Printed: the rounds, the rounds whose list stood elsewhere (with the
// code it stood on), the OKs whose list read its rows again rather than took
// the new row in, the OK's p50 / p95 / worst time, the messages shown, and
// the machine's load average. Exit code 1 when a list stood elsewhere or a
// message showed.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include "LoadRun.h"
#include "core/ModalRunner.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "patients/PatientSearchWindow.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlExecute.h"

namespace {

using loadrun::run;

// Types a text key by key, as a keyboard sends it.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString loadName(QRandomGenerator& random)
{
    static const QString letters = QStringLiteral("ΑΒΓΔ");
    QString name = QStringLiteral("LOAD ");
    for (int i = 0; i < 3; ++i)
        name += letters.at(int(random.bounded(letters.size())));
    return name + QStringLiteral(" %1").arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
}

// The patients of the run's names the lists stand among (their father's
// name tells them from those the run saves).
bool prepare(int patients)
{
    if (!VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok ||
        !run(QStringLiteral("DELETE FROM Asthen WHERE AOnEpon LIKE 'LOAD %'")))
        return false;
    QRandomGenerator random(1);
    for (int done = 0; done < patients; done += 500) {
        QStringList rows;
        QVariantList names;
        for (int k = done; k < qMin(patients, done + 500); ++k) {
            rows << QStringLiteral("(?, 'STORED')");
            names << loadName(random);
        }
        if (!run(QStringLiteral("INSERT INTO Asthen (AOnEpon, AFather) VALUES ") + rows.join(QLatin1Char(',')), names))
            return false;
    }
    return true;
}

VELTOSQLMAINWINDOW* newestRecordWindow(QMdiArea& area, const QList<QMdiSubWindow*>& before)
{
    for (QMdiSubWindow* sub : area.subWindowList())
        if (!before.contains(sub))
            if (auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(sub))
                return record;
    return nullptr;
}

int child(const loadrun::Options& options, const QString& resultFile)
{
    const int seconds = options.seconds;
    loadrun::LoadApplication application;
    setApplicationControl(&application);
    setSqlApplicationObject(&application);
    setRecordActivityLogger([](int, const QString&, qint64, const QString&) { return true; });
    QStringList messages;
    setModalAnswerer([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        messages << (box ? box->text() : dialog.windowTitle()).left(300).replace(QLatin1Char('\n'), QLatin1Char(' '));
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    auto* list = new DWFINDASTHEN;
    showDataWindow(list, &area);
    list->SEARCHBUTTON(); // every patient
    VELTOBBROWSER* grid = list->grid();

    QStringList lines;
    int rounds = 0, elsewhere = 0, listedAgain = 0;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000 && !application.quit) {
        QList<QMdiSubWindow*> before = area.subWindowList();
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("NewButton")), Qt::LeftButton);
        QPointer<VELTOSQLMAINWINDOW> patient = newestRecordWindow(area, before);
        if (!patient) {
            messages << QStringLiteral("no patient window");
            break;
        }
        const QString name = loadName(random);
        typeInto(patient->findChild<QLineEdit*>(QStringLiteral("AONEPON")), name);
        const GridSource* listing = grid->server();
        QElapsedTimer ok;
        ok.start();
        QTest::mouseClick(patient->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !patient; })) {
            messages << QStringLiteral("the patient window stayed open");
            break;
        }
        QApplication::processEvents();
        lines << QStringLiteral("ok %1").arg(ok.nsecsElapsed() / 1e6, 0, 'f', 3);
        ++rounds;
        if (grid->server() != listing)
            ++listedAgain;
        const qint64 code = odbc::firstValue(*appSqlConnection(),
                                             QStringLiteral("SELECT MAX(ACode) FROM Asthen WHERE AOnepon = ?"), {name})
                                .toLongLong();
        appSqlConnection()->finishImplicit(true);
        const qint64 standing = list->selectedKey().toLongLong();
        const QString shown = grid->cellValue(grid->currentRecord(), 3).toString().trimmed();
        // Μεταβολή opens the patient the list stands on.
        before = area.subWindowList();
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("EditButton")), Qt::LeftButton);
        QPointer<VELTOSQLMAINWINDOW> opened = newestRecordWindow(area, before);
        const qint64 edited = opened ? opened->XKEYFIELDVALUE.toLongLong() : 0;
        if (opened) {
            QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return !opened; }))
                messages << QStringLiteral("the patient opened by Μεταβολή stayed open");
        }
        QApplication::processEvents();
        if (standing != code || shown != name || edited != code) {
            ++elsewhere;
            lines << QStringLiteral("elsewhere %1 saved, %2 selected (%3), %4 opened")
                         .arg(code)
                         .arg(standing)
                         .arg(shown)
                         .arg(edited);
        }
    }
    lines << QStringLiteral("rounds %1").arg(rounds) << QStringLiteral("listedAgain %1").arg(listedAgain);
    for (const QString& message : messages)
        lines << QStringLiteral("message ") + message;
    return loadrun::writeLines(resultFile, lines);
}

int parent(const loadrun::Options& options)
{
    const QString& dataSource = options.dataSource;
    const int seconds = options.seconds;
    const int processes = options.value("--processes", QStringLiteral("3")).toInt();
    const std::optional<qint64> patients = ToolArguments::numberOf(options.value("--patients", QStringLiteral("3000")), 0);
    if (!patients || *patients > 1000000) {
        std::fprintf(stderr, "--patients takes a number of patients up to 1000000\n");
        return 2;
    }
    if (!prepare(int(*patients))) {
        std::fprintf(stderr, "the database could not be prepared\n");
        return 2;
    }
    const loadrun::Children children = loadrun::runChildren(dataSource, processes, seconds);
    QList<double> times;
    qint64 rounds = 0, listedAgain = 0;
    QStringList elsewhere, messages = children.failures;
    for (const QStringList& lines : children.lines) {
        for (const QString& line : lines) {
            const QString what = line.section(QLatin1Char(' '), 0, 0);
            const QString value = line.section(QLatin1Char(' '), 1);
            if (what == QLatin1String("ok"))
                times << value.toDouble();
            else if (what == QLatin1String("rounds"))
                rounds += value.toLongLong();
            else if (what == QLatin1String("listedAgain"))
                listedAgain += value.toLongLong();
            else if (what == QLatin1String("elsewhere"))
                elsewhere << value;
            else if (what == QLatin1String("message"))
                messages << value;
        }
    }
    const qint64 stored =
        loadrun::number(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE AOnEpon LIKE 'LOAD %' AND AFather IS NULL"));
    std::printf("processes %d x %d s on %s\n", processes, seconds, qPrintable(dataSource));
    std::printf("rounds %lld (patients stored %lld): the list stood elsewhere after %lld, read its rows again "
                "after %lld\n",
                rounds, stored, qlonglong(elsewhere.size()), listedAgain);
    std::printf("OK of a new patient: p50 %.1f ms, p95 %.1f ms, worst %.1f ms\n", loadrun::percentile(times, 0.5),
                loadrun::percentile(times, 0.95), loadrun::percentile(times, 1.0));
    for (const QString& line : elsewhere.mid(0, 20))
        std::printf("  elsewhere: %s\n", qPrintable(line));
    std::printf("messages %lld\n", qlonglong(messages.size()));
    for (const QString& message : messages.mid(0, 20))
        std::printf("  message: %s\n", qPrintable(message));
    std::printf("load average: before %s, highest seen %s, after %s\n", qPrintable(children.loadBefore),
                qPrintable(children.loadHighest), qPrintable(loadrun::loadAverage()));
    return elsewhere.isEmpty() && messages.isEmpty() && stored == rounds ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return loadrun::main(argc, argv, 240,
                         "list-saves [--dsn NAME] [--processes N] [--seconds S] [--patients N]",
                         {QStringLiteral("--patients")}, child, parent);
}
