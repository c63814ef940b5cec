// DDVELTOEXPORTDBF2SQL: the user names the SQL data source and login; the
// dialog connects, checks that the database is empty and has every table and
// column the data dictionary asks for, and copies the DBF data (DbfMigration).
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class DDVELTOEXPORTDBF2SQL : public QDialog {
    Q_OBJECT
public:
    explicit DDVELTOEXPORTDBF2SQL(QWidget* owner = nullptr);

    int NTOTALTABLES = 0;
    bool LCONNECTED = false;
    bool LINPROGRESS = false;
    int NSTATUSPROGRESSTOTAL = 5;

    QString CDATABASE() const;
    void CDATABASE(const QString& value);
    QString CUSERNAME() const;
    void CUSERNAME(const QString& value);
    QString CPASSWORD() const;
    void CPASSWORD(const QString& value);
    QString CSTATUS() const;

    void ENABLEDISABLECONTROLS(int state);
    bool CONNECTTODATABASE();
    void OKBUTTON();
    void CANCELBUTTON();
    bool QUERYCLOSE() const { return !LINPROGRESS; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLineEdit* edit(const char* name) const;
    void advanceStatus();

    QLabel* m_status = nullptr;
    QLabel* m_table = nullptr;
    QProgressBar* m_statusBar = nullptr;
    QProgressBar* m_tableBar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_leaving = false;
};
