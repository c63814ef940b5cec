// VELTOTAPICALLWINDOW: the window of one telephone call, or (manual mode) the
// window in which the user dials a number by hand. It shows who is on the
// line, the call's state and two running durations, and offers the dial pad
// (whose keys send tones during a call), dialling, redial, paste, hold,
// speaker, hang-up, recording (TapiCallRecording.cpp) and the internal
// numbers. The handler creates it, fills its call-information fields and
// keeps it up to date; its controls act on the line through the handler.
//
// Closing the window of a live call only hides it (the call's tray icon
// shows it again); ENDWINDOW ends it whatever the state.
#pragma once

#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class VELTOARRAYSERVER;
class VELTOBBROWSER;

class VELTOTAPICALLWINDOW : public QWidget {
    Q_OBJECT
public:
    VELTOTAPICALLWINDOW(QWidget* owner, bool manualMode);
    ~VELTOTAPICALLWINDOW() override;

    // --- call information (the handler writes these)
    bool LMANUALMODE = false;
    int NCI_STATE = 0;
    int NCI_HANDLE = 0;
    int NCI_TYPE = 0;
    QString CCI_NUMBER;
    QString CCI_NAME;
    QString CCI_STARTTIME;
    bool LCI_FROMVELTO = false;
    int NCI_CONTACTID = 0;
    QString CCONNECTEDTIME;
    bool LSTOPTIMER = false;
    bool LCONNECTEDTIME = false;
    bool LDOHANGUP = true;
    bool LLOGCHECKED = false;
    QString CRECWAVFILENAME; // the recording of this window (empty before the first)
    bool LRECORDISPRESSED = false;
    std::shared_ptr<VELTOARRAYSERVER> OLIST;
    bool LSPEAKERISON = false;
    QString CSAFEHOLDNAME;
    QString CSAFEHOLDNUMBER;
    QString CTRACETEXT;

    void SETUP();
    void SETWINDOWCAPTION();
    void MAKEINFOTEXT();
    void TIMER();
    void CONTROLMANUALMODE();
    void CONTROLPERAPPLICATION();
    void PROCCESSTYPEINBOX();
    void ONKEYPADPRESSED(const QString& key);
    bool CANUSETHEKEYPAD() const;
    bool CANCALLINTERNALNUMBER() const;
    void CALLBUTTON();
    void REDIALBUTTON();
    void PASTEBUTTON();
    void HOLDBUTTON();
    void SPEAKERBUTTON();
    void TRANSFERBUTTON();
    void TRACEBUTTON();
    void HANGUPBUTTON() { HANGUP(); }
    void HANGUP();
    void SEARCHBUTTON();
    void CALLINTERNALNUMBER();
    void PREPAREARRAYSERVER();
    void LOADARRAYSERVER();
    void LOADARRAYSERVER_SQL();
    void PREPAREDATABROWSER();
    void TRAYICONCREATE();
    void TRAYICONDELETE();
    void REMOVECALLWINDOWFROMARRAY();
    void CREATELOG();
    void SHOWMESSAGECANNOTCLOSELOGCHECKED();
    void SHOWMESSAGECALLINPROGRESS();
    bool QUERYCLOSE();
    void CLOSE();
    // Ends the window without asking (the handler at the end of a call).
    void ENDWINDOW();
    void SHOW();

    // --- recording (TapiCallRecording.cpp)
    void RECORDSTARTBUTTON();
    void RECORDSTOPBUTTON();
    void SHOWMESSAGEABOUTRECWAVFILENAME();
    bool isRecording() const { return m_recording; }

    // The information text's duration: hh:mm:ss from start to now, counting on past midnight.
    static QString elapsedText(const QString& start, const QTime& now);
    // The users' table of the internal numbers ({name column, number column,
    // disabled column}); none in this edition.
    struct InternalNumbersTable {
        QString table;
        QString nameColumn;
        QString numberColumn;
        QString disabledColumn;
    };
    static InternalNumbersTable& internalNumbersTable();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void focusTypeIn();
    void place();
    void pressedEffect(QPushButton* button);
    QPushButton* button(const char* name) const;
    void bindControls();

    QLineEdit* m_typeIn = nullptr;
    QPlainTextEdit* m_info = nullptr;
    QPushButton* m_call = nullptr;
    QPushButton* m_hangup = nullptr;
    QPushButton* m_hold = nullptr;
    QPushButton* m_recordStart = nullptr;
    QPushButton* m_recordStop = nullptr;
    QPushButton* m_search = nullptr;
    QCheckBox* m_log = nullptr;
    QLabel* m_recordingText = nullptr;
    VELTOBBROWSER* m_list = nullptr;
    QTimer* m_timer = nullptr;
    bool m_ending = false;
    bool m_placed = false;
    QPointer<QWidget> m_owner;
    bool m_closed = false;
    bool m_recording = false;
};
