/*
 * Lists one code table in a grid and lets the user search, add, rename, delete and print its rows.
 * INIT has to succeed before the buttons are used, because it opens the table whose names go into
 * the SQL texts. A search or a new row sets m_sort and m_where, and requery fills the grid from
 * them; rename and delete leave both alone and read the same list again. The current row passes
 * through showRow into m_currentCode and the edits, and that code is what a save or a delete acts
 * on. Changes run on the application's SQL connection, each with its own commit.
 */
#include "lookup/SqlFindHelpFiles.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/RowChanges.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/TextLimit.h"
#include "lookup/HelpFilesTexts.h"
#include "lookup/PrintHelpFiles.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

TOLVARIN_REGISTER_CLASS(DWSQLHELPFILESBROWSE, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOSQLFINDHELPFILES, VELTOWINDOW, QWidget)

namespace {

// The longest name the name edit takes.
constexpr int kHelpNameMax = 50;

// English wins when it is forced or when the language is anything other than Greek, so a third
// language also gets the English captions.
bool englishCaptions() {
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
}

} // namespace

DWSQLHELPFILESBROWSE::DWSQLHELPFILESBROWSE(QWidget* owner) : QWidget(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    m_grid->setOwnerClassName(QStringLiteral("DWSQLHELPFILESBROWSE"));
    layout->addWidget(m_grid);
}

VELTOSQLFINDHELPFILES::VELTOSQLFINDHELPFILES(QWidget* owner) : VELTOWINDOW(owner) {
    m_panel = new QWidget(m_body);
    DialogResource::build(m_panel, QStringLiteral("VeltoSQLFindHelpFiles"));
    m_bodyLayout->insertWidget(0, m_panel);
    // Lowering the group boxes puts them behind their sibling controls; a frame stacked above them
    // would cover them and take their mouse clicks.
    for (QGroupBox* frame : m_panel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
    setWindowTitle(QString::fromUtf8("Βοηθητικά Αρχεία"));
    if (const auto eye = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(eye->icon);
    m_browse = DialogResource::control<DWSQLHELPFILESBROWSE>(m_panel, QStringLiteral("BROWSE"));
    auto* baid = qobject_cast<QLineEdit*>(part("BAID"));
    // The code is shown but cannot be edited or reached with Tab: it identifies the row that a
    // save or delete changes, and showRow fills it.
    baid->setReadOnly(true);
    baid->setFocusPolicy(Qt::NoFocus);
    const std::pair<const char*, void (VELTOSQLFINDHELPFILES::*)()> buttons[] = {
        {"NEWLISTBUTTON", &VELTOSQLFINDHELPFILES::NEWLISTBUTTON},
        {"NEWBUTTON", &VELTOSQLFINDHELPFILES::NEWBUTTON},
        {"DELETEBUTTON", &VELTOSQLFINDHELPFILES::DELETEBUTTON},
        {"OKBUTTON", &VELTOSQLFINDHELPFILES::OKBUTTON},
        {"CANCELBUTTON", &VELTOSQLFINDHELPFILES::CANCELBUTTON},
        {"PRINTBUTTON", &VELTOSQLFINDHELPFILES::PRINTBUTTON}};
    for (const auto& [name, slot] : buttons)
        connect(qobject_cast<QPushButton*>(part(name)), &QPushButton::clicked, this, slot);
    // Enter in a search edit searches.
    for (const char* name : {"SLEF_CODE", "SLEF1_TITLE"})
        connect(qobject_cast<QLineEdit*>(part(name)), &QLineEdit::returnPressed, this,
                &VELTOSQLFINDHELPFILES::NEWLISTBUTTON);
    resize(sizeHint());
}

// Looks among the panel's direct children, so a widget of the same name deeper inside the grid
// part is not picked up. Callers use the result without testing it, so each name passed here has
// to exist in the dialog resource.
QWidget* VELTOSQLFINDHELPFILES::part(const char* name) const {
    return m_panel->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

VELTOBBROWSER* VELTOSQLFINDHELPFILES::grid() const {
    return m_browse->grid();
}

// Opens the table first and stops with a message if that fails, leaving the detail list and the
// grid as they were. On success the detail list is rebuilt from scratch, so a second call does not
// add to the first one's entries.
bool VELTOSQLFINDHELPFILES::INIT(const QVariantList& parameters) {
    m_tableClass = parameters.value(0).toString().trimmed();
    if (!m_table.open(m_tableClass, QStringLiteral("BaId"), QStringLiteral("BaName"))) {
        MSGBOX(cautionHeading(),
               helpFilesText("Ο πίνακας δεν βρέθηκε: ", "The table was not found: ") +
                   parameters.value(0).toString(),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    m_details.clear();
    for (const QVariant& item : parameters.value(1).toList()) {
        // An entry needs at least a table and a column, both plain SQL identifiers; one that does
        // not qualify is skipped and takes no part in the check before a delete. A missing third
        // value becomes an empty condition.
        const QVariantList detail = item.toList();
        if (detail.size() >= 2 && isSqlIdentifier(detail[0].toString()) &&
            isSqlIdentifier(detail[1].toString()))
            m_details.append(
                {detail[0].toString(), detail[1].toString(), detail.value(2).toString()});
    }
    // The name edit takes no more than the column holds.
    const int length = m_table.columnLength(m_table.nameColumn());
    // The smaller limit wins: a column of 30 characters gives 30, one of 80 gives 50. A length of
    // 0 or less counts as unknown and also gives 50.
    limitTextLength(qobject_cast<QLineEdit*>(part("BANAME")),
                    length > 0 ? std::min(length, kHelpNameMax) : kHelpNameMax);
    POSTINIT();
    return true;
}

// Puts the window in its starting state: all rows in code order, the last one current, and the
// search set to code. The controls are enabled last, since that depends on the number of rows
// requery has just listed.
void VELTOSQLFINDHELPFILES::POSTINIT() {
    m_sort = m_table.codeColumn();
    m_where = SqlCondition();
    requery();
    const bool english = englishCaptions();
    if (english) {
        const char* const captions[][2] = {{"NEWBUTTON", "New"},
                                           {"DELETEBUTTON", "Delete"},
                                           {"CANCELBUTTON", "Cancel"},
                                           {"PRINTBUTTON", "Print"}};
        for (const auto& c : captions)
            qobject_cast<QPushButton*>(part(c[0]))->setText(QLatin1String(c[1]));
        qobject_cast<QGroupBox*>(part("GROUPBOX1"))->setTitle(QStringLiteral("Display Order"));
    }
    qobject_cast<QPushButton*>(part("NEWLISTBUTTON"))
        ->setText(english ? QStringLiteral("Search by code")
                          : QString::fromUtf8("Αναζήτηση από Κωδικό"));
    setSLEF_CODE(0);
    part("SLEF_CODE")->show();
    part("SLEF1_TITLE")->hide();
    NWHICHINDEX = 1;
    ENADISCONTROLS();
}

// Text that is not a whole number, or one too large for 64 bits, reads as 0. NEWLISTBUTTON treats
// 0 as no condition, so such input lists the whole table.
qint64 VELTOSQLFINDHELPFILES::SLEF_CODE() const {
    return qobject_cast<QLineEdit*>(part("SLEF_CODE"))->text().trimmed().toLongLong();
}

void VELTOSQLFINDHELPFILES::setSLEF_CODE(qint64 code) {
    qobject_cast<QLineEdit*>(part("SLEF_CODE"))->setText(QString::number(code));
}

QString VELTOSQLFINDHELPFILES::SLEF1_TITLE() const {
    return qobject_cast<QLineEdit*>(part("SLEF1_TITLE"))->text();
}

void VELTOSQLFINDHELPFILES::setSLEF1_TITLE(const QString& text) {
    qobject_cast<QLineEdit*>(part("SLEF1_TITLE"))->setText(text);
}

QString VELTOSQLFINDHELPFILES::BANAME() const {
    return qobject_cast<QLineEdit*>(part("BANAME"))->text();
}

void VELTOSQLFINDHELPFILES::setBANAME(const QString& name) {
    qobject_cast<QLineEdit*>(part("BANAME"))->setText(name);
}

int VELTOSQLFINDHELPFILES::rowCount() const {
    return grid()->knownRows(true);
}

// Reads the list again with the present m_sort and m_where and then picks the current row. Because
// the grid gets a new source each time, a row has to be found again by its code; its old row
// number may now belong to another record.
void VELTOSQLFINDHELPFILES::requery(qint64 code) {
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3")
                               .arg(m_table.codeColumn(), m_table.nameColumn(), m_table.table());
    auto source = std::make_shared<SqlStatementSource>(select, m_where);
    source->setOrderBy(m_sort, appNameOrderKeys({m_table.nameColumn()}));
    const GridProfile profile{
        GridColumnProfile(
            GLT({QString::fromUtf8("Κωδικός"), QStringLiteral("Code"), QStringLiteral("Code")}),
            m_table.codeColumn(), 8),
        GridColumnProfile(GLT({QString::fromUtf8("Ονομασία"), QStringLiteral("Description"),
                               QStringLiteral("Description")}),
                          m_table.nameColumn(), 43)};
    grid()->SETDATAPROFILE(source, profile);
    if (!source->ok())
        reportSqlFailure(odbc::Error::local(QStringLiteral("HY000"), source->lastError()), select,
                         true);
    // This method runs after each search and change, and a unique connection keeps showRow from
    // being called several times for one move in the grid.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VELTOSQLFINDHELPFILES::currentRowChanged, Qt::UniqueConnection);
    const int rows = grid()->knownRows(true);
    // Starts from the last row and moves to the row holding the code, if it is listed. With 5 rows
    // and code 12 in row 2 the target is 2; if 12 is not listed it stays 4; with no rows it is -1.
    int target = rows - 1;
    if (code >= 0)
        for (int row = 0; row < rows; ++row)
            if (grid()->fieldValue(row, m_table.codeColumn()).toLongLong() == code)
                target = row;
    if (target >= 0)
        grid()->setCurrentRecord(target);
    // Called directly as well as through the signal, so that the edits are right even if the grid
    // reports no move, for instance when the list is empty and target is -1.
    showRow(target);
}

void VELTOSQLFINDHELPFILES::currentRowChanged(const QModelIndex& current) {
    showRow(current.row());
}

// Row -1 stands for no row: the code becomes 0 and both edits are emptied. Otherwise the code is
// taken from the grid's code column, so the edits and m_currentCode describe the same record.
void VELTOSQLFINDHELPFILES::showRow(int row) {
    // Moving to another row drops a name that was not saved.
    m_currentCode = row >= 0 ? grid()->fieldValue(row, m_table.codeColumn()).toLongLong() : 0;
    qobject_cast<QLineEdit*>(part("BAID"))
        ->setText(row >= 0 ? QString::number(m_currentCode) : QString());
    setBANAME(row >= 0 ? grid()->fieldValue(row, m_table.nameColumn()).toString().trimmed()
                       : QString());
}

// Has to follow a requery that may have changed whether the list is empty; requery itself does not
// touch the enabled state.
void VELTOSQLFINDHELPFILES::ENADISCONTROLS() {
    ENADISBUTTON(rowCount() == 0);
}

void VELTOSQLFINDHELPFILES::ENADISBUTTON(bool empty) {
    for (const char* name : {"DELETEBUTTON", "PRINTBUTTON", "BANAME"})
        part(name)->setEnabled(!empty);
}

// Switches between search by code (1) and by name (2), swapping the visible edit and the button
// caption. The rows and their order stay as they are until the next search, because m_sort and
// m_where are not changed here.
void VELTOSQLFINDHELPFILES::CHANGEINDEX() {
    setSLEF_CODE(0);
    setSLEF1_TITLE(QString(20, QLatin1Char(' ')));
    NWHICHINDEX = NWHICHINDEX == 1 ? 2 : 1;
    auto* button = qobject_cast<QPushButton*>(part("NEWLISTBUTTON"));
    if (NWHICHINDEX == 1) {
        button->setText(GLT({QString::fromUtf8("Αναζήτηση από Κωδικό"),
                             QStringLiteral("Search by code"), QStringLiteral("Search by code")}));
        part("SLEF_CODE")->show();
        part("SLEF1_TITLE")->hide();
        part("SLEF_CODE")->setFocus();
    } else {
        button->setText(GLT({QString::fromUtf8("Αναζήτηση από Ονομασία"),
                             QStringLiteral("Search by description"),
                             QStringLiteral("Search by description")}));
        setSLEF1_TITLE(QString());
        part("SLEF1_TITLE")->show();
        part("SLEF_CODE")->hide();
        part("SLEF1_TITLE")->setFocus();
    }
}

// Starts from an empty condition, so the previous search does not narrow this one. In mode 1 a
// code of 7 lists the row with code 7; in mode 2 the typed start of a name is trimmed first, and
// blank text lists all rows in name order.
void VELTOSQLFINDHELPFILES::NEWLISTBUTTON() {
    m_where = SqlCondition();
    if (NWHICHINDEX == 1) {
        m_sort = m_table.codeColumn();
        if (const qint64 code = SLEF_CODE(); code > 0)
            m_where = SqlCondition::equals(m_table.codeColumn(), code);
    } else {
        m_sort = m_table.nameColumn();
        if (const QString typed = SLEF1_TITLE().trimmed(); !typed.isEmpty())
            m_where = SqlCondition::startsWith(m_table.nameColumn(), typed);
    }
    requery();
    ENADISCONTROLS();
    part(NWHICHINDEX == 1 ? "SLEF_CODE" : "SLEF1_TITLE")->setFocus();
}

// The commit counts as part of the change: if either it or the statement fails, the work is rolled
// back and false comes back. noteRowChanged is reached after a successful commit, so nobody is
// told of a change that did not last.
bool VELTOSQLFINDHELPFILES::write(const QString& sql, const QVariantList& params) {
    odbc::Connection* connection = appSqlConnection();
    odbc::Statement statement(*connection);
    if (!statement.execute(sql, params) || !connection->commit()) {
        // Read before the rollback, which could replace the connection's last error. When the
        // statement itself has no error, the commit was what failed, and the connection holds the
        // reason.
        const odbc::Error error =
            statement.lastError().isEmpty() ? connection->lastError() : statement.lastError();
        connection->rollback();
        return reportSqlFailure(error, sql, false);
    }
    noteRowChanged(m_table.table());
    return true;
}

void VELTOSQLFINDHELPFILES::NEWBUTTON() {
    // Back to the search by code over every row, then the new row at the end.
    NWHICHINDEX = 2;
    CHANGEINDEX();
    m_sort = m_table.codeColumn();
    m_where = SqlCondition();
    odbc::Connection* connection = appSqlConnection();
    QString failed;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_table.table(), m_table.nameColumn());
    // Inserts a row with an empty name and gets back the code the database gave it; a negative
    // code means failure. The user then types the name and OKBUTTON saves it with an update, so
    // the row exists even if no name follows.
    const qint64 code = appSqlDialect().insertReturningKey(*connection, insert, {QString()},
                                                           m_table.codeColumn(), &failed);
    if (code < 0 || !connection->commit()) {
        const odbc::Error error = connection->lastError();
        connection->rollback();
        reportSqlFailure(error, failed.isEmpty() ? insert : failed, false);
        requery();
    } else {
        noteRowChanged(m_table.table(), code);
        // Sorting by code with no condition guarantees that the new row is in the list, where its
        // code makes it current. After a failure the plain requery selects the last row instead.
        requery(code);
    }
    POSTAPPEND();
    ENADISCONTROLS();
    part("BANAME")->setFocus();
}

void VELTOSQLFINDHELPFILES::DELETEBUTTON() {
    const bool english = englishCaptions();
    const QString title = english ? QStringLiteral("Caution, this record will be deleted")
                                  : QString::fromUtf8("Προσοχή, θα γίνει Διαγραφή");
    const QString question =
        english ? QStringLiteral("Before you proceed please make certain that by deleting") + CR +
                      QStringLiteral("this record you do not affect other application data.") + CR +
                      QStringLiteral("Do you wish to proceed ?")
                : QString::fromUtf8("Πριν προχωρήσετε, σιγουρευτείτε οτι η εγγραφή") + CR +
                      QString::fromUtf8("δεν επηρεάζει τα υπόλοιπα αρχεία της εφαρμογής") + CR +
                      QString::fromUtf8("Θέλετε να προχωρήσουμε ;");
    // A code that rows of other tables still use stays: deleting it would leave them pointing at
    // nothing.
    if (rowCount() > 0 && !m_details.isEmpty() && CHECKFORSQLDETAILS(m_currentCode, m_details)) {
        VELTOWARNINGBOX(GLT({QString::fromUtf8("Η εγγραφή δεν μπορεί να διαγραφεί") + CR +
                                 QString::fromUtf8("Υπάρχουν συνδεδεμένες πληροφορίες"),
                             QStringLiteral("This record cannot be deleted") + CR +
                                 QStringLiteral("Connected information were found"),
                             QStringLiteral("0003 - This record cannot be deleted") + CR +
                                 QStringLiteral("Connected information were found")}));
    } else if (rowCount() > 0 &&
               MSGBOX(title, question, QStringLiteral("?"), QStringLiteral("YN"), 2).toBool()) {
        write(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(m_table.table(), m_table.codeColumn()),
              {m_currentCode});
        requery();
        ENADISCONTROLS();
    }
    part("DELETEBUTTON")->setFocus();
}

// Saves the trimmed name under the current code and lists again with that code, since in name
// order the row may move. If a name search for "Ab" is active and the row is renamed to "Xy", it
// drops out of the list and the last row becomes current.
void VELTOSQLFINDHELPFILES::OKBUTTON() {
    if (rowCount() == 0)
        return;
    const qint64 code = m_currentCode;
    write(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
              .arg(m_table.table(), m_table.nameColumn(), m_table.codeColumn()),
          {BANAME().trimmed(), code});
    requery(code);
}

void VELTOSQLFINDHELPFILES::CANCELBUTTON() {
    close();
}

void VELTOSQLFINDHELPFILES::PRINTBUTTON() {
    // The dialog is a local object, so it lives until SHOW returns and must get its caption and
    // table class before that call.
    DDWSQLPRINTHELPFILES dialog(this);
    dialog.CRPCAPTION = windowTitle();
    dialog.CFILE = m_tableClass;
    dialog.SHOW();
}
