// VELTOTAPIEVENTHANDLER: the hidden object through which the program takes
// part in telephone calls. It owns the line and voice controls, opens the
// current device's line while it lives, receives every event of the line,
// keeps the call table (one call window per call handle), reports a missed
// call, keeps an event trace on request, and owns the notification-area
// icons and balloons through which the user answers calls and opens a call
// window by hand (TapiTray.cpp).
//
// What is known of a caller (identification, name, number, answer reference,
// whether the user answered from the program) is kept per call handle, so two
// calls at once never take each other's values; the fields of the call being
// placed (CCALLERNUMBER, CCALLERNAME, LVELTOCALL, NCONTACTID) are handed to
// the outgoing call the line reports next.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class VELTOTAPIPHONE;
class VELTOTAPIVOICE;
class TrayIcons;
class VELTOTAPICALLWINDOW;

class VELTOTAPIEVENTHANDLER : public QObject {
    Q_OBJECT
public:
    // Starts at once (POSTINIT): without a line or voice control it says so
    // and ends; `started()` tells which.
    explicit VELTOTAPIEVENTHANDLER(QWidget* owner = nullptr);
    ~VELTOTAPIEVENTHANDLER() override;

    bool started() const { return m_started; }
    // Closes the line, removes the centre icon and ends the handler.
    void ENDWINDOW();

    // --- the controls
    std::unique_ptr<VELTOTAPIPHONE> ODCPHONE;
    std::unique_ptr<VELTOTAPIVOICE> ODCVOICE;
    TrayIcons* trayIcons() const { return m_tray; }

    // --- fields
    int NINCOMINGREF = 0; // answer reference of the last offered call
    QIcon OTRAYICONCENTER;
    QIcon OTRAYICONCALL;
    int NTRAYICONID = 5000;
    QString CTRAYTOOLTIP;
    int NTRAYSECONDS = 4;
    QString CCALLERNUMBER; // the call being placed: number, name, contact
    QString CCALLERNAME;
    int NCONTACTID = 0;
    bool LVELTOCALL = false;
    QString CTEXTINFO;
    int NCALLSTATE = 0; // the last state the line reported, for whichever call
    int NTEXTFILEAA = 0;
    bool LTEXTINFOUPDATE = false;
    bool LEXTERNALAUXILIARYDEVICE = false;

    // What is known of one call.
    struct Caller {
        QString id;     // caller identification
        QString name;
        QString number; // the number the call window shows
        int state = 0;
        int answerReference = 0;
        bool answered = false; // the user answered it from the program
    };
    Caller caller(int handle) const { return m_callers.value(handle); }
    // The device whose line is open; -1 none.
    int openDevice() const { return m_openDevice; }

    // --- start and line
    void SETUP();
    void ACTIVATETAPIDEVICE();
    void DEACTIVATETAPIDEVICE();
    bool TAPIHASFEATURE(int deviceId, qint64 bits);

    // --- call table and call windows
    struct CallEntry {
        int handle = 0;
        QPointer<VELTOTAPICALLWINDOW> window;
    };
    const QList<CallEntry>& ACALLS() const { return m_calls; }
    void REMOVEFROMCALLSARRAY(int index);
    int GETCALLHANDLEARRAYINDEX(int handle) const;
    VELTOTAPICALLWINDOW* GETCALLWINDOWOBJECT(int handle) const;
    bool GETCALLINFO_FROMVELTO(int handle) const;
    int GETCALLINFO_TYPE(int handle) const;
    QString GETCALLINFO_STARTTIME(int handle) const;
    void WINDOWCREATECALLOUTGOING(int handle);
    void WINDOWCREATECALLINCOMING(int handle);
    void WINDOWUPDATEINFO(int handle);
    void WINDOWSTOPTIMER(int handle);
    void WINDOWUPDATESTARTTIME(int handle, const QString& startTime);
    void WINDOWSTARTCONNECTEDTIME(int handle);
    void WINDOWHANGUPCALL(int handle);
    void WINDOWCLOSE(int handle);
    void WINDOWBRINGTOFRONT(int handle, bool close);
    void WINDOWDISCONNECT(int handle);
    void WINDOWUPDATETRACETEXT(int handle);

    // --- texts, messages and trace
    QString GETCALLSTATETEXT() const;
    void SHOWMESSAGEMISSEDCALL();
    void CLEARCALLERNAMEANDNUMBER(int handle);
    void CREATEDEBUGTEXTFILE();
    // The private folder of the trace files.
    static QString traceFolder();

    // --- events of the line
    void PHONEONCALLSTATE(int state, int param1, int param2, int handle);
    void PHONEONCALLERID(int error, const QString& callerId, const QString& callerName, int handle);
    void PHONEONCALLEDID(int error, const QString& calledId, const QString& name, int handle);
    void PHONEONBEFOREDISCONNECT(int handle);

    // --- tray (TapiTray.cpp)
    void TRAYCREATE();
    void TRAYDELETE();
    void TRAYICONBALLOONSHOW(const QString& number, const QString& name, int handle, bool incoming);
    void TRAYICONBALLOONCLEAR(int handle);
    void TRAYICONSHOWCALLWINDOW(int handle);
    void ONTRAYBALLOONORICONCLICKED(int id);
    void TRAYICONOPENMANUALCALLWINDOW();
    void TRAYICONCLICKED(int id, bool rightButton, bool doubleClick);
    void TRAYICONBALLOONCLICKED(int id);
    void TRAYICONBALLOONSHOWN(int id);
    void TIMER();
    Q_INVOKABLE void MENUITEM1();
    Q_INVOKABLE void MENUITEM2();
    // The manual call window adds its own entry.
    void addCallEntry(int handle, VELTOTAPICALLWINDOW* window);

private:
    void POSTINIT();
    void connectLine();
    VELTOTAPICALLWINDOW* newCallWindow(bool manual);
    void traceBlock(const QString& header, const QList<QPair<QString, QString>>& lines);
    QList<QPair<QString, QString>> callerLines(int handle) const;
    QString stateName(int state) const;

    QWidget* m_owner = nullptr;
    TrayIcons* m_tray = nullptr;
    QList<CallEntry> m_calls;
    QHash<int, Caller> m_callers;
    int m_openDevice = -1;
    bool m_started = false;
    bool m_ended = false;
};

