// Another workstation's transaction on a PostgreSQL server that commits once
// this workstation waits for it: a second session watches the server's lock
// table for a lock not granted (`waiting`, a condition on pg_locks) and then
// commits `other`. Stopped (and committed) when the test is done, so a fault
// that makes nothing wait fails the test instead of hanging it.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"

namespace testenv {

class CommitWhenWaitedFor {
public:
    CommitWhenWaitedFor(odbc::Connection& other, const QString& dataSource,
                        const QString& waiting = QStringLiteral("NOT granted"))
        : m_thread([this, &other, dataSource, waiting] {
              odbc::Connection watch;
              if (watch.open(dataSource))
                  while (!m_stop &&
                         odbc::firstValue(watch, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE ") + waiting)
                                 .toLongLong() == 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
              m_committed = other.commit();
          })
    {
    }
    ~CommitWhenWaitedFor() { finish(); }
    CommitWhenWaitedFor(const CommitWhenWaitedFor&) = delete;
    CommitWhenWaitedFor& operator=(const CommitWhenWaitedFor&) = delete;

    // Ends the watch (committing then, if nothing waited) and tells whether
    // the other workstation's commit went through.
    bool finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_committed;
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_committed = false;
    std::thread m_thread;
};

} // namespace testenv
