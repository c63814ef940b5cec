// The database side of the schema upgrade (VELTOSQLAUTOUPDATE): build numbers,
// the one-row table Version (the database's build, the day of the last
// upgrade, the backup folder), the upgrade's own connection and the three
// operations every upgrade statement runs through, and how the installed build
// is found, asking the user (DDGETUPDATEVERSION) when the table is missing.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;

namespace odbc {
class Connection;
}

// The build of a version text: the digits that begin the text after its last
// point ("3.01.0115" gives 115); a text without a point is read whole; 0 when
// that part does not begin with a digit.
int VELTOBUILDNUMBER(const QString& versionText);

class VELTOSQLAUTOUPDATE {
public:
    // The owner window and the new program's version text.
    VELTOSQLAUTOUPDATE(QWidget* shellWindow, const QString& versionText);
    ~VELTOSQLAUTOUPDATE();

    bool GETSQLSERVERINFO();
    bool CONNECT();
    qint64 ADOSELECTLONG(const QString& statement);
    QString ADOSELECTSTRING(const QString& statement);
    bool RUNADOSTATEMENTLOGIC(const QString& statement);
    bool ISTABLEEXISTS(const QString& table);
    bool ISVERSIONRECORDEXISTS();
    qint64 SELECTVERSIONFROMSERVER();
    QString LOADBACKUPPATH();
    bool CREATEVERSIONTABLE(bool create);
    bool UPDATETOCURRENTVERSION();
    bool GETCURRENTINSTALLEDVERSION();

    QWidget* OSHELLWINDOW = nullptr;
    std::unique_ptr<odbc::Connection> OADOCONNECTION;
    qint32 NPROGRAMVERSION = 0;
    qint32 NSERVERVERSION = 0;
    QString CERRORTEXT;
    QStringList ASCRIPTS;
    qint32 NTOTALSCRIPTS = 0;
    QString CBACKUPPATH;
    qint32 NLASTNATIVEERROR = 0;
    QString CLASTNATIVEERROR;

private:
    void log(const QString& greek, const QString& english = QString());
};

// Asks for the build the program had before the upgrade.
class DDGETUPDATEVERSION : public QDialog {
    Q_OBJECT
public:
    explicit DDGETUPDATEVERSION(QWidget* owner = nullptr);

    bool LOKPRESSED = false;
    qint32 NVERSION = 0;

    void OKBUTTON();
    void CANCELBUTTON();

private:
    QLineEdit* m_version = nullptr;
};
