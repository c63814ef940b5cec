// The support staff's account test tool: the client installations that send
// through accounts of their own, and a test of one account (chosen from the
// list or typed) through the ordinary send dialog with that account in place
// of the practice's for as long as the dialog runs. The list is kept sealed on
// the workstation (never in clear); the tool shows and prints user names
// masked and passwords never. It opens only after the support password.
#pragma once

#include <QDate>
#include <QList>
#include <functional>
#include <memory>

#include "framework/VeltoDialog.h"

class QLineEdit;
class VELTOARRAYSERVER;
class VELTOBBROWSER;

struct SmsClientInstallation {
    int applicationId = 0;
    qint64 customer = 0;
    QString customerName;
    QDate activation;
    QString user;
    QString password;
};

// The list of the installations, kept sealed in the workstation's secret store.
QList<SmsClientInstallation> smsClientInstallations();
bool setSmsClientInstallations(const QList<SmsClientInstallation>& list);
// A user name as the tool shows it: its first two characters and dots.
QString smsMaskedUser(const QString& user);

// The name of an application identifier (the shell gives the program's).
using SmsApplicationNames = std::function<QString(int applicationId)>;

class VELTOSMSDIALOGCHECK : public VELTODIALOG {
    Q_OBJECT
public:
    VELTOSMSDIALOGCHECK(QWidget* owner, SmsApplicationNames names);

    void PREPAREARRAYSERVER();
    void PREPAREDATABROWSER();
    void LOADARRAYSERVER();
    Q_INVOKABLE void SEARCHBUTTON();
    Q_INVOKABLE void CHECKSELECTEDBUTTON();
    Q_INVOKABLE void CHECKMANUALBUTTON();
    // Opens the send dialog with that account in place of the practice's.
    void CHECKEXECUTE(const QString& user, const QString& password, const QString& label);

private:
    SmsApplicationNames m_names;
    QList<SmsClientInstallation> m_all;
    QList<SmsClientInstallation> m_shown;
    std::shared_ptr<VELTOARRAYSERVER> m_data;
    VELTOBBROWSER* m_list = nullptr;
    QLineEdit* m_search = nullptr;
};

class VELTOSMSDIALOGUSERPASS : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSDIALOGUSERPASS(QWidget* owner = nullptr);
    bool LOKPRESSED = false;
    QString USERNAME() const;
    QString PASSWORD() const;
    bool DATAVALIDATION();
    void OKBUTTON();
};

// Writes the list (masked user names, no passwords) to a text file of the
// temporary folder and opens it; the file's path, empty when nothing was written.
QString CREATESMSVELTOUSERSTEXT(const SmsApplicationNames& names);
// The two commands, each behind the support password.
void OPENSMSVELTOCHECK(QWidget* owner, const SmsApplicationNames& names);
void OPENSMSVELTOCLIENTS(QWidget* owner, const SmsApplicationNames& names);
