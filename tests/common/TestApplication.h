// A stand-in for the application object in tests below the top floor: it
// records whether the quit path ran instead of ending a message loop.
#pragma once

#include "core/ApplicationControl.h"

namespace testenv {

class TestApplication : public ApplicationControl {
public:
    TestApplication() { setApplicationControl(this); }
    void QUIT() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    qint64 currentDoctorId() const override { return doctorId; }

    qint64 doctorId = 0; // the logged-in doctor a test plays

private:
    bool m_quit = false;
};

} // namespace testenv
