// The database maintenance window (VELTOSQLREINDEX): check the database,
// show its facts, rebuild its indexes, refresh its statistics, take a backup
// and list the last ones, restore one, set the password of the backup zips.
// Each task asks first, runs behind a progress window
// and reports its outcome: a failure is always shown as a failure.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;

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
    VELTOSTATEMENTTRACEGROUP* m_trace = nullptr;
};
