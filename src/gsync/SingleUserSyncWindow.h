// DWGOOGLESYNC: the older window that synchronises, initialises or clones
// the agenda of the doctor logged in, with the engine's progress; and
// VELTOGOOGLEINITSETTINGS, the confirmation it asks before an Init.
#pragma once

#include <QWidget>
#include <memory>

#include "gsync/GoogleCalendarApi.h"
#include "gsync/SyncDialogBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class VELTOGOOGLEINTEGRATORCALENDAR;
class VELTOPROGRESSBAR;

class DWGOOGLESYNC : public QWidget, public GoogleSyncOwner {
    Q_OBJECT
public:
    explicit DWGOOGLESYNC(QWidget* owner = nullptr);
    ~DWGOOGLESYNC() override;

    VELTOGOOGLEINTEGRATORCALENDAR* ODCGCALENDAR() override;
    void CONTROLBLINKING(bool, int) override {}

    void SYNCBUTTON();
    void INITBUTTON();
    void CLONEBUTTON();
    void CANCELBUTTON();
    void SYNCEXECUTE(int mode);
    void ACTIONSENABLEDISABLE(bool enable);
    void VELTOTRANSLATE();
    qint64 XUSERID() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<VELTOGOOGLEINTEGRATORCALENDAR> m_calendar;
    QLineEdit* m_account = nullptr;
    QComboBox* m_user = nullptr;
    QLabel* m_info[2] = {};
    VELTOPROGRESSBAR* m_progress = nullptr;
};

class VELTOGOOGLEINITSETTINGS : public SyncDialogBase {
    Q_OBJECT
public:
    explicit VELTOGOOGLEINITSETTINGS(QWidget* owner);
    void OKBUTTON();
    void CANCELBUTTON();
    bool LINITGOOGLE = true;
    bool LDELETEGOOGLE = false;
    bool LOKPRESSED = false;
};
