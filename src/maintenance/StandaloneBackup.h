// The stand-alone backup and restore tools: DDVELTOBACKUP / VELTOSQLBACKUP
// write a full backup of the program's database into a file (an existing file
// is replaced only after the user agrees), DDVELTORESTORE / VELTOSQLRESTORE put
// the database back to a backup file (or a backup zip, opened with its
// password). SQLite is restored by replacing the database file with every
// connection of this program closed and the application connection opened
// again afterwards; PostgreSQL by pg_restore --clean.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

bool VELTOSQLBACKUP(QWidget* owner, const QString& databaseName, const QString& file, bool format,
                    const QString& description);
bool VELTOSQLRESTORE(const QString& databaseName, const QString& file, int backupSet, const QString& password,
                     bool replace);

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
    // The result of the last restore (the dialog stays open either way).
    bool lastRestoreSucceeded() const { return m_lastOk; }

private:
    QLineEdit* m_database = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_overwrite = nullptr;
    bool m_lastOk = false;
};
