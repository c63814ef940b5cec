// The computer's clock set to another time zone for the rest of a scope, as
// on a machine that is not on the practice's time; the zone it had comes back
// at the scope's end.
#pragma once

#include <QByteArray>
#include <ctime>

namespace testenv {

class MachineZone {
public:
    explicit MachineZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace testenv
