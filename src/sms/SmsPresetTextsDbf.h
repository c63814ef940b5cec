// The preset SMS texts in DBF storage (a mode start-up never selects; the SQL
// table SMSComSQL is the program's): the table class SMSCOMDBF over
// "SMSCOMDBF.DBF" (F_CODE, F_NAME, FENG_NAME, F_USERID, in code pages as the
// DBF layer keeps them), with order 1 by code and order 2 by text, from the
// index file "SMSCOMDB.CDX" beside it when there is one, else kept in memory.
// The file's F_NAME is known to the class as F1_NAME.
#pragma once

#include "framework/DbfServer.h"
#include "platform/dbf/DbfTypes.h"

// The four fields of the file, in table order.
DbfStructure smsComDbfStructure();

class SMSCOMDBF : public VELTODBSERVER {
    Q_OBJECT
public:
    // "SMSCOMDBF.DBF" in CDBFPATH (empty: the current folder), shared.
    explicit SMSCOMDBF(QObject* owner = nullptr);
    // A given file; a name without a folder is taken in the current folder.
    SMSCOMDBF(const QString& file, bool shared, QObject* owner = nullptr);

    QString CDBFPATH;
    QString CNAME = QStringLiteral("SMSCOMDBF.DBF");
    bool LSHAREDMODE = true;

    qint64 F_CODE() const;
    void setF_CODE(qint64 code);
    QString F1_NAME() const;
    void setF1_NAME(const QString& text);
    QString FENG_NAME() const;
    void setFENG_NAME(const QString& text);
    qint64 F_USERID() const;
    void setF_USERID(qint64 user);

private:
    void openFile(const QString& path);
};

// Empties the file, which must be free of every other user; false (told) when it is not.
bool smsZapPresetTextsDbf(const QString& file);
