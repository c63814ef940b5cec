// DLGGOOGLEMAPSAPISELECTADDRESS: the places one geocoding search found, in a
// grid; OK or a double click chooses the current row, "Εξοδος" or Esc leaves
// without a choice. An empty list offers nothing to choose.
#pragma once

#include <memory>

#include "framework/VeltoDialog.h"

class ESCVELTOBBROWSER;
class QPushButton;
class VELTOARRAYSERVER;

class DLGGOOGLEMAPSAPISELECTADDRESS : public VELTODIALOG {
    Q_OBJECT
public:
    DLGGOOGLEMAPSAPISELECTADDRESS(QWidget* owner, std::shared_ptr<VELTOARRAYSERVER> results);

    void PREPAREDATABROWSER();
    void VELTOTRANSLATE();
    void OKBUTTON();
    void CANCELBUTTON();

    bool LOKPRESSED = false;
    // The 0-based row chosen by OK; -1 when none.
    int chosenRecord() const { return m_chosen; }
    ESCVELTOBBROWSER* grid() const { return m_list; }

private:
    std::shared_ptr<VELTOARRAYSERVER> m_results;
    ESCVELTOBBROWSER* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    int m_chosen = -1;
};
