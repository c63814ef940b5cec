// DDFTPSETTINGS: one set of FTP connection settings (server address, user,
// password, port, upload folder, active mode, plain FTP) kept in the first
// row of a settings table, several numbered sets side by side; Test tries a
// connection with what is typed. The password is never written to the table:
// each workstation keeps it sealed in its own secret store.
//
// The log-in goes over TLS; plain FTP is the administrator's choice for a
// server that cannot speak TLS, off until ticked, and the dialog warns there
// that the password then crosses the network in clear.
//
// Opened with {table name, set number, set name}; the table must be one of
// the program's settings tables.
#pragma once

#include <QVariantList>

#include "framework/VeltoDialog.h"

class QCheckBox;
class QLineEdit;
class RIGHTSLE;

// The column of a set: "ADDR", "USER", "PASS", "PORT", "UDIR", "ACTIVE" or
// "PLAIN" ("FTPAddr" for set 0, "FTPAddr3" for set 3); empty for any other key.
QString GETFTPSETTINGSFIELDNAMES(int siteId, const QString& key);
// Tries a connection (passive, or active when asked; over TLS unless plain
// FTP is allowed) and closes it at once. `why` takes the error text of a
// failed try.
bool CHECKFTPCONNECTIONSETTINGS(QWidget* owner, const QString& address, const QString& user,
                                const QString& password, int port, bool activeMode = false,
                                bool allowPlain = false, QString* why = nullptr);
// The secret-store name of a set's password.
QString ftpPasswordSecretName(const QString& table, int siteId);

class DDFTPSETTINGS : public VELTODIALOG {
    Q_OBJECT
public:
    DDFTPSETTINGS(QWidget* owner, const QVariantList& extra);

    void POSTINIT();
    void SETUP();
    void VELTOTRANSLATE();
    void LOADSETTINGS();
    // False (reported) when the row could not be written; the dialog stays.
    bool SAVESETTINGS();
    void OKBUTTON();
    void CANCELBUTTON();
    void TESTBUTTON();

    bool LOKPRESSED = false;
    QString STABLE;
    int NSITEID = 0;
    QString CSITENAME;
    QString CFIELD_FTPADDR;
    QString CFIELD_FTPUSER;
    QString CFIELD_FTPPASS;
    QString CFIELD_FTPPORT;
    QString CFIELD_FTPUDIR;
    QString CFIELD_FTPACTIVE;
    QString CFIELD_FTPPLAIN;

    QLineEdit* edit(const char* name) const;
    RIGHTSLE* port() const;
    QCheckBox* active() const;
    QCheckBox* plain() const;
    // The warning that stands beside a ticked plain-FTP switch.
    QWidget* plainWarning() const;

private:
    QVariantList m_extra;
    bool m_knownTable = false;
};
