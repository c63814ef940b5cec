// The SMS log windows over SMSLogSQL:
//   - DWFINDSMSLOGSQL: the list, newest first, with ten filters (message ids
//     and ranges, send dates with the last day included, parts of the text,
//     sender, recipient and phone, user, status, report flag) whose values
//     are bound to the statement; View (never edit: the log is view-only),
//     Delete of the selected rows for a doctor with the right to administer
//     (one statement and its activity-log entry in one transaction), Refresh
//     All (one summary at the end, cancellable), Print and the credits;
//   - DWMAINSMSLOGSQL: one row in view mode; Refresh Status stores the
//     provider's report in the row's status columns and nothing else;
//   - SMSLOGBROWSERMENU: the list's context menu.
#pragma once

#include <QDate>
#include <QPointer>

#include "framework/SqlFindWindow.h"
#include "framework/SqlRecordWindow.h"
#include "grid/GridProfile.h"
#include "menus/menu/VeltoMenu.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RIGHTSLE;
class VELTOBBROWSER;

// "21-05-2013, 10:22"; empty when the date is empty or the time is not filled in.
QString VELTOSMSDISPLAYDATETIME(const QDate& date, const QString& time);
// The trimmed recipient, else the trimmed phone.
QString VELTOSMSSAYRECIPIENTORPHONE(const QString& recipient, const QString& phone);
// The eleven columns of the log list.
GridProfile smsLogGridProfile();
void PREPARESMSFINDBROWSER(VELTOBBROWSER* grid);

class SMSLOGBROWSERMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit SMSLOGBROWSERMENU(QObject* owner = nullptr);
};

class DWFINDSMSLOGSQL : public VELTOSQLFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFINDSMSLOGSQL(QWidget* owner = nullptr);
    ~DWFINDSMSLOGSQL() override;

    bool LREFRESHALLINPROGRESS = false;

    FindCondition CREATEWHERE() override;
    void SETINITIALFILTERVALUES() override;
    void PREPAREDATABROWSER() override;
    void EDITFOCUSCHANGE(QWidget* control, bool gotFocus) override;
    void LISTBOXSELECT(QWidget* control) override;
    void VELTOTRANSLATE() override;

    // The log is view-only: no new rows, and Edit views.
    Q_INVOKABLE VELTOSQLMAINWINDOW* NEWBUTTON();
    Q_INVOKABLE VELTOSQLMAINWINDOW* EDITBUTTON();
    VELTOSQLMAINWINDOW* VIEWBUTTON() override;
    bool DELETEBUTTON() override;
    Q_INVOKABLE void PRINTBUTTON();
    Q_INVOKABLE void REFRESHALLBUTTON();
    Q_INVOKABLE void SELECTALLBUTTON();
    Q_INVOKABLE void HYPERCLEARCLICK();
    Q_INVOKABLE void GETSERVERDATETIMEBUTTON();
    void SHOWAVAILABLECREDITS();
    void SHOWMULTISELECTWARNING();
    // The keys of the rows selected in the list.
    QList<qint64> selectedKeys() const;

private:
    void buildPanel();
    template <class T> T* part(const char* name) const;

    QWidget* m_panel = nullptr;
    VELTOBBROWSER* m_list = nullptr;
    SMSLOGBROWSERMENU* m_context = nullptr;
};

class DWMAINSMSLOGSQL : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWMAINSMSLOGSQL(QWidget* owner = nullptr);

    bool OPEN(const RecordOpening& opening) override;
    void LOADRELATEDINFO();
    Q_INVOKABLE void REFRESHSTATUSBUTTON();
    void VELTOTRANSLATE();

private:
    template <class T> T* part(const char* name) const;
    QWidget* m_panel = nullptr;
};

// Opens the SMS log window, or brings the open one forward (nothing when the
// program's full-access switch is off).
void OPENSMSLOG(QWidget* owner);
// The open SMS log window, when there is one.
DWFINDSMSLOGSQL* openSmsLogWindow();
