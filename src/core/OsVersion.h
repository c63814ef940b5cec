// VELTOOSVERSION: the operating system's version as a support screen shows it,
// read from the system (QSysInfo) when the object is made. The numbers are the
// kernel's (major, minor, build); the line names the Windows releases by their
// codes and any other system by its own description, then adds the version,
// the service pack and the build, and a note when the program runs in a
// remote session. Nothing in this edition creates it.
#pragma once

#include <QString>

class VELTOOSVERSION {
public:
    VELTOOSVERSION();

    // Reads the system anew; the line is built from scratch.
    void REFRESH();
    // Builds NOSTYPE and SOSNAME from the number fields; `systemName` names a
    // system that is none of the known Windows releases, `remote` says that the
    // program runs in a remote session.
    void compose(const QString& systemName = QString(), bool remote = false);

    QString SOSNAME;
    int NOSTYPE = 0;
    quint32 DWMAJORVERSION = 0;
    quint32 DWMINORVERSION = 0;
    quint32 DWBUILDNUMBER = 0;
    quint32 DWPLATFORMID = 0; // 0 Win32s, 1 Windows 95 family, 2 NT family, 3 another system
    QString SZCSDVERSION;     // first character of the service-pack text
    quint16 WSERVICEPACKMAJOR = 0;
    quint16 WSERVICEPACKMINOR = 0;
    quint16 WSUITEMASK = 0;
    quint8 WPRODUCTTYPE = 0; // 1 workstation, 2 domain controller, 3 server
};
