// VELLOG: the table class of the small DBF log of users logging in and out
// ("vellog.dbf": date, time, user, mark), with a field descriptor per field.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "fields/FieldBase.h"
#include "platform/dbf/DbfTable.h"

class VELLOG_LOGDATE : public FIELDSPEC {
public:
    VELLOG_LOGDATE();
};
class VELLOG_LOGTIME : public FIELDSPEC {
public:
    VELLOG_LOGTIME();
};
class VELLOG_LOGUSER : public FIELDSPEC {
public:
    VELLOG_LOGUSER();
};
class VELLOG_LOGMARK : public FIELDSPEC {
public:
    VELLOG_LOGMARK();
};

class VELLOG : public DbfTable {
public:
    // One entry of FIELDDESC: field symbol, field name, its field descriptor.
    struct FieldDesc {
        QString symbol;
        QString name;
        std::shared_ptr<FIELDSPEC> spec;
    };

    QString CDBFPATH; // folder of the file; empty = current folder
    QString CNAME = QStringLiteral("vellog.dbf");
    QVariant XDRIVER; // driver name or list; none by default
    bool LREADONLYMODE = false;
    QVariant LSHAREDMODE = true;
    int NORDER = 0;

    // The table's own label.
    static HyperLabel label() { return {"vellog", "vellog", "vellog", {}}; }
    // The columns, for whoever makes the file.
    static DbfStructure fileStructure();

    // Opens the file. Arguments that are not given (invalid QVariant) or of the
    // wrong kind keep the instance values. A failed open leaves error() set.
    VELLOG& INIT(const QVariant& file = {}, const QVariant& shared = {},
                 const QVariant& readOnly = {}, const QVariant& driver = {});

    QList<FieldDesc> FIELDDESC() const;
    QStringList INDEXLIST() const { return {}; }
    // The field descriptor bound to a field position after INIT; null when unbound.
    const FIELDSPEC* fieldSpec(int pos) const;

    QVariant LOGDATE() const { return fieldGet(QStringLiteral("LOGDATE")); }
    QVariant LOGTIME() const { return fieldGet(QStringLiteral("LOGTIME")); }
    QVariant LOGUSER() const { return fieldGet(QStringLiteral("LOGUSER")); }
    QVariant LOGMARK() const { return fieldGet(QStringLiteral("LOGMARK")); }
    bool setLOGDATE(const QVariant& v) { return fieldPut(QStringLiteral("LOGDATE"), v); }
    bool setLOGTIME(const QVariant& v) { return fieldPut(QStringLiteral("LOGTIME"), v); }
    bool setLOGUSER(const QVariant& v) { return fieldPut(QStringLiteral("LOGUSER"), v); }
    bool setLOGMARK(const QVariant& v) { return fieldPut(QStringLiteral("LOGMARK"), v); }

protected:
    virtual void PREINIT() {}
    virtual void POSTINIT() {}

private:
    QList<std::shared_ptr<FIELDSPEC>> m_bound;
};
