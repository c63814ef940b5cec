// For a test that runs as root: the calling thread (and the threads it starts
// meanwhile) without the capabilities that let root open, replace and remove
// every file whatever its owner and mode (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER), so another user's files and links stand
// in its way as in any user's; given back when the object goes. Its user is
// still root: files it makes are root's. As any other user it changes nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testenv {

class OrdinaryRights {
public:
    OrdinaryRights()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_before) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_before[0], m_before[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        m_reduced = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~OrdinaryRights()
    {
        if (m_reduced)
            ::syscall(SYS_capset, &m_header, m_before);
    }
    OrdinaryRights(const OrdinaryRights&) = delete;
    OrdinaryRights& operator=(const OrdinaryRights&) = delete;

    // False when root's rights could not be taken away (a test then skips).
    bool holds() const { return ::geteuid() != 0 || m_reduced; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[2]{};
    bool m_reduced = false;
};

} // namespace testenv
