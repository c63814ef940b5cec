// A named transaction on a connection: OPEN begins it, CLOSE(true) commits and
// CLOSE(false) rolls back (SQLEndTran; statements run between them on the same
// connection are not committed one by one). While it is open a small window
// can say that files are being updated.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace odbc {
class Connection;
}

class VELTOSQLTRANSACTION {
public:
    VELTOSQLTRANSACTION(odbc::Connection* connection, const QString& name);
    ~VELTOSQLTRANSACTION();

    void INIT(odbc::Connection* connection, const QString& name);
    void SETUP();
    bool OPEN();
    bool CLOSE(bool commit);

    odbc::Connection* OCONNECTION = nullptr;
    QString CTRANSACTION;
    QPointer<QWidget> OWAIT;
    QString CWAITMESSAGE;
    bool LWAITSHOW = true;
    bool LDEBUGMSGBOX = false;
    bool LDISTRIBUTED = false;

private:
    bool finish(const QString& statement, bool ok);
};
