// The activity log viewer (DLGVELTOLOG): the rows of VeltoLog, newest first,
// filtered by dates, times, workstation, user, action, table and a piece of
// the description, and printed through the DBF report runner.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

// The program-wide list of {name, id} users the viewer names rows with; empty
// until a part of the program fills it.
inline QList<QPair<QString, int>> AppLogUsers;

class DLGVELTOLOG : public QDialog {
public:
    explicit DLGVELTOLOG(QWidget* owner = nullptr);

    QString CWHERE;   // condition with ? for each value in m_params
    QString CTITLE1;  // the date and time part of the filter description
    QString CTITLE2;  // the user, action, description, computer and table part
    QString CTEMPDBF; // the table the print reads (made at the first print)

    void CLEARFILTERVALUES();
    void CLEARBUTTON() { CLEARFILTERVALUES(); }
    void SEARCHBUTTON();
    // False (after a message) when a date or time filter cannot be read.
    bool CREATEWHERE();
    bool LOADDATA();
    void PRINTBUTTON();
    bool CREATETEMPDBF();
    void VELTOTRANSLATE();

    QStandardItemModel* model() const { return m_model; }
    QVariantList whereValues() const { return m_params; }

private:
    QLineEdit* edit(const char* name) const;

    QComboBox* m_user = nullptr;
    QComboBox* m_action = nullptr;
    QTableView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QVariantList m_params;
    // The rows of the last search, as read: LogDate text, LogTime, Computer,
    // UserID, ActionID, TableName, Descr.
    QList<QVariantList> m_rows;
};
