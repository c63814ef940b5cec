// The list of the last ten backups of the database (VELTOSQLBACKUPLIST), from
// the program's own record of its backups, newest first.
#pragma once

#include <QDialog>
#include <QString>

class QTreeWidget;

class VELTOSQLBACKUPLIST : public QDialog {
    Q_OBJECT
public:
    explicit VELTOSQLBACKUPLIST(QWidget* owner = nullptr);

    QString CDATABASE;

    void LOADDATA();
    void VELTOTRANSLATE();
    // Megabytes of a size in bytes, to two decimals.
    static double FORMATSIZE(qint64 bytes);
    // The backup's file as this workstation shows it: a file in another
    // account's home folder (another workstation's) by its name alone, so
    // no workstation reads another's folders off the shared history.
    static QString shownFile(const QString& recorded);

    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};
