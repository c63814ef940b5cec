// The trace viewer: loads a statement trace file (sql/StatementTrace.h) and
// lists its statements, filtered by start date, start time of day and text.
// The date and time filters and the "exec sp_cursor" box apply when the file is
// loaded; Search and the quick filters work on the loaded rows.
#pragma once

#include <QDialog>
#include <QVector>

#include "sql/StatementTrace.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

class DDTRACEDATA : public QDialog {
    Q_OBJECT
public:
    DDTRACEDATA(QWidget* owner, const QString& traceFilePath);

    void LOADTRACEDATABUTTON();
    void SEARCHBUTTON();
    void CLEARFILTERBUTTON();
    void QUICKFILTER(const QString& text);
    void CONTROLMULTILINEVIEW();

    QString CTRACEFILENAME;
    int NRECORDSLOADED = 0;

    QLineEdit* fromDate = nullptr;
    QLineEdit* upToDate = nullptr;
    QLineEdit* fromTime = nullptr;
    QLineEdit* upToTime = nullptr;
    QLineEdit* textData = nullptr;
    QCheckBox* includeCursor = nullptr;
    QCheckBox* multiline = nullptr;
    QLineEdit* recordsLoaded = nullptr;
    QTableWidget* list = nullptr;

private:
    struct Filter;
    Filter currentFilter(bool* valid) const;
    QVector<statementtrace::Event> m_rows;
};
