// Stand-in for the user-defined printout picker.
#pragma once

#include <QVariant>

class QWidget;

class DLGSELECTUDP {
public:
    DLGSELECTUDP(QWidget* owner, const QVariant& extra);
    void Show();
    // The printout chosen; 0 when none.
    int NSELECTEDUDP = 0;
};
