/*
 * Holds up to two open connections, with the key they were opened for, in one shared state. A
 * worker thread may fill it through openAhead, or the data-source check through
 * keepForApplication; take then moves a connection out to its new owner. Functions that read or
 * change the kept connections first join the worker, then lock the mutex.
 */
#include "sql/StartupConnections.h"

#include <QFileInfo>
#include <mutex>
#include <thread>

#include "core/NameAtPath.h"
#include "sql/DatabaseFileAccess.h"
#include "sql/EmbeddedDatabaseFile.h"

namespace startupconnections {

namespace {

// What a connection was opened for: the data source, the login and the ODBC
// settings file that named it (a test's file names another database under
// the same data source name).
QString keyOf(const QString& dataSource, const odbc::Attributes& attributes)
{
    // The separator keeps neighbouring parts apart, so "ab","c" and "a","bc" give different keys.
    QStringList parts{dataSource, qEnvironmentVariable("ODBCINI")};
    for (const auto& [name, value] : attributes)
        parts << name << value;
    return parts.join(QChar(0x1f));
}

struct Kept {
    QString key;
    std::unique_ptr<odbc::Connection> application;
    std::unique_ptr<odbc::Connection> second;
};

struct Ahead {
    std::mutex mutex;
    std::thread worker;
    Kept kept;

    // The thread has ended (at once when none was started).
    void settle()
    {
        if (worker.joinable())
            worker.join();
    }
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~Ahead() { settle(); }
};

Ahead& ahead()
{
    static Ahead state;
    return state;
}

std::unique_ptr<odbc::Connection> opened(const QString& dataSource, const odbc::Attributes& attributes)
{
    auto connection = std::make_unique<odbc::Connection>();
    // The failure is dropped with the connection; the caller sees only null.
    if (!connection->open(dataSource, attributes))
        return {};
    return connection;
}

} // namespace

bool databaseFileReady(const QString& dataSource)
{
    const QString file = embeddedDatabaseFile(dataSource);
    // No embedded file name means there is no file to check, so the source counts as ready.
    return file.isEmpty() || (nameAtPath(file).ownFile() && databaseFileRefusal(file).isEmpty());
}

void openAhead(const QString& dataSource, const odbc::Attributes& attributes)
{
    Ahead& state = ahead();
    // A finished worker stays joinable until settle joins it, so a repeated call before then
    // starts nothing.
    if (state.worker.joinable())
        return;
    // Everything is captured by value because the thread outlives this call; the key is computed
    // on the calling thread, before the worker starts.
    state.worker = std::thread([dataSource, attributes, key = keyOf(dataSource, attributes)] {
        if (!databaseFileReady(dataSource))
            return;
        // Before SQLite gives its journals the database file's mode.
        if (const QString file = embeddedDatabaseFile(dataSource); !file.isEmpty())
            makeDatabaseFilePrivate(file, false);
        // If the first open fails, the second is not tried and both slots stay null.
        std::unique_ptr<odbc::Connection> application = opened(dataSource, attributes);
        std::unique_ptr<odbc::Connection> second = application ? opened(dataSource, attributes) : nullptr;
        Ahead& done = ahead();
        const std::lock_guard lock(done.mutex);
        done.kept = {key, std::move(application), std::move(second)};
    });
}

std::unique_ptr<odbc::Connection> take(Purpose purpose, const QString& dataSource,
                                       const odbc::Attributes& attributes)
{
    Ahead& state = ahead();
    // Joined before locking: the worker needs the same mutex to store its result, so joining with
    // it held could wait forever.
    state.settle();
    const std::lock_guard lock(state.mutex);
    if (state.kept.key != keyOf(dataSource, attributes))
        return {};
    std::unique_ptr<odbc::Connection>& slot =
        purpose == Purpose::Application ? state.kept.application : state.kept.second;
    // The move empties the slot, so a second take for the same purpose gets null unless it is
    // filled again.
    std::unique_ptr<odbc::Connection> taken = std::move(slot);
    if (taken && !taken->isOpen())
        taken.reset();
    return taken;
}

void keepForApplication(std::unique_ptr<odbc::Connection> connection, const QString& dataSource,
                        const odbc::Attributes& attributes)
{
    Ahead& state = ahead();
    state.settle();
    const std::lock_guard lock(state.mutex);
    const QString key = keyOf(dataSource, attributes);
    // With another key, the kept second connection belongs to a different login or source and is
    // closed; with the same key it stays available.
    if (state.kept.key != key)
        state.kept = {key, nullptr, nullptr};
    state.kept.application = std::move(connection);
}

void waitForOpenedAhead()
{
    ahead().settle();
}

void dropUntaken()
{
    Ahead& state = ahead();
    state.settle();
    const std::lock_guard lock(state.mutex);
    // Overwriting the state destroys both connections; the join above ensures the worker cannot
    // store new ones afterwards.
    state.kept = {};
}

} // namespace startupconnections
