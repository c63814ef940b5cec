// Who changed a record last and when, and for each detail table who added or
// changed its latest row: described by the window, read from its current
// record and the detail tables, shown in the last-update dialog.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

struct LastUpdateDetail {
    QString caption;
    // SQL: the table and the column that links its rows to the record.
    QString table;
    QString linkColumn;
    // DBF: a registered table class, the order the scope value selects in,
    // and the scope value (from the window's record).
    QString tableClass;
    int order = 0;
    std::function<QVariant()> scopeValue;
    QString userColumn;
    QString dateColumn;
    QString timeColumn; // may be empty
};

struct LastUpdateInfo {
    QString caption;
    QList<QPair<QString, int>> users; // {name, code}
    QString userField;
    QString dateField;
    QString timeField; // may be empty
    QString keyField;  // needed when there are details
    QList<LastUpdateDetail> details;
    bool isEmpty() const { return userField.isEmpty() && dateField.isEmpty(); }
    // The record carries a caption line and details follow (a key field is given).
    bool withDetails() const { return !keyField.isEmpty(); }
};

// Reads a field of the window's current record.
using RecordFieldReader = std::function<QVariant(const QString& field)>;

// The name of a user code, "<Διεγραμμένο>" / "<Deleted>" for a code nobody holds.
QString FHN(int code, const QList<QPair<QString, int>>& users);
// caption + " : " when there is one, user + ",  " + date, then ",  " + time
// when the time is not blank.
QString VELTOFORMATLASTUPDATETEXT(const QString& caption, const QString& user, const QString& date,
                                  const QString& time);
QString VELTOCREATELASTUPDATEINFOMASTER(bool withCaption, const LastUpdateInfo& info,
                                        const RecordFieldReader& record);
// One line (ending CR LF) per detail table that has a dated row by a known
// user; the time is shown when there is one.
QString VELTOCREATELASTUPDATEINFODETAIL(const LastUpdateInfo& info,
                                        const RecordFieldReader& record);
// The whole text the dialog shows.
QString lastUpdateText(const LastUpdateInfo& info, const RecordFieldReader& record);
// Builds the text and shows the dialog; nothing for an empty description.
void VELTOSHOWLASTUPDATEINFO(QWidget* owner, const LastUpdateInfo& info,
                             const RecordFieldReader& record);
