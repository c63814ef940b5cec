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
class VELTODBSERVER;
class VELTOWINDOW;

// "21-05-2013, 10:22"; empty when the date is empty or the time is not filled in.
QString VELTOSMSDISPLAYDATETIME(const QDate& date, const QString& time);
// The trimmed recipient, else the trimmed phone.
QString VELTOSMSSAYRECIPIENTORPHONE(const QString& recipient, const QString& phone);
// The eleven columns of the log list.
GridProfile smsLogGridProfile();
// The list's columns over rows the window fills (SQL form) or over the DBF
// table given.
void PREPARESMSFINDBROWSER(VELTOBBROWSER* grid, VELTODBSERVER* table = nullptr);
// The remaining credits of the practice's account in the label: green, red
// at 100 or fewer, "---.--" when they cannot be read.
void smsShowAvailableCredits(QLabel* label);
// The record window's panel of either form: frames behind, the date edits
// named, status in bold, numbers to the right; its English texts.
void smsPrepareLogRecordPanel(QWidget* panel, const QStringList& dates);
void smsTranslateLogRecordPanel(QWidget* panel);
// True for a doctor with the right to administer; otherwise says so.
bool smsMayDeleteLogRows();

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

// Opens the SMS log window (its DBF form in DBF storage), or brings the open
// one forward (nothing when the program's full-access switch is off).
void OPENSMSLOG(QWidget* owner);
// The open SMS log window of either form, when there is one.
VELTOWINDOW* openSmsLogWindow();
QPointer<VELTOWINDOW>& smsLogWindowHandle();
void smsShowInWorkArea(VELTOWINDOW* window, QWidget* owner);
// A log date as stored: a date of the DBF form or the SQL form's date text.
QDate smsLogDate(const QVariant& value);
