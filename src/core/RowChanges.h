// The program's own notice of rows written: whatever writes, inserts or
// deletes a row of a table (or finds it changed by another workstation) says
// so here, by table and key, and the open windows that show that table read
// their rows again. Telling costs a look-up per watcher; the watchers' work
// runs once the event loop is back, once per watcher however many rows were
// told in between, so a save never waits for the lists it affects.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// A row of `table` (any case) was written, inserted or deleted; `key` is its
// key, or invalid when several rows may have changed. `columns` are the
// columns the write changed; none when any of them may have (a row inserted
// or deleted, or found as another workstation left it).
void noteRowChanged(const QString& table, const QVariant& key = QVariant(), const QStringList& columns = {});

// Any row may have changed (the connection to the server was made again):
// every watcher reads its rows again, told all of its tables.
void noteAllRowsChanged();

// Calls `refresh` on `owner` after rows of any of `tables` were told changed;
// the watch ends with the owner. `refresh` gets the tables told since the last
// call (upper case). A watcher `first` runs before the others of the same
// notice (the program-wide copies of tables the windows read from).
void watchRowChanges(QObject* owner, const QStringList& tables,
                     std::function<void(const QSet<QString>& tables)> refresh, bool first = false);

// Counts every notice: a window that notes it when it reads its rows knows,
// when its watch runs, whether any row was told changed since that reading.
quint64 rowChangeSerial();

// Whether every notice of `table` since `serial` (a rowChangeSerial()) was
// of the one row of `key`, and none of `others` came: a list of that table
// read then needs only that row again.
bool onlyRowToldSince(quint64 serial, const QString& table, const QVariant& key, const QStringList& others = {});

// A row told changed: its key (as text, trimmed) and the columns told
// (upper case; empty: any column may have changed).
struct RowToldChanged {
    QString key;
    QSet<QString> columns;
};

// The rows of `table` told changed since `serial` (a rowChangeSerial()), in
// the order told; nothing when a notice since then cannot say which rows it
// was about: one of several rows, of every row, or one too old to be kept.
// A window uses it to tell whether those rows are among the ones it shows.
std::optional<QList<RowToldChanged>> rowsToldSince(quint64 serial, const QString& table);

// Whether notices are waiting for their watchers (tests wait on it).
bool rowChangesPending();
// Forgets the notices not handed to their watchers yet (a test starting
// afresh must not see those of the one before).
void dropRowChanges();
