// The server installation wizard (VELTOSQLINSTALLWINDOW) and its engine
// (VELTOSQLINSTALL), for a PostgreSQL server that is already installed: the
// program does not install a server program, so the two install steps stay
// unavailable. Step 3 creates the practice's database on the server the user
// names (a data source or "host[:port]", server picker "...") and restores a
// backup file into it when one is given; step 4 writes the program's data
// source for that database, asking before it replaces an existing one.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VELTOSQLINSTALLWINDOW;

namespace DataSourceSetup {
struct ServerSettings;
}

class VELTOSQLINSTALL {
public:
    void SETUP(int applicationId);
    bool RUNSQLSERVERINSTALL();
    bool RUNSQLSTUDIOINSTALL();
    bool RUNSQLDATABASEINSTALL();
    bool RUNSQLSCRIPTSINSTALL();

    VELTOSQLINSTALLWINDOW* ODIALOG = nullptr;
    int NAPPLICATIONID = 0;
    QString CDATABASENAME;
    QString CSAUSER;
    QString CSAPASSWORD;
    QString CSQLDATABASERESTOREFILENAME;
    QString lastError; // why the last step failed
};

// The server the wizard works on: a PostgreSQL data source's server, or "host[:port]".
DataSourceSetup::ServerSettings installServerOf(const QString& instance);

class VELTOSQLINSTALLWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit VELTOSQLINSTALLWINDOW(QWidget* owner = nullptr);
    ~VELTOSQLINSTALLWINDOW() override;

    enum Step { InstallServer = 1, InstallStudio = 2, InstallDatabase = 3, InstallScripts = 4, AllSteps = 5 };

    bool LSERVERBUTTONPRESSED = false;
    bool LSTUDIOBUTTONPRESSED = false;
    bool LDATABASEBUTTONPRESSED = false;
    bool LSCRIPTSBUTTONPRESSED = false;
    VELTOSQLINSTALL* OENGINE = nullptr;

    void RUN(int step);
    void ENABLEDISABLECONTROL(bool disable);
    void SETSTEP(int step, int state);
    int stepState(int step) const { return m_states[step - 1]; }

    QString INSTALLATIONSOURCEFOLDER() const;
    QString NAMEDINSTANCE() const;

    void SELECTINSTALLATIONSOURCEBUTTON();
    void SELECTSERVERBUTTON();
    void RUNBUTTON();

private:
    void runStep(int step, bool* flag);

    QLineEdit* m_source = nullptr;
    QLineEdit* m_instance = nullptr;
    QRadioButton* m_install = nullptr;
    QRadioButton* m_connect = nullptr;
    QLabel* m_icons[4] = {};
    QLabel* m_texts[4] = {};
    QPushButton* m_go[4] = {};
    QPushButton* m_runAll = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_states[4] = {-1, -1, -1, -1};
};
