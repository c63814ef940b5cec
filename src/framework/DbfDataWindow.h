// VELTODATAWINDOW: a data window over a DBF table that writes what was typed
// into the current record before the table moves off it, but only while no
// other workstation changed the record meanwhile (then nothing is written).
#pragma once

#include <QPointer>
#include <QWidget>

class VELTODBSERVER;

class VELTODATAWINDOW : public QWidget {
    Q_OBJECT
public:
    explicit VELTODATAWINDOW(QWidget* owner = nullptr);
    void setServer(VELTODBSERVER* table);
    VELTODBSERVER* server() const { return m_server; }

protected:
    virtual void NOTIFY(int code);

private:
    QPointer<VELTODBSERVER> m_server;
};
