// VELTOMAINHELPFILESCORE: the logic of the record dialog of a code table (a
// code, a name and, where the table has one, an English name), in both storage
// modes: SQL (BaID, the name column, BaEngName) and DBF (F_CODE, F1_NAME,
// FENG_NAME). It creates no controls; a subclass makes them and points the
// O... members at them before POSTINIT.
//
// The caller invokes INIT with {table class, mode (1 new, 2 edit, 3 view),
// code (0 for new), caption, has English name, name column, hide the disabled
// English name}, runs the dialog modally and reads LOKPRESSED, NDIALOGID (the
// saved code) and NDIALOGREC (the DBF record number; 0 in SQL).
//
// A new row is stored only when it is saved: the insert itself gives the code
// (SQL), or the next free code is taken under a record lock at that moment
// (DBF). Cancel of a new row therefore leaves nothing behind. A save and its
// activity-log entry are one transaction; a save that fails keeps the dialog
// open with the entries.
#pragma once

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "fields/FieldBase.h"
#include "framework/RecordRow.h"
#include "framework/VeltoDialog.h"

class QLabel;
class QLineEdit;
class VELTODBSERVER;

class VELTOMAINHELPFILESCORE : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(qint64 NDIALOGID MEMBER NDIALOGID)
    Q_PROPERTY(qint64 NDIALOGREC MEMBER NDIALOGREC)
public:
    explicit VELTOMAINHELPFILESCORE(QWidget* owner = nullptr);
    ~VELTOMAINHELPFILESCORE() override;

    // Takes the parameters and opens the row; false (after a message) when
    // there is nothing to show.
    Q_INVOKABLE virtual bool INIT(const QVariantList& parameters);

    bool LHASENGNAME = false;
    QString CEXTCAPTION;
    int NUSERACTION = 0;
    bool LOKPRESSED = false;
    QString CTABLENAME;
    std::shared_ptr<FIELDSPEC> ONAMEFS;
    QPointer<VELTODBSERVER> ODBFTABLE;
    QString STABLENAME;
    QString CINSERTINTO;
    qint64 NDIALOGID = 0;
    qint64 NDIALOGREC = 0;
    QPointer<QLineEdit> OSLECODE;
    QPointer<QLineEdit> OSLENAME;
    QPointer<QLineEdit> OSLEENGNAME;
    QPointer<QLabel> OTXTCODE;
    QPointer<QLabel> OTXTNAME;
    QPointer<QLabel> OTXTENGNAME;
    bool LHIDEDISABLEDENG = false;
    bool LRUNTRANSLATOR = false;

    // The name column of the SQL table ("BaName") and the table as the SQL
    // statements name it.
    QString nameColumn() const { return m_nameColumn; }
    QString sqlTableName() const { return m_sqlTable; }

    virtual bool POSTINIT(const QVariantList& parameters);
    void SETWINDOWCAPTION();
    virtual void VELTOTRANSLATE();
    // The insert of a new row with empty names, as the statement layer runs it
    // (with bound values in place of the empty literals).
    void ASSEMBLYINSERTINTO();
    bool MANAGEDATAONOPEN();
    void CONTROLFOREIGNNAME();
    virtual bool DATAVALIDATION();
    bool OKBUTTON();
    void CANCELBUTTON();
    // Saves the row shown (save true) and answers whether it is stored; with
    // save false nothing is written and nothing is left behind.
    bool MANAGEDATAONCLOSEBASE(bool save = false);
    void MANAGEDATAONCLOSE();
    // Hooks of dialogs with further columns: DATALOAD after a row was read
    // (SQL: row(); DBF: ODBFTABLE), DATASAVE puts column -> value pairs into
    // what is written.
    virtual void DATALOAD() {}
    virtual void DATASAVE(QHash<QString, QVariant>& values) { Q_UNUSED(values); }
    void SETNEWKEYVALUETOCONTROL(qint64 code);
    // Validates and saves the row, then goes on with a new row (mode 1) that
    // is not stored yet; false, with the dialog as it was, when either failed.
    bool SAVEANDSTARTNEW();

    const RecordRow& row() const { return m_row; }

    void done(int result) override;

protected:
    // The names the user typed, trimmed at the end.
    QString typedName() const;
    QString typedEnglishName() const;

private:
    bool saveSql();
    bool saveDbf();
    bool openDbf();
    bool openSql();
    bool showCodeAndNames(const QVariant& code, const QVariant& name, const QVariant& englishName);

    QString m_nameColumn;
    QString m_sqlTable;
    int m_codeOrder = 0;
    RecordRow m_row;
    bool m_closed = false;
};
