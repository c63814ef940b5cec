// DDSELECTSCANNER: the list of the scanners the workstation has; OK (or a
// double click) gives back the index of the chosen one. With no scanner
// there is nothing to choose: OK then ends without a choice.
#pragma once

#include <memory>

#include "framework/VeltoDialog.h"
#include "grid/ArrayServer.h"

class ESCVELTOBBROWSER;
class VELTOSCANNER;

class DDSELECTSCANNER : public VELTODIALOG {
    Q_OBJECT
public:
    explicit DDSELECTSCANNER(QWidget* owner = nullptr);

    void SETCAPTIONS();
    void PREPAREARRAYSERVER();
    void PREPAREDATABROWSER();
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    Q_INVOKABLE void CELLDOUBLECLICK() { OKBUTTON(); }
    VELTOSCANNER* SCANNER() const { return m_scanner; }

    std::shared_ptr<VELTOARRAYSERVER> ODATA;
    int NCURRENTDEVICE = 0;
    bool LOKPRESSED = false;

private:
    ESCVELTOBBROWSER* m_list = nullptr;
    VELTOSCANNER* m_scanner = nullptr;
};
