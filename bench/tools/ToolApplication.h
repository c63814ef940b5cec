// The application object of a tool program: the doctor at work (the first
// doctor of the tool's practice unless told otherwise), and the quit path.
// A tool whose windows ask the application object more by name derives from
// it and adds those questions as Q_INVOKABLE members.
#pragma once

#include <QApplication>
#include <QObject>

#include "core/ApplicationControl.h"

class ToolApplication : public QObject, public ApplicationControl {
public:
    explicit ToolApplication(qint64 doctor = 1) : m_doctor(doctor) { setApplicationControl(this); }
    void QUIT() override { QApplication::quit(); }
    bool quitRequested() const override { return false; }
    qint64 currentDoctorId() const override { return m_doctor; }

private:
    qint64 m_doctor;
};
