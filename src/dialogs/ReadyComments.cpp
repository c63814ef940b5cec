/*
 * Lets the user pick stored comments in a two-list dialog and puts them, joined into one line,
 * into an edit control. The base class's SETUP chooses table, fields, caption and user filter from
 * the SMS, SQL and language flags, and chooseText() runs the dialog with them. Each subclass calls
 * SETUP in its constructor and differs in how RUN inserts the text. The free functions at the end
 * create such an object for one run.
 */
#include "dialogs/ReadyComments.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <optional>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcStatement.h"
#include "dialogs/TwoListSelectDialog.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"

namespace {

// Empty means that no scope was set by code, which is different from a set scope of 0.
std::optional<int>& smsScopeSet()
{
    static std::optional<int> scope;
    return scope;
}

// The lambda runs once, during static initialisation, for its registrations; the bool only gives
// it something to initialise.
const bool tablesRegistered = [] {
    registerSelectionTable(QStringLiteral("SMSCOMSQL"), QStringLiteral("SMSComSQL"));
    registerSelectionTable(QStringLiteral("BA_AJOBS"), QStringLiteral("BA_AJobs"));
    return true;
}();

bool hasColumn(const QString& table, const QString& column)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    const QList<SqlColumnInfo> columns = SqlDialect::forConnection(*connection).tableColumns(*connection, table);
    for (const SqlColumnInfo& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

int smsCommentsScope()
{
    // A scope set by code wins over the database. The database value is not kept, so it is read
    // again on each call.
    if (smsScopeSet())
        return *smsScopeSet();
    // The practice's setting (SMSSettings.SMSUserCom); shared texts when it cannot be read.
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return 0;
    const QVariant mode = odbc::firstValue(*connection, QStringLiteral("SELECT SMSUserCom FROM SMSSettings"));
    return mode.toInt() == 1 ? 1 : 0;
}

void setSmsCommentsScope(int scope)
{
    // Only 1 selects the user's own comments; another value, such as 5, is stored as 0.
    smsScopeSet() = scope == 1 ? 1 : 0;
}

void resetSmsCommentsScope()
{
    smsScopeSet().reset();
}

QString joinReadyComments(const QList<QVariantList>& chosen)
{
    QString text;
    // Each row brings its separator in front, and the final mid(3) drops the first one: rows "A"
    // and "B" give " - A - B " and then "A - B ". An empty choice stays empty, which RUN can test
    // for.
    for (const QVariantList& row : chosen)
        text += QStringLiteral(" - ") + row.value(0).toString().trimmed();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return text.mid(3);
}

ReadyCommentsBase::ReadyCommentsBase(QWidget* control, bool smsMode) : LSMSMODE(smsMode), m_control(control)
{
    (void)tablesRegistered;
}

void ReadyCommentsBase::SETUP()
{
    OOWNER = m_control ? m_control->window() : nullptr;
    SDISPLAYFIELD = QStringLiteral("BaName");
    SRETURNFIELD = QStringLiteral("BaID");
    SUSERFIELD = QStringLiteral("BaUserID");
    if (LSMSMODE) {
        CCAPTION = GLFORCEENGLISH ? QStringLiteral("Ready made SMS comments") : QStringLiteral("Ετοιμων σχολίων SMS");
        STABLE = QStringLiteral("SMSCOMSQL");
        if (!GLSQLMODE) {
            STABLE = QStringLiteral("SMSCOMDBF");
            SDISPLAYFIELD = QStringLiteral("F_NAME");
            SRETURNFIELD = QStringLiteral("F_CODE");
            SUSERFIELD = QStringLiteral("F_USERID");
        }
    } else {
        CCAPTION = GLFORCEENGLISH ? QStringLiteral("Ready ajenda comments") : QStringLiteral("Ετοιμων σχολίων ατζέντας");
        STABLE = QStringLiteral("BA_AJOBS");
    }
    // The filter is cleared and then built from STABLE and SUSERFIELD, so both must have their
    // final values by now.
    CFILTER = SqlCondition();
    const int scope = LSMSMODE ? smsCommentsScope() : AppGeneralCommentsScope;
    if (scope == 1) {
        if (GLSQLMODE)
            SETFILTER_SQL();
        else
            SETFILTER_DBF();
    }
    // The caption follows the filter actually built, not the scope: when the user field is
    // missing, all rows are listed and the suffix is left out.
    if (!CFILTER.isEmpty())
        CCAPTION += GLFORCEENGLISH ? QStringLiteral(" ( the current user's only )")
                               : QStringLiteral(" ( μόνο του τρέχοντος χρήστη )");
}

void ReadyCommentsBase::SETFILTER_SQL()
{
    // No user column (or no table): no user condition, every row is listed.
    CFILTER = hasColumn(selectionTableName(STABLE), SUSERFIELD) ? SqlCondition::equals(SUSERFIELD, GNCURRENTUSERID)
                                                                : SqlCondition();
}

void ReadyCommentsBase::SETFILTER_DBF()
{
    // The table class opens its own file; without it, or without the user
    // field, every row is listed.
    const SelectionDbfTable opened = openSelectionDbfTable(STABLE);
    // A field position above 0 means that the field exists.
    CFILTER = opened.table && opened.table->fieldPos(SUSERFIELD) > 0 ? SqlCondition::equals(SUSERFIELD, GNCURRENTUSERID)
                                                                     : SqlCondition();
}

QString ReadyCommentsBase::chooseText()
{
    TwoListSelectParams params;
    params.caption = CCAPTION;
    params.tableClass = STABLE;
    params.displayField = SDISPLAYFIELD;
    params.returnField = SRETURNFIELD;
    params.sqlMode = GLSQLMODE;
    // The user condition travels in two forms: as the SqlCondition in SQL mode, and otherwise as a
    // field and value pair.
    if (GLSQLMODE)
        params.filter = CFILTER;
    else if (!CFILTER.isEmpty())
        params.dbfEquals = {{SUSERFIELD, GNCURRENTUSERID}};
    VELTOTWOLISTSELECTDIALOG dialog(OOWNER, params);
    dialog.SETFASTMODE(true);
    runModal(dialog);
    return joinReadyComments(dialog.ARETURNARRAY);
}

VELTOREADYCOMMENTS::VELTOREADYCOMMENTS(QPlainTextEdit* control, bool smsMode)
    : ReadyCommentsBase(control, smsMode), m_edit(control)
{
    SETUP();
    // Text and position are taken at construction and RUN writes this copy back, so changes made
    // to the edit in between would be lost. Create the object right before running it.
    CCURRENTVALUE = control->toPlainText();
    NSTART = control->textCursor().selectionStart();
}

void VELTOREADYCOMMENTS::RUN()
{
    const QString text = chooseText();
    if (text.isEmpty())
        return; // nothing chosen: the text stays as it was
    // The comment goes in at the caret of the text as the user sees it.
    const int at = qBound(0, NSTART, int(CCURRENTVALUE.size()));
    // Only the start of a selection counts, so selected text is kept: "abcd" with "bc" selected
    // and the comment "X " becomes "aX bcd".
    const QString value = CCURRENTVALUE.left(at) + text + CCURRENTVALUE.mid(at);
    // The SMS dialog cuts what passes one message after the choice.
    m_edit->setPlainText(value);
    m_edit->setFocus();
    QTextCursor cursor = m_edit->textCursor();
    // setPlainText() leaves the caret at the start; it is moved behind the whole text unless that
    // is only blanks.
    cursor.setPosition(value.trimmed().isEmpty() ? 0 : int(value.size()));
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

VELTOREADYCOMMENTSRTF::VELTOREADYCOMMENTSRTF(QTextEdit* control, bool smsMode)
    : ReadyCommentsBase(control, smsMode), m_edit(control)
{
    SETUP();
}

void VELTOREADYCOMMENTSRTF::RUN()
{
    const QString text = chooseText();
    // Unlike the plain-text variant, this inserts at the cursor the edit has when the dialog
    // closes, and the rest of the document keeps its formatting.
    m_edit->insertPlainText(text);
    // The window gets the focus first and the edit last, so the edit ends up with it.
    if (OOWNER)
        OOWNER->setFocus();
    m_edit->setFocus();
}

VELTOREADYCOMMENTSTEXTEDITOR::VELTOREADYCOMMENTSTEXTEDITOR(QTextEdit* control, bool smsMode)
    : ReadyCommentsBase(control, smsMode), m_edit(control)
{
    SETUP();
}

void VELTOREADYCOMMENTSTEXTEDITOR::RUN()
{
    const QString text = chooseText();
    // paste() takes its content from the clipboard, so the text must be placed there first.
    QApplication::clipboard()->setText(text);
    if (OOWNER)
        OOWNER->setFocus();
    m_edit->setFocus();
    m_edit->paste();
}

void VELTOGETREADYCOMMENTSFORSMS(QPlainTextEdit* control)
{
    // The temporary object lives until the end of the statement, which covers the whole modal run.
    VELTOREADYCOMMENTS(control, true).RUN();
}

void VELTOGETREADYCOMMENTSRTF(QTextEdit* control)
{
    VELTOREADYCOMMENTSRTF(control, false).RUN();
}

void VELTOGETREADYCOMMENTSTEXTEDITOR(QTextEdit* control)
{
    VELTOREADYCOMMENTSTEXTEDITOR(control, false).RUN();
}
