// The table header of a DBF file: reading it with every bound checked, and
// building it for a new table.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>

#include "platform/dbf/DbfTypes.h"

struct DbfFieldLayout {
    DbfField field;
    int offset = 0; // within the record, after the deletion mark
};

struct DbfHeader {
    quint8 version = 0x03;
    QDate lastUpdate;
    qint64 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    quint8 languageDriver = 0;
    QList<DbfFieldLayout> fields;

    DbfFormat format() const;
    bool hasMemo() const;

    // Reads the first bytes of a file of `fileSize` bytes. On a damaged header
    // returns false and fills `error`.
    static bool parse(const QByteArray& bytes, qint64 fileSize, DbfHeader& header, DbfError& error);
    // Checks a field list for create(); false with `error` filled when refused.
    static bool validate(const DbfStructure& fields, DbfFormat format, DbfError& error);
    // A header for a new, empty table.
    static DbfHeader forNew(const DbfStructure& fields, DbfFormat format, DbfCodePage codePage);
    QByteArray toBytes() const;
    // Bytes 1..7: date of last update and record count.
    QByteArray stampBytes() const;
};

// Error text helper shared by the layer.
DbfError dbfError(DbfStatus status, const QString& greek, const QString& english);
