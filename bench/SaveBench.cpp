// What a user waits for when saving and opening, in the running program on a
// practice: each figure is the wall time from the click (or key) to the
// screen that answers it, painted.
//
//   TOLVARIN_BENCH_DSN=PRACTICE SaveBench        (an X display, or QT_QPA_PLATFORM)
//   ... SaveBench --after-unclean-end           (as after a killed run: the
//                                                whole-file check runs beside it)
//
// The program starts as main() starts it and logs in as the practice's first
// doctor (ProgramRun.h); the benchmarks then run in its message loop, inside
// its main window, with the patient list and the day view open beside the
// window at work, as a practice has them:
//
//   firstAppointmentOk    the first save of the run: OK of a new appointment
//   appointmentOk         OK of a new appointment (patient window's page)
//   visitNew/N, visitOk/N New, then OK of a visit typed on follow-up page N
//   patientNew, patientOk the patient list's New, then OK of the new patient
//   patientEditOk         OK of a patient opened from the list (which then
//                         stands on that patient among all the patients)
//   closeQuestion         Escape on an edited patient to the "close?" question
//   codeTableOpen/N       the main menu's code-table window N, open and painted
//
// Rows the benchmarks add are deleted again at the end (untimed).
//
// TOLVARIN_BENCH_STATEMENTS=1 prints the statements each timed span sent,
// with the milliseconds each took, and how often each list of the open
// windows was painted, to standard error.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "PracticeBench.h"
#include "ProgramRun.h"
#include "agenda/AppointmentDayView.h"
#include "clinical/FollowUpPage.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "framework/VeltoTabWidget.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/CodeTableWindows.h"
#include "lookup/OpenHelpFile.h"
#include "patients/PatientSearchWindow.h"
#include "patients/PatientWindow.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/PracticeTime.h"
#include "sql/SqlDamage.h"
#include "sql/SqlQueries.h"
#include "BenchStart.h"

namespace {

using programrun::monotonicMs;
using programrun::settle;

QList<qint64> g_patients;

template <class T> T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

void click(QObject* parent, const char* button)
{
    auto* b = child<QPushButton>(parent, button);
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
    else
        std::fprintf(stderr, "SaveBench: no button %s\n", button);
}

// The statements sent within the timed span, when asked for.
bool g_timing = false;
double g_started = 0;
QStringList g_sent;

void noteStatement(const QString& sql, const QDateTime& started, bool)
{
    if (g_timing)
        g_sent << QStringLiteral("%1 ms  %2").arg(started.msecsTo(practiceNow()), 3).arg(sql.simplified().left(300));
}

// The paints of each list's rows within the timed span, by the list's window.
class PaintCount : public QObject {
public:
    std::map<QString, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (g_timing && event->type() == QEvent::Paint)
            if (auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
                view && view->viewport() == watched) {
                QWidget* owner = view->parentWidget();
                while (owner && !owner->inherits("VELTOWINDOW"))
                    owner = owner->parentWidget();
                ++paints[QString::fromLatin1(owner ? owner->metaObject()->className() : "?") + QLatin1Char(' ') +
                         QString::fromLatin1(view->metaObject()->className())];
            }
        return false;
    }
};
PaintCount* g_paints = nullptr;

// The timed span of a figure, between these two. Run under
//   valgrind --tool=callgrind --collect-atstart=no SaveBench --benchmark_filter=...
// each timed span is collected and written on its own: a profile of exactly
// what a figure times, one file for each iteration.
double timingStarts()
{
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_TOGGLE_COLLECT;
#endif
    g_sent.clear();
    if (g_paints)
        g_paints->paints.clear();
    g_timing = true;
    g_started = monotonicMs();
    return g_started;
}

double timingEnds()
{
    const double now = monotonicMs();
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS;
#endif
    if (g_timing && !qEnvironmentVariableIsEmpty("TOLVARIN_BENCH_STATEMENTS")) {
        std::fprintf(stderr, "-- %lld statements in %.1f ms\n", qlonglong(g_sent.size()), now - g_started);
        for (const QString& line : std::as_const(g_sent))
            std::fprintf(stderr, "   %s\n", qPrintable(line));
        if (g_paints) {
            for (const auto& [view, count] : g_paints->paints)
                std::fprintf(stderr, "   painted %d x  %s\n", count, qPrintable(view));
            g_paints->paints.clear();
        }
    }
    g_timing = false;
    return now;
}

// The span's time as the iteration's, and the slowest span of the benchmark
// as its counter max_ms (a save the disk held up shows there, beside the
// slowest bare commit of the same server in PgStatementsBench).
void spanTook(benchmark::State& state, double ms)
{
    state.SetIterationTime(ms / 1000.0);
    if (!state.counters.count("max_ms") || state.counters["max_ms"].value < ms)
        state.counters["max_ms"] = ms;
}

// Replaces the text key by key, as a keyboard sends them (Greek letters too).
void typeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
    }
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

qint64 largest(const char* table, const char* key)
{
    return VELTOSQLSELECTLONG(QStringLiteral("SELECT COALESCE(MAX(%2), 0) FROM %1")
                                  .arg(QLatin1String(table), QLatin1String(key)));
}

void removeAbove(const char* table, const char* key, qint64 last)
{
    odbc::Statement remove(*appSqlConnection());
    remove.execute(QStringLiteral("DELETE FROM %1 WHERE %2 > ?").arg(QLatin1String(table), QLatin1String(key)),
                   {last});
    appSqlConnection()->commit();
}

// The windows a practice keeps open while it works: the patient list, listing
// every patient (a search with no filter), and the day view.
// What the patient list does while the program waits for a user's keys, as
// between opening a patient and its OK: it learns where its rows stand (the
// benchmarks' own loop never waits, so the list would never learn there).
void listIdles(QWidget* list)
{
    if (!list)
        return;
    for (VELTOBBROWSER* grid : list->findChildren<VELTOBBROWSER*>())
        if (GridSource* source = grid->server())
            while (source->learnPlaces()) {
            }
}

struct OpenWindows {
    QPointer<DWFINDASTHEN> patients;
    QPointer<QWidget> dayView;

    OpenWindows()
    {
        QMdiArea* area = programrun::workArea();
        patients = new DWFINDASTHEN;
        showDataWindow(patients, area);
        patients->LMUTENOTFOUNDMESSAGE = true;
        patients->SEARCHBUTTON();
        if (auto* view = qobject_cast<VELTOWINDOW*>(
                ClassRegistry::create(QStringLiteral("VAVIZUZEZEZITOLVARIN"), area))) {
            showDataWindow(view, area);
            dayView = view;
        }
        settle();
        listIdles(patients);
    }
    ~OpenWindows()
    {
        for (QWidget* window : {static_cast<QWidget*>(patients.data()), dayView.data()})
            if (window)
                window->close();
        settle();
    }
};

DWASTHEN* openPatient(qint64 code, int mode)
{
    RecordOpening opening;
    opening.mode = mode;
    opening.key = code;
    auto* window = qobject_cast<DWASTHEN*>(VELTOSQLOPENMAINWINDOW(
        QStringLiteral("DWASTHEN"), programrun::workArea(), QStringLiteral("ASTHEN"), code, opening));
    settle();
    return window;
}

void selectTab(DWASTHEN* window, const char* page)
{
    QTabBar* bar = window->tabs()->tabBar();
    const int index = window->tabs()->indexOfPage(QString::fromLatin1(page));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    settle();
}

void closeWithoutSaving(DWASTHEN* window)
{
    if (!window)
        return;
    window->CANCELBUTTON();
    settle();
}

// --- appointments ---------------------------------------------------------------

void appointmentSaves(benchmark::State& state)
{
    OpenWindows open;
    const qint64 before = largest("Ajenda", "ID");
    DWASTHEN* window = openPatient(g_patients.at(7), 2);
    if (!window) {
        state.SkipWithError("the patient window did not open");
        return;
    }
    selectTab(window, "TABCONTROLAJENDA");
    QWidget* page = window->TABPAGE(QStringLiteral("TABCONTROLAJENDA"));
    int day = 0;
    for (auto _ : state) {
        double pressed = 0;
        bool asked = false;
        // A day of its own each time: one appointment a day for the patient.
        const QString digits = QDate::currentDate().addDays(++day).toString(QStringLiteral("ddMMyyyy"));
        setModalAnswerer([&](QDialog& dialog) {
            asked = true;
            auto* date = child<RIGHTSLE>(&dialog, "XADATE");
            typeInto(date, QString());
            date->setCursorPosition(0);
            QTest::keyClicks(date, digits);
            pressed = timingStarts();
            click(&dialog, "OKBUTTON");
            return dialog.result();
        });
        click(page, "NEWBUTTON");
        settle();
        const double shown = timingEnds();
        if (!asked) {
            state.SkipWithError("no appointment dialog");
            break;
        }
        spanTook(state, shown - pressed);
    }
    closeWithoutSaving(window);
    removeAbove("Ajenda", "ID", before);
}

// The first save of the run: whatever is done once, on the first write, shows here.
void firstAppointmentOk(benchmark::State& state)
{
    appointmentSaves(state);
}

void appointmentOk(benchmark::State& state)
{
    appointmentSaves(state);
}

// --- follow-up pages --------------------------------------------------------------

struct FollowUp {
    const char* page;
    const char* table;
    const char* memo; // a field typed on the new visit
};
const FollowUp kFollowUps[] = {
    {"TABCONTROLKLINEIK", "Klpict", "KMEMO"},  {"TABCONTROLEXETAS", "Exetas", "EXMEMO"},
    {"TABCONTROLCURE", "Cure", "CDIABMEMO"},   {"TCOFTHALM", "Oftalm", "OMEMO"},
    {"TABCONTROLNEFR", "Nefro", "NMEMO"},      {"TABCONTROLNEURO", "Neuro", "NEMEMO"},
    {"TABCONTROLMACAGIA", "Agia", "AGMEMO"},
};

// New (`ok` false) or OK of a visit on the page, timed; the other untimed.
void followUpVisit(benchmark::State& state, bool ok)
{
    const FollowUp& f = kFollowUps[state.range(0)];
    state.SetLabel(f.table);
    OpenWindows open;
    const qint64 before = largest(f.table, "ID");
    DWASTHEN* window = openPatient(g_patients.at(11), 2);
    if (!window) {
        state.SkipWithError("the patient window did not open");
        return;
    }
    selectTab(window, f.page);
    auto* page = qobject_cast<FollowUpPage*>(window->TABPAGE(QString::fromLatin1(f.page)));
    if (!page) {
        state.SkipWithError("no follow-up page");
        return;
    }
    for (auto _ : state) {
        double start = timingStarts();
        click(page, "NEWBUTTON");
        settle();
        double end = timingEnds();
        if (ok) {
            QWidget* memo = page->control(QString::fromLatin1(f.memo));
            if (!memo) {
                state.SkipWithError("no field to type");
                break;
            }
            typeInto(memo, QStringLiteral("ΣΗΜΕΙΩΣΗ"));
            settle();
            start = timingStarts();
            click(page, "OKBUTTON");
            settle();
            end = timingEnds();
        }
        spanTook(state, end - start);
    }
    closeWithoutSaving(window);
    removeAbove(f.table, "ID", before);
}

void visitNew(benchmark::State& state)
{
    followUpVisit(state, false);
}

void visitOk(benchmark::State& state)
{
    followUpVisit(state, true);
}

// --- patients -------------------------------------------------------------------

// The list's New (`ok` false) or OK of the new patient typed, timed.
void newPatient(benchmark::State& state, bool ok)
{
    OpenWindows open;
    const qint64 before = largest("Asthen", "ACode");
    for (auto _ : state) {
        const QList<DWASTHEN*> earlier = programrun::workArea()->findChildren<DWASTHEN*>();
        double start = timingStarts();
        click(open.patients, "NewButton");
        settle();
        double end = timingEnds();
        DWASTHEN* window = nullptr;
        for (DWASTHEN* found : programrun::workArea()->findChildren<DWASTHEN*>())
            if (!earlier.contains(found))
                window = found;
        if (!window) {
            state.SkipWithError("no new patient window");
            break;
        }
        if (ok) {
            typeInto(child<QLineEdit>(window, "AONEPON"), QStringLiteral("ΔΟΚΙΜΑΣΤΙΚΟΣ ΑΣΘΕΝΗΣ"));
            settle();
            listIdles(open.patients);
            start = timingStarts();
            click(window, "OKButton");
            settle();
            end = timingEnds();
        } else {
            closeWithoutSaving(window);
        }
        spanTook(state, end - start);
    }
    removeAbove("Asthen", "ACode", before);
}

void patientNew(benchmark::State& state)
{
    newPatient(state, false);
}

void patientOk(benchmark::State& state)
{
    newPatient(state, true);
}

void patientEditOk(benchmark::State& state)
{
    OpenWindows open;
    int next = 0;
    for (auto _ : state) {
        const qint64 code = g_patients.at(30 + next++ % 50);
        auto* window = qobject_cast<DWASTHEN*>(open.patients->EDITBUTTON(QStringLiteral("ASTHEN"), code));
        settle();
        if (!window) {
            state.SkipWithError("the patient window did not open from the list");
            break;
        }
        auto* father = child<QLineEdit>(window, "AFATHER");
        const QString kept = father->text();
        typeInto(father, kept.isEmpty() ? QStringLiteral("Α") : QString());
        settle();
        listIdles(open.patients);
        const double start = timingStarts();
        click(window, "OKButton");
        settle();
        const double end = timingEnds();
        if (open.patients->selectedKey().toLongLong() != code) {
            state.SkipWithError("the list does not stand on the saved patient");
            break;
        }
        spanTook(state, end - start);
        // The patient as it was (untimed).
        window = qobject_cast<DWASTHEN*>(open.patients->EDITBUTTON(QStringLiteral("ASTHEN"), code));
        settle();
        if (window) {
            typeInto(child<QLineEdit>(window, "AFATHER"), kept);
            click(window, "OKButton");
            settle();
        }
    }
}

void closeQuestion(benchmark::State& state)
{
    OpenWindows open;
    DWASTHEN* window = openPatient(g_patients.at(23), 2);
    if (!window) {
        state.SkipWithError("the patient window did not open");
        return;
    }
    QLineEdit* father = child<QLineEdit>(window, "AFATHER");
    typeInto(father, QStringLiteral("ΑΛΛΑΓΗ"));
    settle();
    for (auto _ : state) {
        double asked = 0;
        setModalAnswerer([&](QDialog& dialog) {
            programrun::waitPainted(dialog);
            asked = timingEnds();
            return int(QMessageBox::No); // the window stays, with the change
        });
        const double pressed = timingStarts();
        QTest::keyClick(father, Qt::Key_Escape);
        if (asked == 0) {
            state.SkipWithError("no question");
            break;
        }
        spanTook(state, asked - pressed);
        settle();
    }
    setModalAnswerer([](QDialog&) { return int(QMessageBox::Yes); });
    closeWithoutSaving(window);
}

// --- code tables ----------------------------------------------------------------

const char* const kCodeTables[] = {"HF_DOCCATEG", "HF_ACE",   "HF_FARMALL", "HF_CA",     "HF_DIABIT", "HF_BANAST",
                                   "HF_DIOURIT",  "HF_DOCTOR", "HF_STATIN", "HF_SXIMA", "HF_FIMPRAT", "HF_XOLIST"};

void codeTableOpen(benchmark::State& state)
{
    const char* windowClass = kCodeTables[state.range(0)];
    state.SetLabel(windowClass);
    OpenWindows open;
    for (auto _ : state) {
        const double start = timingStarts();
        QPointer<VELTOWINDOW> window = OPENHELPFILE(GOMAINWINDOW, QString::fromLatin1(windowClass));
        settle();
        const double end = timingEnds();
        if (!window) {
            state.SkipWithError("the window did not open");
            break;
        }
        spanTook(state, end - start);
        window->close();
        settle();
    }
}

BENCHMARK(firstAppointmentOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(appointmentOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(visitNew)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(visitOk)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(patientNew)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(patientOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(patientEditOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(closeQuestion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(codeTableOpen)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The rows it adds (deleted afterwards) go only to a practice it is given.
    if (benchDataSource("SaveBench").isEmpty())
        return 2;
    programrun::PrivateFolders folders;
    // --after-unclean-end: the run starts as one after a run that was killed
    // (its marker left behind), so the whole-file check runs beside the
    // start-up and firstAppointmentOk is the first save after such an end.
    const auto unclean = std::find(argv + 1, argv + argc, std::string_view("--after-unclean-end"));
    if (unclean != argv + argc) {
        std::rotate(unclean, unclean + 1, argv + argc);
        --argc;
        QDir().mkpath(AppPaths::dataDir());
        QFile marker(runningMarkerFile(qEnvironmentVariable("TOLVARIN_DSN")));
        marker.open(QIODevice::WriteOnly);
    }
    if (!benchArguments(&argc, argv))
        return 2;
    programrun::Hooks hooks;
    hooks.firstStart = true;
    hooks.work = [&argc, argv] {
        if (!qEnvironmentVariableIsEmpty("TOLVARIN_BENCH_STATEMENTS")) {
            odbc::setStatementObserver(&noteStatement);
            g_paints = new PaintCount;
            qApp->installEventFilter(g_paints);
        }
        g_patients = spreadPatients(100);
        if (g_patients.size() < 100) {
            std::fprintf(stderr, "SaveBench: too few patients (run make-practice first)\n");
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    };
    return programrun::run(argc, argv, programrun::Start::LoggedIn, hooks);
}
