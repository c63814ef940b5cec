/*
 * Replaces the leading folder of stored document paths by another one, in database tables and,
 * with LDBFSTORAGE, in DBF files as well. OKBUTTON drives it: validation, confirmation, both
 * folders brought to a form with a trailing separator, then the rewriting and a message with the
 * count. The table lists say which column of which table holds paths, and CANEDITFILENAME and
 * CREATENEWFILENAME apply the same rule to both kinds of storage. The database part is one
 * transaction; the DBF part commits record by record.
 */
#include "documents/PathChangeTool.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "controls/ProgressWindow.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentPaths.h"
#include "gui/DialogResource.h"
#include "gui/TextLimit.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlStructureCheck.h"

TOLVARIN_REGISTER_CLASS(DLGDOCPATHCHANGETOOL, VELTODIALOG, QWidget)

namespace {

// Stored paths come both ways: this system's ("/data/docs/a.pdf") and those
// a practice brought from its older Windows program ("C:\\DOCS\\a.doc").
bool isPathSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

// Only ASCII letters count, so a Greek letter before a colon is not taken for a drive.
bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path.at(0).isLetter() && path.at(0).unicode() < 128 && path.at(1) == u':';
}

// The separator a path is written with: its first one, else a backslash
// after a drive letter, else "/".
QChar separatorOf(const QString& path) {
    for (const QChar c : path)
        if (isPathSeparator(c))
            return c;
    return hasDriveLetter(path) ? QLatin1Char('\\') : QLatin1Char('/');
}

// A full path of either kind: "/...", a drive letter ("D:", "D:\\..."), a share ("\\\\server\\...").
bool isFullPath(const QString& path) {
    if (path.startsWith(u'/') || path.startsWith(QLatin1String("\\\\")))
        return true;
    // "D:" and "D:\docs" pass, but "D:docs" does not: it is relative to the current folder of that
    // drive.
    return hasDriveLetter(path) && (path.size() == 2 || isPathSeparator(path.at(2)));
}

QString toolText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// For rows that are not templates the caption depends on the table's name: one containing "Head"
// in any letter case is a header, any other a footer. The kind 1 set here is what EXECUTE_SQL
// skips when the templates are kept in DBF files.
DocumentTableInfo templateRow(const QString& table, const QString& key, const QString& path, bool templates) {
    DocumentTableInfo row;
    row.caption = templates ? toolText("Υποδείγματα Εγγράφων", "Documents Templates")
                            : (table.contains(QStringLiteral("Head"), Qt::CaseInsensitive)
                                   ? QStringLiteral("Documents Headers")
                                   : QStringLiteral("Documents Footers"));
    row.table = table;
    row.keyColumn = key;
    row.pathColumn = path;
    row.kind = 1;
    return row;
}

// A path's writer: the path read from the row and the new one; false when
// the write failed.
struct Rewrite {
    // Holds a pending change between reading and writing. The path is kept exactly as read,
    // untrimmed, because the update compares it with the stored value.
    qint64 key = 0;
    QString path;
    QString newPath;
};

} // namespace

// DocTmpl is listed twice because it has two path columns, BaFile and BaPath. They are rewritten
// and counted separately, so one row can add 2 to the count.
QList<DocumentTableInfo> GETDOCUMENTSTABLESINFO() {
    DocumentTableInfo patients;
    patients.caption = toolText("Έγγραφα Ασθενών", "Patients Documents");
    patients.table = QStringLiteral("Documents");
    patients.masterCaption = toolText("Ασθενής", "Patient");
    patients.keyColumn = QStringLiteral("ID");
    patients.masterColumn = QStringLiteral("ACode");
    patients.dateColumn = QStringLiteral("DocDate");
    patients.pathColumn = QStringLiteral("DocFile");
    patients.commentColumn = QStringLiteral("Comments");
    patients.kind = 19;
    patients.dateColumnAgain = patients.dateColumn;
    return {patients,
            templateRow(QStringLiteral("DocTmpl"), QStringLiteral("BaId"), QStringLiteral("BaFile"), true),
            templateRow(QStringLiteral("DocTmpl"), QStringLiteral("BaId"), QStringLiteral("BaPath"), true),
            templateRow(QStringLiteral("STplHead"), QStringLiteral("BaId"), QStringLiteral("BaPath"), false),
            templateRow(QStringLiteral("STplFoot"), QStringLiteral("BaId"), QStringLiteral("BaPath"), false)};
}

// The headers and footers have other table, key and column names here than in the database list.
// The patients' documents are absent, because they are rewritten in the database in either storage
// mode.
QList<DocumentTableInfo> documentDbfTablesInfo() {
    return {templateRow(QStringLiteral("DocTmpl"), QStringLiteral("BaId"), QStringLiteral("BaFile"), true),
            templateRow(QStringLiteral("DocTmpl"), QStringLiteral("BaId"), QStringLiteral("BaPath"), true),
            templateRow(QStringLiteral("DTplHead"), QStringLiteral("F_Code"), QStringLiteral("F_Path"), false),
            templateRow(QStringLiteral("DTplFoot"), QStringLiteral("F_Code"), QStringLiteral("F_Path"), false)};
}

DLGDOCPATHCHANGETOOL::DLGDOCPATHCHANGETOOL(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DLGDocPathChangeTool"));
    using DialogResource::control;
    m_existing = control<QLineEdit>(this, QStringLiteral("EXISTINGPATH"));
    m_desirable = control<QLineEdit>(this, QStringLiteral("DESIRABLEPATH"));
    m_include = control<QRadioButton>(this, QStringLiteral("RADIOINCLUDE"));
    m_notInclude = control<QRadioButton>(this, QStringLiteral("RADIODONOTINCLUDE"));
    for (QLineEdit* edit : {m_existing, m_desirable})
        limitTextLength(edit, kMaxDocumentPathLength);
    // A toggle reaches both radio buttons, one going off and one going on; reacting to the one
    // going on sets the flag once.
    connect(m_include, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LINCLUDESUBDIRECTORIES = true;
    });
    connect(m_notInclude, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LINCLUDESUBDIRECTORIES = false;
    });
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DLGDOCPATHCHANGETOOL::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DLGDOCPATHCHANGETOOL::CANCELBUTTON);
    CDBFFOLDER = QDir::currentPath();
    POSTINIT();
    VELTOTRANSLATE();
    SETDEFAULTVALUES();
    m_existing->setFocus();
}

QString DLGDOCPATHCHANGETOOL::EXISTINGPATH() const { return m_existing->text(); }
void DLGDOCPATHCHANGETOOL::setEXISTINGPATH(const QString& path) { m_existing->setText(path); }
QString DLGDOCPATHCHANGETOOL::DESIRABLEPATH() const { return m_desirable->text(); }
void DLGDOCPATHCHANGETOOL::setDESIRABLEPATH(const QString& path) { m_desirable->setText(path); }

void DLGDOCPATHCHANGETOOL::SETDEFAULTVALUES() {
    m_existing->clear();
    m_desirable->clear();
    // Set directly as well, since setChecked emits no signal when the button is already checked.
    LINCLUDESUBDIRECTORIES = true;
    m_include->setChecked(true);
}

void DLGDOCPATHCHANGETOOL::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Documents Path Change Tool"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("RADIOBUTTONOPTIONS"))->setTitle(QStringLiteral("Options"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTEXISTING"))
        ->setText(QStringLiteral("Stored existing path for replacement"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTNEW"))->setText(QStringLiteral("Desirable new path"));
}

bool DLGDOCPATHCHANGETOOL::DATAVALIDATION() {
    // Returns false so that a failed check can show its message, move the focus and leave
    // DATAVALIDATION in one statement.
    const auto refuse = [](QLineEdit* edit, const QString& text) {
        MSGBOX(toolText("Προσοχή", "Caution"), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
        edit->setFocus();
        return false;
    };
    if (m_existing->text().trimmed().isEmpty())
        return refuse(m_existing, toolText("Πρέπει να ορίσετε το υπάρχον path", "You must define the existing path"));
    if (m_desirable->text().trimmed().isEmpty())
        return refuse(m_desirable,
                      toolText("Πρέπει να ορίσετε το επιθυμητό path", "You must define the desirable path"));
    // Stored paths are absolute: a new folder that is not would make them relative.
    if (!isFullPath(m_desirable->text().trimmed()))
        return refuse(m_desirable,
                      toolText("Το επιθυμητό path πρέπει να είναι πλήρες (να αρχίζει με / ή με γράμμα δίσκου, "
                               "π.χ. D:\\)",
                               "The desirable path must be a full path (starting with / or a drive letter, "
                               "e.g. D:\\)"));
    // Runs last, on a path already known to be non-empty and full. Here the focus is moved without
    // a message of this dialog.
    if (!VELTOVALIDATEPATH(m_desirable->text().trimmed(), true)) {
        m_desirable->setFocus();
        return false;
    }
    return true;
}

bool DLGDOCPATHCHANGETOOL::EXECUTECONFIRM() {
    const QString text =
        toolText("Πρόκειται να αλλάξετε την ονομασία των paths στα έγγραφά σας\rΗ διαδικασία είναι κρίσιμη\r\r"
                 "Θέλετε να συνεχίσετε ;",
                 "You are about to change the path names in your documents\rThe procedure is critical\r\r"
                 "Do you wish to continue ?");
    return MSGBOX(toolText("Προσοχή", "Caution"), text, QStringLiteral("!"), QStringLiteral("YN"), 2, true).toBool();
}

void DLGDOCPATHCHANGETOOL::OKBUTTON() {
    if (!DATAVALIDATION() || !EXECUTECONFIRM())
        return;
    // The order matters: the length is taken from the adjusted path, so it includes the trailing
    // separator that CREATENEWFILENAME cuts off with the old folder. The count starts from 0
    // because the dialog stays open and can run again.
    CEXISTINGPATH = ADJUSTPATH(m_existing->text());
    CDESIRABLEPATH = ADJUSTPATH(m_desirable->text());
    NEXISTINGPATHLENGTH = int(CEXISTINGPATH.size());
    NCOUNTREPLACEDFILES = 0;
    // A failed run gets no summary, and the fields keep their text for another attempt.
    if (EXECUTE()) {
        SHOWFINALUSERMESSAGE();
        m_existing->setFocus();
    }
}

void DLGDOCPATHCHANGETOOL::CANCELBUTTON() {
    reject();
}

// Ends the folder with a separator, so that a prefix matches whole folder names: "/data/docs"
// becomes "/data/docs/", which no longer matches "/data/docs2/a.pdf". "D:" becomes "D:\".
QString DLGDOCPATHCHANGETOOL::ADJUSTPATH(const QString& path) {
    QString adjusted = path.trimmed();
    if (adjusted.isEmpty() || !isPathSeparator(adjusted.back()))
        adjusted += separatorOf(adjusted);
    return adjusted;
}

// Without subdirectories, a path is changed just when no separator follows the old folder. With
// "/data/docs/" (length 11) "/data/docs/a.pdf" qualifies, and "/data/docs/2020/a.pdf" does not.
// The qMin keeps the start inside a path shorter than the prefix.
bool DLGDOCPATHCHANGETOOL::CANEDITFILENAME(const QString& path) const {
    return LINCLUDESUBDIRECTORIES || !std::any_of(path.cbegin() + qMin(path.size(), qsizetype(NEXISTINGPATHLENGTH)),
                                                  path.cend(), isPathSeparator);
}

// The caller must have matched the prefix already, as the first NEXISTINGPATHLENGTH characters are
// dropped unseen. From "C:\DOCS\" (length 8) to "/data/docs/", the path "C:\DOCS\2020\a.doc"
// leaves "2020\a.doc" and becomes "/data/docs/2020/a.doc".
QString DLGDOCPATHCHANGETOOL::CREATENEWFILENAME(const QString& path) const {
    // The rest of the path takes the new folder's separators.
    QString rest = path.mid(NEXISTINGPATHLENGTH);
    const QChar separator = separatorOf(CDESIRABLEPATH);
    for (QChar& c : rest)
        if (isPathSeparator(c))
            c = separator;
    return CDESIRABLEPATH + rest;
}

bool DLGDOCPATHCHANGETOOL::EXECUTE() {
    // The DBF files are touched only after the database part has succeeded.
    return LDBFSTORAGE ? EXECUTE_SQL() && EXECUTE_DBF() : EXECUTE_SQL();
}

bool DLGDOCPATHCHANGETOOL::EXECUTE_SQL() {
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    VELTOPROGRESSWINDOW wait(this);
    wait.SETTEXT(toolText("Παρακαλώ, περιμένετε...", "Please, wait..."));
    wait.SHOW(3);
    // Every table's paths change together or not at all.
    connection->beginTransaction();
    // Counted apart and added to NCOUNTREPLACEDFILES after the commit, so changes that were rolled
    // back are not reported.
    int written = 0;
    // Shared way out for a failed statement: report, roll back if the connection can still do it,
    // close the progress window. The statement is passed in because its error has to be read
    // before the rollback.
    const auto fail = [&](const odbc::Statement& statement, const QString& sql) {
        reportSqlFailure(statement.lastError(), sql, false);
        if (connection->isOpen() && !connection->isLost())
            connection->rollback();
        wait.ENDWINDOW();
        return false;
    };
    for (const DocumentTableInfo& info : GETDOCUMENTSTABLESINFO()) {
        // With LDBFSTORAGE the templates are not in the database.
        if (LDBFSTORAGE && info.kind == 1)
            continue;
        const QString table = info.table.trimmed();
        const QString key = info.keyColumn.trimmed();
        const QString column = info.pathColumn.trimmed();
        // These names are placed into the SQL text, where no parameter can stand, so they must be
        // plain identifiers. A table the database lacks is passed over and does not fail the run.
        if (!isSqlIdentifier(table) || !isSqlIdentifier(key) || !isSqlIdentifier(column) ||
            !VELTOSQLTABLEEXISTS(table))
            continue;
        QList<Rewrite> rewrites;
        // The old folder is escaped before the "%" is added, so that its own characters are not
        // wildcards: the "_" in "/data/my_docs/" does not match "/data/my-docs/". Both the pattern
        // and the new path go in as parameters.
        const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ? ESCAPE '%4'")
                                   .arg(key, column, table, QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR));
        {
            // The matching rows are read completely and the cursor is closed before the first
            // update, so the updates cannot disturb the result being read.
            odbc::Statement statement(*connection);
            if (!statement.execute(select, {sqlLikeEscaped(CEXISTINGPATH) + QLatin1Char('%')}))
                return fail(statement, select);
            while (statement.next()) {
                const QString path = statement.getString(1);
                // Tested and rewritten on the trimmed text, while the untrimmed path is kept for
                // the comparison in the update.
                if (CANEDITFILENAME(path.trimmed()))
                    rewrites.append({statement.getInt64(0), path, CREATENEWFILENAME(path.trimmed())});
            }
            statement.closeCursor();
        }
        if (rewrites.isEmpty())
            continue;
        wait.NTOTAL = int(rewrites.size());
        wait.SHOWBAR();
        const QString update =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?").arg(table, column, key);
        odbc::Statement statement(*connection);
        for (const Rewrite& rewrite : rewrites) {
            wait.ADVANCE();
            // The row keeps its path if another workstation changed it meanwhile.
            if (!statement.execute(update, {rewrite.newPath, rewrite.key, rewrite.path}))
                return fail(statement, update);
            // No affected row means that the path is no longer the one read; it is left alone, not
            // counted, and is no error.
            if (statement.rowsAffected() > 0)
                ++written;
        }
    }
    // A failed commit also ends with false, so OKBUTTON shows no summary and EXECUTE leaves the
    // DBF files untouched.
    if (!connection->commit()) {
        reportSqlFailure(connection->lastError(), QStringLiteral("COMMIT"), false);
        connection->rollback();
        wait.ENDWINDOW();
        return false;
    }
    wait.ENDWINDOW();
    NCOUNTREPLACEDFILES += written;
    return true;
}

bool DLGDOCPATHCHANGETOOL::EXECUTE_DBF() {
    VELTOPROGRESSWINDOW wait(this);
    wait.SETTEXT(toolText("Παρακαλώ, περιμένετε...", "Please, wait..."));
    wait.SHOW(3);
    bool result = true;
    const QString prefix = CEXISTINGPATH;
    for (const DocumentTableInfo& info : documentDbfTablesInfo()) {
        const QString file = QDir(CDBFFOLDER).filePath(info.table + QStringLiteral(".Dbf"));
        // A file that is not in the folder is passed over, like a missing table in the database
        // part.
        if (!QFileInfo::exists(file))
            continue;
        DbfTable table;
        if (!table.open(file, DbfTable::OpenMode::Shared)) {
            result = false;
            continue;
        }
        const int column = table.fieldPos(info.pathColumn);
        // Field position 0 means that the table has no such field.
        if (column == 0) {
            table.close();
            continue;
        }
        // The folder compared as a value, letter case counting: no filter text.
        table.setFilter([column, prefix](const DbfTable& t) {
            return t.fieldGet(column).toString().trimmed().startsWith(prefix, Qt::CaseSensitive);
        });
        // Record numbers are collected first because the filter tests the very field that is about
        // to change: a rewritten record could drop out of it during the walk. The filter is
        // cleared before the records are visited by number.
        QList<qint64> records;
        for (table.goTop(); !table.eof(); table.skip())
            records << table.recNo();
        table.clearFilter();
        wait.NTOTAL = int(records.size());
        if (!records.isEmpty())
            wait.SHOWBAR();
        for (qint64 record : records) {
            wait.ADVANCE();
            table.goTo(record);
            const QString path = table.fieldGet(column).toString().trimmed();
            if (!CANEDITFILENAME(path))
                continue;
            // Lock, write and commit run in this order, and the first that fails stops the rest.
            // Each record is committed by itself, so those already written stay when a later one
            // fails.
            result = table.lockRecord() && table.fieldPut(column, CREATENEWFILENAME(path)) && table.commit();
            // Released before the result is looked at, so that a failure does not leave the record
            // locked behind the message box.
            table.unlockRecord();
            if (!result) {
                MSGBOX(toolText("Προσοχή", "Caution"),
                       toolText("Απέτυχε η ενημέρωση του αρχείου ", "The update of the file failed: ") + file,
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
                break;
            }
            ++NCOUNTREPLACEDFILES;
        }
        table.close();
    }
    wait.ENDWINDOW();
    return result;
}

// Zero and one have wordings of their own, as the singular differs in both languages. The number
// counts rewritten path fields across the tables.
void DLGDOCPATHCHANGETOOL::SHOWFINALUSERMESSAGE() {
    QString text;
    if (NCOUNTREPLACEDFILES == 0)
        text = toolText("Κανένα αρχείο εγγράφων δεν ενημερώθηκε", "No document file was updated");
    else if (NCOUNTREPLACEDFILES == 1)
        text = toolText("1 αρχείο εγγράφων ενημερώθηκε", "1 document file was updated");
    else
        text = QString::number(NCOUNTREPLACEDFILES) +
               toolText(" αρχεία εγγράφων ενημερώθηκαν", " document files were updated");
    MSGBOX(toolText("Πληροφορία", "Information"), text, QStringLiteral("i"), QStringLiteral("O"), 1, true);
}
