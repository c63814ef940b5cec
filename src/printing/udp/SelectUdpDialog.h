// DLGSELECTUDP: asks which user-defined printout of a table to print; the
// chosen printout's number is NSELECTEDUDP (0 when the user leaves without one).
#pragma once

#include <QDialog>
#include <QVariant>

class QCheckBox;
class QComboBox;

class DLGSELECTUDP : public QDialog {
public:
    // extra: the table number whose printouts are listed.
    DLGSELECTUDP(QWidget* owner, const QVariant& extra);
    // Runs the dialog modally.
    void Show();

    void LOADARRAY();
    bool DATAVALIDATION();
    void OKBUTTON();
    void CANCELBUTTON();
    void VELTOTRANSLATE();

    int NTABLEID = 0;
    // The printout chosen; 0 when none.
    int NSELECTEDUDP = 0;
    bool LSELECTCATEG = false;

private:
    QComboBox* m_list = nullptr;
    QCheckBox* m_categories = nullptr;
};

// The picker as a function: the chosen printout of the table, 0 when none.
int SELECTUDP(QWidget* owner, int tableId);
