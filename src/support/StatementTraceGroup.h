// The "Trace" group of the database maintenance window: starts and stops the
// trace of the writing statements this workstation sends (sql/StatementTrace.h)
// behind the support password, and opens the trace file's folder or the trace
// viewer. The file name typed in TRACEFILE is a plain name in the trace folder;
// the last one used is kept in the setting "TraceFile".
#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

class VELTOSTATEMENTTRACEGROUP : public QGroupBox {
    Q_OBJECT
public:
    explicit VELTOSTATEMENTTRACEGROUP(QWidget* parent = nullptr);

    // The number of the running trace; 0 when none runs.
    static int GETTRACEID();
    static QString GETTRACEFILE();
    void GETTRACEINFO();
    void TRACEONCLICK();
    void TRACEOFFCLICK();
    void OPENTRACEFOLDERBUTTON();
    void LOADTRACEDATABUTTON();

    QPushButton* traceOn = nullptr;
    QPushButton* traceOff = nullptr;
    QLabel* traceInfo = nullptr;
    QLineEdit* traceFile = nullptr;
    QPushButton* openFolderButton = nullptr;
    QPushButton* loadButton = nullptr;
};
