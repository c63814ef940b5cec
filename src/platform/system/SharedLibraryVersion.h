// `WINDLLVERSION`: the version of a shared library the process has already
// loaded, read from the real file name of the loaded object ("libcurl" ->
// /usr/lib/.../libcurl.so.4.8.0 -> 4.8.0). Nothing is loaded for the purpose:
// a library that is not in the process, or a Windows DLL name such as
// "COMCTL32", leaves the version at 0 (and so does a file without numbers).
#pragma once

#include <QString>

class WINDLLVERSION {
public:
    explicit WINDLLVERSION(const QString& name = {});

    QString DLL() const { return CDLLNAME; }
    // Stores the name and reads the version; the numbers change only when a
    // version is found.
    QString setDLL(const QString& name);
    // A Windows NT family library: never on this system.
    bool ISWINNT() const { return PLATFORMID == 2; }

    QString CDLLNAME;
    quint32 MAJORVERSION = 0;
    quint32 MINORVERSION = 0;
    quint32 BUILD = 0;
    quint32 PLATFORMID = 0;
};
