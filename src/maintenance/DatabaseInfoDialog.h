// The database information dialog (DDDATABASEINFO): the database's files with
// their sizes, limits and growth, read from the server (SQLite: page count ×
// page size of the file and its write-ahead log; PostgreSQL: pg_database_size).
#pragma once

#include <QDialog>

class QLineEdit;

class DDDATABASEINFO : public QDialog {
    Q_OBJECT
public:
    explicit DDDATABASEINFO(QWidget* owner = nullptr);

    void GETDATABASEINFO();
    void VELTOTRANSLATE();
    void BACKUPBUTTON();

    QString value(const char* field) const;

private:
    QLineEdit* edit(const char* name) const;
    void setMegabytes(const char* name, double megabytes);
};
