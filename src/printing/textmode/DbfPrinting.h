// DBFPRINTING: the temporary print table of a printout. Finds a free name
// TmpNNN.DBF in the private temporary folder (made by exclusive creation, so
// two printouts never share one), creates the table in the Windows or the DOS
// code page without touching the DBF layer's ANSI switch, appends rows and
// closes it. Tables this object named itself are removed when it goes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/dbf/DbfTable.h"

// {type letter, length, decimals}
struct DbfPrintingType {
    QChar type;
    int length = 0;
    int decimals = 0;
};

class DBFPRINTING {
public:
    DBFPRINTING(const QStringList& names, const QList<DbfPrintingType>& types, bool ansi = false,
                const QString& fileName = QString(), const QString& alias = QString());
    ~DBFPRINTING();
    DBFPRINTING(const DBFPRINTING&) = delete;
    DBFPRINTING& operator=(const DBFPRINTING&) = delete;

    QString MAKEFILENAME();
    void CREATEDBF(const QString& file, const QStringList& names, const QList<DbfPrintingType>& types);
    // Values go to the fields by position, as many as the field list names.
    void WRITE2DBF(const QStringList& fields, const QVariantList& values);
    bool ISDBFEMPTY();
    void CLOSE();
    // Shows the warning when the table could not be made; the caller stops then.
    bool OPENOK();
    QString TAKEFILENAME() const { return FNAME; }

    QString FNAME;
    bool LANSIFILE = false;
    int SELECTORD = 0;
    QString CALIAS;
    bool LOK = false;

private:
    std::unique_ptr<DbfTable> m_table;
    bool m_created = false;
    bool m_ownName = false;
};
