// The stand-alone backup and restore tools: DDVELTOBACKUP / VELTOSQLBACKUP
// write a full backup of the program's database into a file (an existing file
// is replaced only after the user agrees), DDVELTORESTORE / VELTOSQLRESTORE put
// the database back to a backup file (or a backup zip, opened with its
// password). SQLite is restored by replacing the database file with every
// connection of this program closed and the application connection opened
// again afterwards; PostgreSQL by pg_restore in one transaction. The database
// replaced is kept as a dated copy either way.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

bool VELTOSQLBACKUP(QWidget* owner, const QString& databaseName, const QString& file, bool format,
                    const QString& description);
// Restores only a backup shown to be this program's database (sound, of a level
// not above the program's, with the program's tables) and only after the user
// confirmed a summary (backup date, level, patients now and in the backup).
// The replaced database is kept as a dated copy. A zip opens with the given
// password, else the workstation's archive password.
bool VELTOSQLRESTORE(const QString& databaseName, const QString& file, int backupSet, const QString& password,
                     bool replace);
// The newest backup (its zip, where there is one) in the folder; empty when none.
QString newestBackupIn(const QString& folder);

class DDVELTOBACKUP : public QDialog {
    Q_OBJECT
public:
    explicit DDVELTOBACKUP(QWidget* owner = nullptr);

    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();
    void OKBUTTON();
    void VELTOTRANSLATE();

private:
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_file = nullptr;
};

class DDVELTORESTORE : public QDialog {
    Q_OBJECT
public:
    explicit DDVELTORESTORE(QWidget* owner = nullptr);

    void OKBUTTON();
    // Chooses the backup file in a file dialog.
    void BROWSEBUTTON();
    // The result of the last restore (the dialog stays open either way).
    bool lastRestoreSucceeded() const { return m_lastOk; }

private:
    QLineEdit* m_database = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_overwrite = nullptr;
    bool m_lastOk = false;
};
