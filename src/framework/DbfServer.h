// VELTODBSERVER: a DBF table as the data windows use it. It holds the values
// typed into the current record apart from the stored record until they are
// committed, tells its clients of moves and appends (the notification codes
// below), and carries the multi-user operations that create, save and delete
// records safely among workstations: a new code under a record lock, a save
// only while nobody else changed the record, a delete only under its lock.
//
// Table classes of the program derive from it and open their own file; they
// register with ClassRegistry so detail definitions can name them.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include "platform/dbf/DbfTable.h"

class VELTODBSERVER : public QObject {
    Q_OBJECT
public:
    // The codes a table sends its clients.
    enum Notification {
        NOTIFYINTENTTOMOVE = 2, // the current record is about to be left
        NOTIFYRECORDCHANGE = 3, // the table stands on another record
        NOTIFYGOTOP = 4,
        NOTIFYGOBOTTOM = 5,
        NOTIFYAPPEND = 7,      // contents changed: a record was appended
        NOTIFYFILECHANGE = 10, // contents changed: re-read everything
    };

    explicit VELTODBSERVER(QObject* owner = nullptr);
    ~VELTODBSERVER() override;

    bool open(const QString& path, DbfTable::OpenMode mode = DbfTable::OpenMode::Shared);
    void close();
    bool isOpen() const { return m_table.isOpen(); }
    DbfTable& table() { return m_table; }
    const DbfTable& table() const { return m_table; }
    // The table's name: its file name without extension, upper case.
    QString NAME() const;
    QString ASSTRING() const { return NAME(); }

    // Position. Every move first tells the clients the record is being left
    // (they may write it), then drops what was typed and not committed.
    qint64 recNo() const { return m_table.recNo(); }
    bool eof() const { return m_table.eof(); }
    bool bof() const { return m_table.bof(); }
    bool goTo(qint64 recno);
    bool goTop();
    bool goBottom();
    bool skip(qint64 count = 1);
    bool seek(const QVariant& key, bool softSeek = false);
    bool found() const { return m_table.found(); }

    // Values: what was typed, else what is stored.
    QVariant fieldGet(const QString& name) const;
    QVariant fieldGet(int pos) const;
    bool fieldPut(const QString& name, const QVariant& value);
    bool fieldPut(int pos, const QVariant& value);
    int fieldCount() const { return m_table.fieldCount(); }
    QString fieldName(int pos) const { return m_table.fieldName(pos); }
    // Field names of the file or their aliases, case ignored; 0 when missing.
    int fieldPos(const QString& name) const;
    // A second name of a field of the file (a table class's field alias).
    void setFieldAlias(const QString& alias, const QString& fieldName);
    QChar fieldType(int pos) const { return m_table.field(pos).type.toUpper(); }
    int fieldLength(int pos) const { return m_table.field(pos).length; }
    bool hasPendingChanges() const { return !m_pending.isEmpty(); }

    // Writes what was typed into the current record.
    bool commit();
    // Drops what was typed and reads the stored record again.
    bool refresh();
    bool append();
    bool deleteRecord();
    bool rlock();
    // Locks the current record and answers whether its stored contents are
    // still those this object read (nobody else changed or deleted it since).
    bool rlockVerify();
    void unlock();

    bool setOrder(int order);
    int order() const { return m_table.order(); }
    void setFilter(DbfRecordFilter filter);
    void clearFilter();
    bool hasFilter() const { return m_hasFilter; }

    void suspendNotification() { ++m_suspended; }
    void resetNotification() { m_suspended = qMax(0, m_suspended - 1); }
    bool notificationsSuspended() const { return m_suspended > 0; }
    // Tells every client, unless notifications are suspended.
    void notify(int code);

    // --- multi-user record handling
    // Appends a record holding the next free number of `keyField` in `order`,
    // committed and locked. False (after a message) when no code could be
    // taken: the search is bounded and leaves no blank record behind.
    bool VELTOGETNEWCODE(const QString& keyField, int order);
    bool VELTOGETNEWCODE(const QString& keyField, const QString& orderTag);
    // Writes the current record while nobody else changed it; otherwise warns,
    // re-reads and answers false. Always unlocks.
    bool VELTOCOMMIT();
    // Deletes the current record under its lock and moves one back; warns and
    // answers false when another workstation holds the lock.
    bool VELTODELETE();
    // Selects an order limited to keys from top to bottom (an invalid value
    // leaves that end open) and goes to its first record.
    void VELTOSETSCOPE(int order, const QVariant& top, const QVariant& bottom);
    // Visible records from the first, stopping at the first with `stopAtFirst`
    // (or at `maximum` when above 0); the current record is kept.
    qint64 RECORDCOUNT(bool stopAtFirst = false, qint64 maximum = 0);

    // The next code counts the deleted records as well (tables whose codes
    // other records refer to: a deleted code is never given to a new record).
    bool LNEWCODEPASTDELETED = false;
    // Bounds of the free-code search; a test may lower them.
    static int newCodeAttempts;

Q_SIGNALS:
    void notified(int code);

private:
    bool leaveRecord();
    bool moved(bool ok, int code);
    QList<QVariant> storedValues() const;

    DbfTable m_table;
    QHash<int, QVariant> m_pending; // typed values by field position
    QHash<QString, QString> m_aliases; // upper-case alias -> field of the file
    int m_suspended = 0;
    bool m_hasFilter = false;
};

// A table object of a registered DBF table class, or null (after nothing) for
// an unknown class or one that could not open its file.
VELTODBSERVER* createDbfTable(const QString& className, QObject* owner = nullptr);
