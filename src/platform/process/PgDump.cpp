#include "platform/process/PgDump.h"

#include <QEventLoop>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/process/PgDataFilter.h"
#include "platform/process/ResponsiveProcess.h"

bool pgServerWentAway(const QString& message) {
    // libpq's and the server's own words (they come untranslated: the
    // tools run with the program's environment, whose messages are English
    // unless the user's locale says otherwise; the server states are not).
    static const char* const signs[] = {
        "terminating connection",       "server closed the connection unexpectedly",
        "connection to server was lost", "no connection to the server",
        "could not connect to server",   "Connection refused",
        "the database system is shutting down", "the database system is starting up",
        "the database system is in recovery mode", "57P01", "57P02", "57P03", "08006"};
    for (const char* sign : signs)
        if (message.contains(QLatin1String(sign)))
            return true;
    return false;
}

bool pgServerUnreachable(const QString& message) {
    static const char* const signs[] = {"could not connect to server", "Connection refused",
                                        "the database system is starting up",
                                        "the database system is in recovery mode", "57P03"};
    for (const char* sign : signs)
        if (message.contains(QLatin1String(sign)))
            return true;
    return false;
}

QString pgConnectionValue(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// A name pattern of the tools that matches exactly this name (no wildcards, case kept).
QString exactPattern(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// What a tool said when it failed: its messages without the statements it
// echoes ("Command was: COPY ... (every column) TO stdout;", "Query was:"),
// which would push the cause out of a message of bounded length.
QString toolMessages(const QByteArray& output) {
    QStringList kept;
    for (const QString& line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.contains(QLatin1String("Command was:")) ||
            trimmed.contains(QLatin1String("Query was:")))
            continue;
        kept << (trimmed.size() > 300 ? trimmed.left(300) + QStringLiteral("…") : trimmed);
    }
    return kept.mid(std::max<qsizetype>(0, kept.size() - 8)).join(QLatin1Char('\n'));
}

QStringList connectionArguments(const PgDumpTarget& target) {
    QStringList arguments{QStringLiteral("--no-password")};
    if (!target.host.isEmpty())
        arguments << QStringLiteral("--host=") + target.host;
    if (!target.port.isEmpty())
        arguments << QStringLiteral("--port=") + target.port;
    if (!target.user.isEmpty())
        arguments << QStringLiteral("--username=") + target.user;
    return arguments;
}

// The --dbname argument: the database, the wire's options and the settings
// the session starts with.
QString databaseArgument(const PgDumpTarget& target) {
    QString connection = QStringLiteral("--dbname=dbname=") + pgConnectionValue(target.database);
    for (const auto& [keyword, value] : target.wire)
        connection += QLatin1Char(' ') + keyword + QLatin1Char('=') + pgConnectionValue(value);
    QStringList options;
    for (const QString& setting : target.settings)
        options << QStringLiteral("-c ") + QString(setting).replace(QLatin1Char(' '), QStringLiteral("\\ "));
    if (!options.isEmpty())
        connection += QStringLiteral(" options=") + pgConnectionValue(options.join(QLatin1Char(' ')));
    return connection;
}

// The tool's environment (the password, when given, and nothing of a password
// this program was started with) and the tie of its life to this program's.
// `input` / `output`, when given, are descriptors of this program's that the
// tool reads as its standard input / writes as its standard output.
bool prepareTool(QProcess& process, const QString& tool, const QString& password, QString* error,
                 const QString& sessionName = QString(), int input = -1, int output = -1) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        *error = tool + QStringLiteral(" was not found (package postgresql-client)");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    if (!sessionName.isEmpty())
        environment.insert(QStringLiteral("PGAPPNAME"), sessionName);
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, input, output] {
        // Runs in the child before the tool starts, after QProcess set up its
        // channels: it dies with the program, even when the program was
        // killed before this line ran.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        if ((input >= 0 && ::dup2(input, STDIN_FILENO) < 0) || (output >= 0 && ::dup2(output, STDOUT_FILENO) < 0))
            ::_exit(127);
    });
    return true;
}

QString finished(QProcess& process, const QString& tool, int timeoutMs) {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return tool + QStringLiteral(" did not finish within %1 minutes").arg(timeoutMs / 60000.0, 0, 'g', 3);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" ended with code %1: %2")
                          .arg(process.exitCode())
                          .arg(toolMessages(process.readAllStandardError()));
    return {};
}

QString runTool(const QString& tool, const QString& password, const QStringList& arguments, int timeoutMs,
                const QString& sessionName = QString()) {
    QProcess process;
    QString error;
    if (!prepareTool(process, tool, password, &error, sessionName))
        return error;
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!startAndWaitResponsive(process, timeoutMs))
        return tool + QStringLiteral(" could not be started: ") + process.errorString();
    return finished(process, tool, timeoutMs);
}

} // namespace

QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs, const QString& snapshot) {
    QStringList arguments{QStringLiteral("-Fc"), QStringLiteral("--file=") + file};
    arguments << connectionArguments(target);
    if (!target.schema.isEmpty())
        arguments << QStringLiteral("--schema=") + exactPattern(target.schema);
    if (!snapshot.isEmpty())
        arguments << QStringLiteral("--snapshot=") + snapshot;
    arguments << databaseArgument(target);
    return runTool(QStringLiteral("pg_dump"), target.password, arguments, timeoutMs, target.sessionName);
}

// The parts of a restore session, in a namespace of this file's own rather
// than an anonymous one: PgRestoreSession::Parts holds them.
namespace restoreparts {

QString randomToken() {
    return QString::number(QRandomGenerator::global()->generate64(), 16);
}

// A named pipe psql reads as a script between two of its steps: until this
// program opens it, psql waits there. Told to go on, psql reads the
// statements given and, last, a setting with this gate's own random word,
// which the statement after the gate checks; anything else (a "\q", or a
// script cut short because this program ended and the pipe with it) ends
// psql there, before its COMMIT. Removed with the object.
class Gate {
public:
    explicit Gate(const QString& folder) : m_word(randomToken())
    {
        for (int attempt = 0; attempt < 20 && m_path.isEmpty(); ++attempt) {
            const QString path = folder + QStringLiteral("/.restore-%1-%2.gate").arg(::getpid()).arg(randomToken());
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
                m_path = path;
            else if (errno != EEXIST)
                break;
        }
    }
    ~Gate()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    bool told() const { return m_told; }

    // The statement after the gate: psql goes on only when told to here.
    QString check() const
    {
        return QStringLiteral("DO $$ BEGIN IF current_setting('tolvarin.gate', true) IS DISTINCT FROM '%1' THEN "
                              "RAISE EXCEPTION 'tolvarin-gate'; END IF; END $$")
            .arg(m_word);
    }

    // Whether psql waits at the pipe; it stays there until told.
    bool reached()
    {
        if (m_fd < 0 && !m_told)
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return m_fd >= 0; // ENXIO: psql has not opened the pipe yet
    }

    // Lets psql go on through `statements`, or ends it; false while psql has
    // not reached the pipe.
    bool tell(bool goOn, const QStringList& statements = {})
    {
        if (!reached())
            return false;
        QByteArray script = "\\q\n";
        if (goOn) {
            script.clear();
            for (const QString& statement : statements)
                script += statement.toUtf8() + ";\n";
            script += "SET tolvarin.gate = '" + m_word.toLatin1() + "';\n";
        }
        // Written whole: psql reads as it comes.
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        for (qsizetype at = 0; at < script.size();) {
            const ssize_t written = ::write(m_fd, script.constData() + at, size_t(script.size() - at));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            at += written;
        }
        ::close(m_fd);
        m_fd = -1;
        m_told = true;
        return true;
    }

private:
    QString m_path;
    QString m_word;
    int m_fd = -1;
    bool m_told = false;
};

} // namespace restoreparts

namespace restoreparts {

// A descriptor this object closes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
        return *this;
    }
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A pipe whose ends no started tool keeps but the one given to it.
bool makePipe(Descriptor* read, Descriptor* write)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    *read = Descriptor(ends[0]);
    *write = Descriptor(ends[1]);
    return true;
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

// On a thread of its own: pg_restore's output read line by line through the
// filter into psql's input, which it closes at its end (psql then reads on
// to the restore's last step). Memory stays bounded: a full pipe waits.
class DataPump {
public:
    DataPump(PgDumpData data, Descriptor from, Descriptor to)
        : m_filter(std::move(data)), m_from(std::move(from)), m_to(std::move(to))
    {
        m_thread = std::thread([this] {
            run();
            m_done = true;
        });
    }
    ~DataPump() { m_thread.join(); }
    DataPump(const DataPump&) = delete;
    DataPump& operator=(const DataPump&) = delete;

    bool done() const { return m_done; }
    // Once done: empty when the dump's data was read whole and handed on.
    QString error() const { return m_done ? m_error : QString(); }
    // Once done: psql ended before it had read all (its own error says why).
    bool psqlStopped() const { return m_done && m_psqlStopped; }

private:
    void run()
    {
        // psql may end before it read everything: a write then fails, it does not end this program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        QByteArray pending, out;
        std::vector<char> buffer(1 << 16);
        bool ok = true;
        for (;;) {
            const ssize_t got = ::read(m_from.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            pending.append(buffer.data(), got);
            qsizetype start = 0;
            for (qsizetype end; ok && (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
                ok = m_filter.take(QByteArrayView(pending).sliced(start, end - start), &out);
            pending.remove(0, start);
            if (ok && pending.size() > PgDataFilter::kLongestLine)
                ok = m_filter.take(pending, &out);
            if (ok && out.size() >= (1 << 18)) {
                ok = writeWhole(m_to.get(), out);
                if (!ok) {
                    m_error = QStringLiteral("psql stopped reading the dump's data");
                    m_psqlStopped = true;
                }
                out.clear();
            }
            if (!ok)
                break;
        }
        if (ok && !pending.isEmpty())
            ok = m_filter.take(pending, &out);
        if (ok && !writeWhole(m_to.get(), out)) {
            ok = false;
            m_error = QStringLiteral("psql stopped reading the dump's data");
            m_psqlStopped = true;
        }
        if (m_error.isEmpty() && !m_filter.error().isEmpty())
            m_error = m_filter.error();
        else if (ok && !m_filter.complete())
            m_error = PgDataFilter::kDamaged + QStringLiteral("it ends inside a table's rows");
        m_to.reset();
    }

    PgDataFilter m_filter;
    Descriptor m_from, m_to;
    QString m_error;
    bool m_psqlStopped = false;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace restoreparts

struct PgRestoreSession::Parts {
    PgDumpTarget target;
    QProcess writer; // psql
    QProcess reader; // pg_restore
    std::unique_ptr<restoreparts::Gate> held, locked, decision;
    restoreparts::Descriptor input; // what psql reads as its standard input, once past its locks
    std::unique_ptr<restoreparts::DataPump> pump;
    QByteArray pendingOutput;
    QMap<QString, QString> printed;

    // Reads psql's output as it comes, keeping the lines the program's own
    // statements print (within a bound: the script's own output goes).
    void takeOutput()
    {
        pendingOutput += writer.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype end; (end = pendingOutput.indexOf('\n', start)) >= 0; start = end + 1) {
            const QString line = QString::fromUtf8(pendingOutput.mid(start, end - start)).trimmed();
            if (line.startsWith(QLatin1String("tolvarin-")) && printed.size() < 64) {
                const QString name = line.mid(9).section(QLatin1Char(':'), 0, 0);
                if (!printed.contains(name))
                    printed.insert(name, line.section(QLatin1Char(':'), 1));
            }
        }
        pendingOutput.remove(0, start);
        if (pendingOutput.size() > 64 * 1024)
            pendingOutput.clear();
    }

    // Waits, windows painted, until `done` holds, psql ends or time runs out;
    // whether `done` held.
    // (`done` is asked until it holds, never after.)
    bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        bool held = done();
        if (held)
            return true;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            held = held || done();
            if (held || writer.state() == QProcess::NotRunning)
                loop.quit();
        });
        QObject::connect(&writer, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        poll.start();
        if (writer.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return held || done();
    }

    // Why psql stopped (or did not reach `gate`).
    QString stopped(const QString& step, int timeoutMs)
    {
        if (writer.state() == QProcess::NotRunning)
            return finished(writer, QStringLiteral("psql"), timeoutMs);
        return QStringLiteral("psql did not reach %1 within %2 minutes").arg(step).arg(timeoutMs / 60000.0, 0, 'g', 3);
    }

    // psql ends, rolling its transaction back (a gate it waits at is told
    // to end it first; the kill makes sure).
    void end()
    {
        for (restoreparts::Gate* gate : {held.get(), locked.get(), decision.get()})
            if (gate && !gate->told() && gate->reached())
                gate->tell(false);
        input.reset();
        for (QProcess* process : {&writer, &reader})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        pump.reset(); // both its ends are gone with the tools
    }
};

PgRestoreSession::PgRestoreSession(const PgDumpTarget& target) : m(std::make_unique<Parts>())
{
    m->target = target;
}

PgRestoreSession::~PgRestoreSession()
{
    m->end();
}

bool PgRestoreSession::running() const
{
    return m->writer.state() != QProcess::NotRunning;
}

QString PgRestoreSession::printed(const QString& name) const
{
    return m->printed.value(name);
}

QString PgRestoreSession::open(const QString& folder, const QStringList& once, const QStringList& locked,
                               int timeoutMs)
{
    QString error;
    restoreparts::Descriptor psqlInput;
    if (!restoreparts::makePipe(&psqlInput, &m->input))
        return QStringLiteral("the restore could not make its pipes: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!prepareTool(m->reader, QStringLiteral("pg_restore"), QString(), &error) ||
        !prepareTool(m->writer, QStringLiteral("psql"), m->target.password, &error, m->target.sessionName,
                     psqlInput.get()))
        return error;
    m->held = std::make_unique<restoreparts::Gate>(folder);
    m->locked = std::make_unique<restoreparts::Gate>(folder);
    m->decision = std::make_unique<restoreparts::Gate>(folder);
    if (!m->held->isValid() || !m->locked->isValid() || !m->decision->isValid())
        return QStringLiteral("the restore could not make its pipes in ") + folder + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    // psql's standard input is the dump's data as this program hands it on
    // (restore()); pg_restore starts only then, so it opens the dump only then.
    // One transaction for the program's statements and the whole script; the
    // first error stops psql, and its session's end rolls the transaction back.
    QStringList arguments{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--tuples-only"),
                          QStringLiteral("--no-align"), QStringLiteral("--set=ON_ERROR_STOP=1")};
    arguments << connectionArguments(m->target);
    arguments << databaseArgument(m->target);
    const auto commands = [&](const QStringList& statements) {
        for (const QString& statement : statements)
            arguments << QStringLiteral("--command=") + statement;
    };
    // The script's notices (objects it drops that are not there) say nothing.
    commands({QStringLiteral("SET client_min_messages = warning")});
    commands(once);
    arguments << QStringLiteral("--file=") + m->held->path();
    commands({m->held->check(), QStringLiteral("BEGIN")});
    commands(locked);
    arguments << QStringLiteral("--file=") + m->locked->path();
    commands({m->locked->check()});
    arguments << QStringLiteral("--file=-") << QStringLiteral("--file=") + m->decision->path();
    commands({m->decision->check(), QStringLiteral("COMMIT")});
    m->writer.setArguments(arguments);
    QObject::connect(&m->writer, &QProcess::readyReadStandardOutput, [this] { m->takeOutput(); });
    m->writer.start();
    psqlInput.reset();
    if (!m->writer.waitForStarted())
        return QStringLiteral("psql could not be started: ") + m->writer.errorString();
    if (!m->waitFor([this] { return m->held->reached(); }, timeoutMs))
        return m->stopped(QStringLiteral("its first step"), timeoutMs);
    m->takeOutput();
    return {};
}

QString PgRestoreSession::lock(int timeoutMs)
{
    if (!m->held || !m->held->tell(true))
        return m->stopped(QStringLiteral("its first step"), timeoutMs);
    if (!m->waitFor([this] { return m->locked->reached(); }, timeoutMs))
        return m->stopped(QStringLiteral("its locks"), timeoutMs);
    m->takeOutput();
    return {};
}

QString PgRestoreSession::restore(const QString& file, const PgDumpData& data, const QStringList& before,
                                  const QStringList& after, int timeoutMs)
{
    if (!m->locked || !m->locked->tell(true, before))
        return m->stopped(QStringLiteral("its locks"), timeoutMs);
    // The dump's data alone, read by this program (never by psql) and handed
    // on as the filter takes it.
    restoreparts::Descriptor dump, dumpOutput;
    QString error;
    if (!restoreparts::makePipe(&dump, &dumpOutput) ||
        !prepareTool(m->reader, QStringLiteral("pg_restore"), QString(), &error, QString(), -1, dumpOutput.get())) {
        m->end();
        return error.isEmpty() ? QStringLiteral("the restore could not make its pipes") : error;
    }
    m->reader.setArguments({QStringLiteral("--data-only"), QStringLiteral("--file=-"), file});
    m->reader.setStandardInputFile(QProcess::nullDevice());
    m->reader.setStandardOutputFile(QProcess::nullDevice());
    m->reader.start();
    dumpOutput.reset();
    if (!m->reader.waitForStarted()) {
        m->end();
        return QStringLiteral("pg_restore could not be started: ") + m->reader.errorString();
    }
    m->pump = std::make_unique<restoreparts::DataPump>(data, std::move(dump), std::move(m->input));
    // Once the data is handed on whole and pg_restore has ended, psql is told
    // so as soon as it waits at the last pipe; then it commits. Data the
    // filter refused ends psql there at once.
    const bool told = m->waitFor(
        [&] {
            if (!m->pump->done())
                return false;
            const bool taken = m->pump->error().isEmpty();
            if (taken && m->reader.state() != QProcess::NotRunning)
                return false;
            const bool whole =
                taken && m->reader.exitStatus() == QProcess::NormalExit && m->reader.exitCode() == 0;
            return m->decision->tell(whole, after);
        },
        timeoutMs);
    if (told)
        m->waitFor([] { return false; }, timeoutMs);
    const QString written = finished(m->writer, QStringLiteral("psql"), timeoutMs);
    // Why the data was not taken: the filter's refusal, or psql's own words
    // where psql ended before it had read the data (a row the server refused).
    const auto refusedData = [&] {
        if (!m->pump || !m->pump->done())
            return QString();
        return m->pump->psqlStopped() && !written.isEmpty() ? written : m->pump->error();
    };
    // pg_restore outlives psql only when psql failed, the filter refused the
    // data or time ran out: then it is stopped.
    if (m->reader.state() != QProcess::NotRunning && !m->reader.waitForFinished(written.isEmpty() ? 30000 : 0)) {
        const QString refused = refusedData();
        m->end();
        if (!refused.isEmpty())
            return refused;
        if (!written.isEmpty())
            return written;
    }
    if (const QString refused = refusedData(); !refused.isEmpty())
        return refused;
    const QString read = finished(m->reader, QStringLiteral("pg_restore"), timeoutMs);
    if (!read.isEmpty())
        return read;
    if (written.isEmpty() && !told)
        return QStringLiteral("psql ended before the restore's end"); // never committed without the word
    return written;
}

QString runPgRestore(const PgDumpTarget& target, const QString& file, const PgDumpData& data,
                     const PgRestoreSteps& steps, int timeoutMs) {
    PgRestoreSession session(target);
    QString error = session.open(QFileInfo(file).absolutePath(), steps.once, steps.locked, timeoutMs);
    if (error.isEmpty())
        error = session.lock(timeoutMs);
    if (error.isEmpty())
        error = session.restore(file, data, steps.before, steps.after, timeoutMs);
    return error;
}

QString readPgDump(const QString& file, const std::function<void(const QByteArray& line)>& onLine, int timeoutMs) {
    QProcess process;
    QString error;
    if (!prepareTool(process, QStringLiteral("pg_restore"), QString(), &error))
        return error;
    process.setArguments({QStringLiteral("--file=-"), file});
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray pending;
    const auto take = [&] {
        pending += process.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            onLine(pending.mid(start, end - start));
        pending.remove(0, start);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, take);
    if (!startAndWaitResponsive(process, timeoutMs))
        return QStringLiteral("pg_restore could not be started: ") + process.errorString();
    take();
    if (!pending.isEmpty())
        onLine(pending);
    return finished(process, QStringLiteral("pg_restore"), timeoutMs);
}
