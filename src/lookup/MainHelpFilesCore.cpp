/*
 * Loads, checks and saves one code-table row, in an SQL table or a DBF file as GLSQLMODE says.
 * POSTINIT takes the parameters, opens the row through openSql or openDbf and prepares the
 * controls. OKBUTTON and SAVEANDSTARTNEW both validate first and then save through
 * MANAGEDATAONCLOSEBASE, which leads to saveSql or saveDbf. NUSERACTION steers the whole path: 1
 * inserts, 2 changes the row, 3 refuses to save. The way out goes through done, which releases the
 * DBF table and settles the result from LOKPRESSED.
 */
#include "lookup/MainHelpFilesCore.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/RowChanges.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfServer.h"
#include "framework/RecordDelete.h"
#include "gui/TextLimit.h"
#include "lookup/HelpTable.h"
#include "menus/translator/VeltoTranslator.h"
#include "model/TableDefs.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTransaction.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOMAINHELPFILESCORE, VELTODIALOG)

namespace {

const QString kKeyColumn = QStringLiteral("BaID");
const QString kEnglishColumn = QStringLiteral("BaEngName");
const QString kDbfCode = QStringLiteral("F_CODE");
const QString kDbfName = QStringLiteral("F1_NAME");
const QString kDbfEnglish = QStringLiteral("FENG_NAME");

// Table and column names reach the statements only as plain identifiers.
bool isIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// With hide set, visibility follows the enabled state; without it, visibility is left as it was. A
// dialog without the control is accepted.
void setShown(QWidget* control, bool enabled, bool hide) {
    if (!control)
        return;
    control->setEnabled(enabled);
    if (hide)
        control->setVisible(enabled);
}

} // namespace

VELTOMAINHELPFILESCORE::VELTOMAINHELPFILESCORE(QWidget* owner) : VELTODIALOG(owner) {}

// Covers a dialog destroyed without passing through done. The DBF table is a child of the dialog
// and still exists here, since children are deleted later, in the base destructor.
VELTOMAINHELPFILESCORE::~VELTOMAINHELPFILESCORE() {
    MANAGEDATAONCLOSE();
}

bool VELTOMAINHELPFILESCORE::INIT(const QVariantList& parameters) {
    return POSTINIT(parameters);
}

// The order matters: the parameters come first, then the captions, then the data, and last the
// limits and focus that depend on the data. Parameters left off the end of the list read as empty,
// 0 or false, so a short list gives no English name and the default name column.
bool VELTOMAINHELPFILESCORE::POSTINIT(const QVariantList& parameters) {
    LRUNTRANSLATOR = true;
    STABLENAME = parameters.value(0).toString().trimmed();
    NUSERACTION = parameters.value(1).toInt();
    NDIALOGID = parameters.value(2).toLongLong();
    CEXTCAPTION = parameters.value(3).toString();
    LHASENGNAME = parameters.value(4).toBool();
    m_nameColumn = parameters.value(5).toString().trimmed();
    LHIDEDISABLEDENG = parameters.value(6).toBool();
    CTABLENAME = STABLENAME;
    if (m_nameColumn.isEmpty())
        m_nameColumn = QStringLiteral("BaName");

    VELTODIALOG::POSTINIT();
    if (LRUNTRANSLATOR && translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    // Runs after the general translator, so the three label texts set here are the ones that stay.
    VELTOTRANSLATE();

    // Names cannot be bound like values and are joined into the statement text, so both are
    // checked before any table is opened. "BaName" passes; an empty name or one with a blank
    // inside does not.
    if (!isIdentifier(STABLENAME) || !isIdentifier(m_nameColumn) || NUSERACTION < 1 ||
        NUSERACTION > 3) {
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Λάθος παράμετροι του διαλόγου"),
                                       QStringLiteral("Wrong parameters of the dialog")));
        return false;
    }
    SETWINDOWCAPTION();
    ASSEMBLYINSERTINTO();
    if (!MANAGEDATAONOPEN())
        return false;
    // Opening the data has filled ONAMEFS unless it was already set, so the limits can be set only
    // now. The English name takes the limit of the name box.
    if (OSLENAME) {
        if (ONAMEFS && ONAMEFS->length() > 0)
            limitTextLength(OSLENAME, ONAMEFS->length());
        if (OSLEENGNAME && LHASENGNAME)
            limitTextLength(OSLEENGNAME, textLimit(OSLENAME));
    }
    // Has to follow the opening, because openDbf turns LHASENGNAME off when the file lacks the
    // English field.
    CONTROLFOREIGNNAME();
    if (OSLENAME && OSLENAME->isEnabled()) {
        OSLENAME->setFocus();
        // A long name is not selected whole: the caret goes to its end.
        if (ONAMEFS && ONAMEFS->length() > 40)
            OSLENAME->end(false);
        else
            OSLENAME->selectAll();
    }
    return true;
}

// Joins the word for the mode and the caller's caption: in English, mode 2 with the caption
// "Doctors" gives "Edit - Doctors". SAVEANDSTARTNEW calls it again when the mode changes.
void VELTOMAINHELPFILESCORE::SETWINDOWCAPTION() {
    QString word;
    switch (NUSERACTION) {
    case 1:
        word = GLT({QStringLiteral("Νέο"), QStringLiteral("New"), QStringLiteral("Yeni")});
        break;
    case 2:
        word = GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değişme")});
        break;
    default:
        word = GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("Gösterme")});
        break;
    }
    setWindowTitle(word + QStringLiteral(" - ") + CEXTCAPTION);
}

void VELTOMAINHELPFILESCORE::VELTOTRANSLATE() {
    const QStringList code{QStringLiteral("Κωδικός"), QStringLiteral("Code"), QStringLiteral("Kod")};
    const QStringList name{QStringLiteral("Ονομασία"), QStringLiteral("Description"),
                           QStringLiteral("Ad")};
    const QStringList english{QStringLiteral("Ξενόγλωσση Ονομ."), QStringLiteral("Foreign Descr."),
                              QStringLiteral("Yabancı dil adı")};
    if (OTXTCODE)
        OTXTCODE->setText(GLT(code));
    if (OTXTNAME)
        OTXTNAME->setText(GLT(name));
    if (OTXTENGNAME)
        OTXTENGNAME->setText(GLT(english));
}

void VELTOMAINHELPFILESCORE::ASSEMBLYINSERTINTO() {
    // The values go in bound (two empty texts before the save fills them).
    CINSERTINTO = QStringLiteral("INSERT INTO ") + m_sqlTable + QStringLiteral(" ( ") + m_nameColumn +
                  (LHASENGNAME ? QStringLiteral(", ") + kEnglishColumn : QString()) +
                  QStringLiteral(" ) VALUES ( ?") + (LHASENGNAME ? QStringLiteral(", ?") : QString()) +
                  QStringLiteral(" )");
}

bool VELTOMAINHELPFILESCORE::MANAGEDATAONOPEN() {
    return GLSQLMODE ? openSql() : openDbf();
}

bool VELTOMAINHELPFILESCORE::openSql() {
    const TableDef* def = findModelTable(STABLENAME);
    // The model translates the class name into the table's SQL name; a class it does not know is
    // used as the table name itself, which POSTINIT has already checked.
    m_sqlTable = def ? QString::fromLatin1(def->sqlName) : STABLENAME;
    ASSEMBLYINSERTINTO();
    // A field description that is already there is kept; otherwise it is made from the column, and
    // it stays empty when none can be made.
    if (!ONAMEFS)
        if (std::unique_ptr<FIELDSPEC> spec = createColumnSpec(STABLENAME, m_nameColumn))
            ONAMEFS = std::shared_ptr<FIELDSPEC>(std::move(spec));
    // Ties the row to its table and key column; the same object later writes the edit.
    m_row = RecordRow(m_sqlTable, kKeyColumn);
    if (NUSERACTION == 1) {
        // Nothing is stored before the save.
        NDIALOGID = 0;
        return showCodeAndNames({}, {}, {});
    }
    // Code 0 stands for no row, so it is refused without a read.
    if (NDIALOGID == 0 || !m_row.read(NDIALOGID)) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    showCodeAndNames(m_row.value(kKeyColumn), m_row.value(m_nameColumn),
                     LHASENGNAME ? m_row.value(kEnglishColumn) : QVariant());
    // Comes after the read, so the hook finds the values in row(). A new row has returned above
    // and does not reach the hook.
    DATALOAD();
    return true;
}

bool VELTOMAINHELPFILESCORE::openDbf() {
    ODBFTABLE = createDbfTable(STABLENAME, this);
    if (!ODBFTABLE) {
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Το αρχείο δεν ανοίγει: "),
                                       QStringLiteral("The table cannot be opened: ")) +
                        STABLENAME);
        return false;
    }
    // This order serves twice: the seek below finds the row by it, and saveDbf takes the next free
    // code from it.
    m_codeOrder = dbfCodeTableCodeOrder(*ODBFTABLE);
    if (!ONAMEFS && ODBFTABLE->fieldPos(kDbfName) > 0) {
        const DbfField field = ODBFTABLE->table().field(ODBFTABLE->fieldPos(kDbfName));
        ONAMEFS = std::make_shared<FIELDSPEC>(
            HyperLabel{kDbfName, kDbfName, {}, {}}, QLatin1Char('C'), field.length, 0);
    }
    // Turned off before the English field is first read, so neither the loading nor saveDbf
    // touches a field the file does not have.
    if (LHASENGNAME && ODBFTABLE->fieldPos(kDbfEnglish) == 0)
        LHASENGNAME = false;
    if (NUSERACTION == 1) {
        NDIALOGID = 0;
        return showCodeAndNames({}, {}, {});
    }
    ODBFTABLE->setOrder(m_codeOrder);
    // Without a code order the row cannot be looked up and counts as missing. After a seek that
    // succeeds, the code in the record is compared once more, so a record with another code is not
    // opened for editing.
    if (m_codeOrder == 0 || !ODBFTABLE->seek(double(NDIALOGID)) ||
        qint64(ODBFTABLE->fieldGet(kDbfCode).toDouble()) != NDIALOGID) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    showCodeAndNames(ODBFTABLE->fieldGet(kDbfCode), ODBFTABLE->fieldGet(kDbfName),
                     LHASENGNAME ? ODBFTABLE->fieldGet(kDbfEnglish) : QVariant());
    DATALOAD();
    return true;
}

// The result is true in every case, so the opening methods can return it directly for a new row.
// Null values empty the controls, and a null code counts as 0, which shows as blank.
bool VELTOMAINHELPFILESCORE::showCodeAndNames(const QVariant& code, const QVariant& name,
                                              const QVariant& englishName) {
    SETNEWKEYVALUETOCONTROL(code.isNull() ? 0 : qint64(code.toDouble()));
    if (OSLENAME)
        OSLENAME->setText(name.toString().trimmed());
    if (OSLEENGNAME)
        OSLEENGNAME->setText(englishName.toString().trimmed());
    return true;
}

// With an English name both controls are enabled and their visibility is left alone. Without one
// they are disabled, and hidden too when LHIDEDISABLEDENG is set.
void VELTOMAINHELPFILESCORE::CONTROLFOREIGNNAME() {
    setShown(OTXTENGNAME, LHASENGNAME, !LHASENGNAME && LHIDEDISABLEDENG);
    setShown(OSLEENGNAME, LHASENGNAME, !LHASENGNAME && LHIDEDISABLEDENG);
}

// Blanks at both ends are dropped, so a name of blanks only is empty and DATAVALIDATION refuses
// it.
QString VELTOMAINHELPFILESCORE::typedName() const {
    return OSLENAME ? OSLENAME->text().trimmed() : QString();
}

QString VELTOMAINHELPFILESCORE::typedEnglishName() const {
    return OSLEENGNAME && LHASENGNAME ? OSLEENGNAME->text().trimmed() : QString();
}

bool VELTOMAINHELPFILESCORE::DATAVALIDATION() {
    // A name put there longer than its column (typing and pasting stop at
    // the limit) is refused, never cut.
    const std::pair<QLineEdit*, QLabel*> names[] = {{OSLENAME, OTXTNAME}, {OSLEENGNAME, OTXTENGNAME}};
    for (const auto& [name, caption] : names)
        if (name && !fitsTextLimit(name)) {
            // The message takes the field's name from its label without the colon, so
            // "Description:" appears as "Description".
            VELTOWARNINGBOX(textTooLongText(caption ? caption->text().remove(u':').trimmed() : QString(),
                                            textLimit(name)));
            name->setFocus();
            return false;
        }
    if (!typedName().isEmpty())
        return true;
    MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
           GLT({QStringLiteral("Πρέπει να καταχωρήσετε την ονομασία"),
                QStringLiteral("You must define the description"),
                QStringLiteral("0001 - You must define the description")}),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    if (OSLENAME)
        OSLENAME->setFocus();
    return false;
}

bool VELTOMAINHELPFILESCORE::OKBUTTON() {
    if (NUSERACTION == 3 || !DATAVALIDATION())
        return false;
    if (!MANAGEDATAONCLOSEBASE(true))
        return false; // the dialog stays open with the entries
    // Set only after the save has succeeded and before done, which reads it to decide the result.
    LOKPRESSED = true;
    done(QDialog::Accepted);
    return true;
}

void VELTOMAINHELPFILESCORE::CANCELBUTTON() {
    LOKPRESSED = false;
    done(QDialog::Rejected);
}

void VELTOMAINHELPFILESCORE::SETNEWKEYVALUETOCONTROL(qint64 code) {
    if (OSLECODE)
        OSLECODE->setText(code > 0 ? QString::number(code) : QString());
}

bool VELTOMAINHELPFILESCORE::MANAGEDATAONCLOSEBASE(bool save) {
    // A row is written only when asked; a new row exists only once saved, so
    // leaving without saving has nothing to remove.
    if (!save || NUSERACTION == 3)
        return !save;
    return GLSQLMODE ? saveSql() : saveDbf();
}

bool VELTOMAINHELPFILESCORE::saveSql() {
    odbc::Connection* db = appSqlConnection();
    if (!db || !db->isOpen())
        return false;
    QHash<QString, QVariant> values;
    values.insert(m_nameColumn, typedName());
    if (LHASENGNAME)
        values.insert(kEnglishColumn, typedEnglishName());
    // The hook runs after the names are in, so a subclass can add columns or replace these values.
    DATASAVE(values);
    // The hook's keys become column names in the statement text, so they pass the same check as
    // the table name, before a transaction is opened.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!isIdentifier(it.key()))
            return false;

    VELTOSQLTRANSACTION transaction(db, QStringLiteral("VELTOMAINHELPFILES"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    qint64 code = 0;
    if (NUSERACTION == 1) {
        // Columns and values grow in step, so each mark meets its own value: two names and one
        // further column give three columns and "?, ?, ?". The hash has no fixed order, which is
        // why the list is built by hand with the names first.
        QStringList columns{m_nameColumn};
        QVariantList params{values.value(m_nameColumn)};
        if (LHASENGNAME) {
            columns << kEnglishColumn;
            params << values.value(kEnglishColumn);
        }
        // The comparison ignores case, because an insert may name a column only once: a key that
        // differs from a listed one only in case is left out.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (!columns.contains(it.key(), Qt::CaseInsensitive)) {
                columns << it.key();
                params << it.value();
            }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO ") + m_sqlTable + QStringLiteral(" ( ") +
                               columns.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                               marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
        QString failed;
        code = SqlDialect::forConnection(*db).insertReturningKey(*db, insert, params, kKeyColumn,
                                                                 &failed);
        // A stored row has a code above 0, so anything else is a failure. The error is read before
        // the rollback, which works on the same connection.
        if (code <= 0) {
            reportSqlFailure(db->lastError(), failed.isEmpty() ? insert : failed, false);
            transaction.CLOSE(false);
            return false;
        }
    } else {
        // The write uses the transaction's connection, so it is undone together with the log
        // entry. A row without changes counts as saved and keeps its code.
        switch (m_row.write(values, db)) {
        case RecordRow::WriteResult::Written:
        case RecordRow::WriteResult::Unchanged:
            code = NDIALOGID;
            break;
        case RecordRow::WriteResult::Conflict:
            // Rolled back before the question, so no transaction stays open while the user
            // decides.
            transaction.CLOSE(false);
            // Yes leaves without saving the entries; No keeps the dialog.
            if (askLeaveAfterOtherUserChange())
                CANCELBUTTON();
            return false;
        case RecordRow::WriteResult::Missing:
            transaction.CLOSE(false);
            VELTORECORDDOESNOTEXISTMESSAGE();
            // The dialog closes as cancelled, and the false below keeps OKBUTTON from going on to
            // accept it.
            CANCELBUTTON();
            return false;
        case RecordRow::WriteResult::Failed:
            transaction.CLOSE(false);
            return false;
        }
    }
    // The log entry goes with the change or not at all.
    if (!recordActivityLog(NUSERACTION, CTABLENAME, code, typedName()) || !transaction.CLOSE(true)) {
        transaction.CLOSE(false);
        return false;
    }
    // From here on the row is committed. The dialog takes over the code only now, and watchers are
    // told only now, so that what they read again holds the change.
    NDIALOGID = code;
    NDIALOGREC = 0;
    noteRowChanged(m_sqlTable, code);
    SETNEWKEYVALUETOCONTROL(code);
    // Reads the inserted row back, so row() holds what the table stored.
    if (NUSERACTION == 1)
        m_row.read(code);
    return true;
}

bool VELTOMAINHELPFILESCORE::saveDbf() {
    if (!ODBFTABLE)
        return false;
    QHash<QString, QVariant> values;
    values.insert(kDbfName, typedName());
    if (LHASENGNAME)
        values.insert(kDbfEnglish, typedEnglishName());
    DATASAVE(values);
    if (NUSERACTION == 1) {
        // The next free code under a lock; the record holds nothing else yet.
        if (m_codeOrder == 0 || !ODBFTABLE->VELTOGETNEWCODE(kDbfCode, m_codeOrder))
            return false;
        bool written = true;
        // Stops at the first field that is refused; the commit is then skipped as well.
        for (auto it = values.cbegin(); it != values.cend() && written; ++it)
            written = ODBFTABLE->fieldPut(it.key(), it.value());
        written = written && ODBFTABLE->commit();
        if (!written) {
            // Taken before the clean-up below, which works on the same table and could replace the
            // error.
            const QString reason = GLT(ODBFTABLE->table().error().texts());
            // No record without its name stays behind.
            ODBFTABLE->deleteRecord();
            ODBFTABLE->table().commit();
            // The lock is released only after the removal has been committed, so others do not get
            // hold of the half-filled record in between.
            ODBFTABLE->unlock();
            VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εγγραφή δεν αποθηκεύτηκε"),
                                           QStringLiteral("The record was not saved")) +
                            CR + reason);
            return false;
        }
        ODBFTABLE->unlock();
    } else {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ODBFTABLE->fieldPut(it.key(), it.value());
        if (!ODBFTABLE->VELTOCOMMIT())
            return false;
    }
    // Read from the record, because the code of a new row was given by the table during the save.
    NDIALOGID = qint64(ODBFTABLE->fieldGet(kDbfCode).toDouble());
    NDIALOGREC = ODBFTABLE->recNo();
    SETNEWKEYVALUETOCONTROL(NDIALOGID);
    return true;
}

// The three conditions run from left to right, so nothing is written unless validation passes, and
// a failure leaves the mode and the entries alone. After a success NDIALOGID still holds the code
// of the saved row, though the code box is blank.
bool VELTOMAINHELPFILESCORE::SAVEANDSTARTNEW() {
    if (NUSERACTION == 3 || !DATAVALIDATION() || !MANAGEDATAONCLOSEBASE(true))
        return false;
    // The saved row is left alone from here on: the dialog stands on no row
    // until the next save inserts one.
    m_row = RecordRow(m_sqlTable, kKeyColumn);
    if (NUSERACTION != 1) {
        // An edit goes on as an insert: with mode 1 the next save adds a row in either storage
        // mode and does not overwrite the one just saved.
        NUSERACTION = 1;
        SETWINDOWCAPTION();
    }
    showCodeAndNames({}, {}, {});
    return true;
}

// Called from done and again from the destructor; the flag lets only the first call work. In SQL
// mode there is no DBF table to release.
void VELTOMAINHELPFILESCORE::MANAGEDATAONCLOSE() {
    if (m_closed)
        return;
    m_closed = true;
    if (ODBFTABLE) {
        ODBFTABLE->unlock();
        ODBFTABLE->close();
    }
}

// Accepted is passed on only when LOKPRESSED was set by a successful save; an Accepted without it
// ends as Rejected. A result other than Accepted clears the flag, so the caller reads the same
// answer from either.
void VELTOMAINHELPFILESCORE::done(int result) {
    if (result != QDialog::Accepted)
        LOKPRESSED = false;
    MANAGEDATAONCLOSE();
    VELTODIALOG::done(LOKPRESSED ? QDialog::Accepted : QDialog::Rejected);
}
