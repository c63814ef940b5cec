// The database maintenance window (VELTOSQLREINDEX): check the database,
// show its facts, rebuild its indexes, refresh its statistics, take a backup
// (in the editions with Google support with a copy of its zip in the user's
// Google Drive, after a Google log-in here) and list the last ones, restore
// one, set the password of the backup zips. Each task asks first, runs behind
// a progress window and reports its outcome: a failure is always shown as a
// failure.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class VELTOGOOGLEINTEGRATORDRIVE;

namespace odbc {
class Connection;
}

// Checks the database; true when the check ran and found nothing wrong. The
// failure message names what the check found.
bool VELTOSQLCHECKDATABASE(odbc::Connection& connection, const QString& name, bool showSuccess,
                           bool showFailure);

class VELTOSTATEMENTTRACEGROUP;

class VELTOSQLREINDEX : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CDATABASE MEMBER CDATABASE)
public:
    explicit VELTOSQLREINDEX(QWidget* owner = nullptr);

    QString CDATABASE;
    QString CBACKUPDIR;
    QString CBACKUPFILE;
    bool LTRACEENABLED = false;
    int NUSERORDOCTORID = 0;
    // A Drive upload is followed on the progress bar.
    bool LNOWTRANSFER = false;
    // The user's Google account and tokens (editions with Google support),
    // and the authorization of the last log-in. Kept in memory only.
    QString CGOOGLESYNCACCESSTOKEN;
    QString CGOOGLESYNCREFRESHTOKEN;
    QString CGOOGLESYNCAUTHKEY;
    QString CGOOGLESYNCUSERACCOUNT;

    void VELTOTRANSLATE();
    void CHECKCLICK();
    void INFOCLICK();
    void REINDEXCLICK();
    void UPDATESTATISTICSCLICK();
    void BACKUPCLICK();
    void BACKUPLISTCLICK();
    // The stand-alone restore and the archive password of the backup zips.
    void RESTORECLICK();
    void ARCHIVEPASSWORDCLICK();
    void LOADBACKUPSETTINGS();
    QString CREATEBACKUPFILENAME() const;
    // A Google authorization for the user's own account (Calendar and Drive),
    // without the authorization dialog; its tokens are kept for the user.
    bool LOGIN();
    // One file packed into an encrypted zip beside it and copied to the Drive
    // folder of the backups (no control calls it).
    void UPLOADBUTTON(const QString& file);
    // The Drive component's transfer events.
    void DRIVETRANSFER(int direction, qint64 bytes, int percent, const QString& text);
    void DRIVESTARTTRANSFER(int direction);
    void DRIVEENDTRANSFER(int direction);
    // Writes the reminder days shown; nothing in the window calls it (the
    // window shows the days and does not change them).
    void SAVETOREGISTRY();

    // Whether a link has been used (drawn in the visited colour).
    bool visited(const QString& link) const;

private:
    QLabel* link(const QString& name) const;
    void setVisited(const QString& name);
    bool confirm(const QString& greekAction, const QString& englishAction);
    // Runs a task behind a progress window; its failure text stays in m_lastError.
    bool runTask(const QString& linkName, const QStringList& progressTexts,
                 const std::function<bool(odbc::Connection&, QString*)>& task);
    void reportTask(bool ok, const QString& done, const QString& failed, bool languageRule);

    QString m_lastError;

    QLineEdit* m_backupDays = nullptr;
    QProgressBar* m_progress = nullptr;
    VELTOGOOGLEINTEGRATORDRIVE* m_drive = nullptr;
    VELTOSTATEMENTTRACEGROUP* m_trace = nullptr;
};
