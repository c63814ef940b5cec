// A call running on one thread that another thread may stop: while it runs,
// the call installs how it is stopped (PQcancel of its session,
// sqlite3_interrupt of its connection); cancel() runs that at once, or, when
// it comes before the call installed anything, makes the install refuse, so
// the call does not begin. Uninstalling waits for a cancel under way, so the
// way to stop never outlives what it stops. A stop that lands between two
// statements of the call stops neither (a server ignores a cancel of an idle
// session): the call looks at cancelled() before each, and the one who
// stops it repeats cancel() until it has ended.
#pragma once

#include <functional>
#include <mutex>

class CancelHandle {
public:
    // Any thread.
    void cancel()
    {
        const std::lock_guard lock(m_lock);
        m_cancelled = true;
        if (m_stop)
            m_stop();
    }
    bool cancelled()
    {
        const std::lock_guard lock(m_lock);
        return m_cancelled;
    }
    // False (and nothing installed) when cancel() came first.
    bool install(std::function<void()> stop)
    {
        const std::lock_guard lock(m_lock);
        if (m_cancelled)
            return false;
        m_stop = std::move(stop);
        return true;
    }
    void uninstall()
    {
        const std::lock_guard lock(m_lock);
        m_stop = nullptr;
    }

private:
    std::mutex m_lock;
    std::function<void()> m_stop;
    bool m_cancelled = false;
};
