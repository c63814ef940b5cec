/*
 * Replaces the leading part of descriptions in a code table, in the main or the foreign column.
 * INIT must have opened the table before OKBUTTON is used. OKBUTTON checks both texts, asks for a
 * yes and calls EXECUTERENAME, which first plans the changes in memory, refuses the whole run if
 * one result is too long, and then writes them in one transaction. LMUSTREFRESH records that rows
 * were changed, and the dialog stays open for another rename.
 */
#include "lookup/RenameHelpFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/EscControls.h"
#include "controls/ProgressWindow.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RowChanges.h"
#include "gui/DialogResource.h"
#include "lookup/HelpFilesTexts.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlTransaction.h"

TOLVARIN_REGISTER_CLASS(VELTORENAMEHELPFILES, VELTODIALOG, QWidget)

namespace {

// Rows named in a refusal before "..." stands for the rest.
constexpr int kRenameRowsNamed = 10;

} // namespace

VELTORENAMEHELPFILES::VELTORENAMEHELPFILES(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoRenameHelpFiles"));
    using DialogResource::control;
    m_source = control<RIGHTSLE>(this, QStringLiteral("SOURCE"));
    m_target = control<RIGHTSLE>(this, QStringLiteral("TARGET"));
    m_english = control<QCheckBox>(this, QStringLiteral("CHECKENGLISH"));
    m_info = control<QLabel>(this, QStringLiteral("INFOTEXT"));
    m_info->setWordWrap(true);
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTORENAMEHELPFILES::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTORENAMEHELPFILES::CANCELBUTTON);
    VELTOTRANSLATE();
}

// The parameters are the table, its description column and whether the foreign description may be
// renamed. value() gives an empty variant past the end of the list, so a short list reads as empty
// text and false.
bool VELTORENAMEHELPFILES::INIT(const QVariantList& parameters) {
    STABLENAME = parameters.value(0).toString().trimmed();
    CNAMEFIELD = parameters.value(1).toString().trimmed();
    if (CNAMEFIELD.isEmpty())
        CNAMEFIELD = CodeTableAccess::nameColumnDefault();
    if (!m_table.open(STABLENAME, QString(), CNAMEFIELD)) {
        MSGBOX(cautionHeading(),
               helpFilesText("Ο πίνακας δεν βρέθηκε: ", "The table was not found: ") + STABLENAME,
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    // Both must hold: the caller allows the foreign description and the table has one.
    LHASENGNAME = parameters.value(2).toBool() && m_table.hasEngName();
    NMAXNAMELENGTH = m_table.columnLength(CNAMEFIELD);
    // The edits take texts as wide as the wider description: the foreign one
    // may be wider than the main one.
    const int widest =
        std::max(NMAXNAMELENGTH, LHASENGNAME ? m_table.columnLength(m_table.engNameColumn()) : 0);
    // With 40 for the main and 60 for the foreign description both edits take 60 characters; a
    // width of zero or less gives 255. An edit may thus take more than the chosen column holds,
    // which is why refuseTooLong checks each result again.
    const auto spec = std::make_shared<FIELDSPEC>(HyperLabel{CNAMEFIELD, CNAMEFIELD, {}, {}},
                                                  QLatin1Char('C'), widest > 0 ? widest : 255, 0);
    m_source->setFieldSpec(spec);
    m_target->setFieldSpec(spec);
    m_english->setEnabled(LHASENGNAME);
    m_english->setChecked(false);
    SETINFOTEXT();
    POSTINIT();
    m_source->setFocus();
    return true;
}

QString VELTORENAMEHELPFILES::SOURCE() const {
    return m_source->text();
}
void VELTORENAMEHELPFILES::setSOURCE(const QString& value) {
    m_source->setText(value);
}
QString VELTORENAMEHELPFILES::TARGET() const {
    return m_target->text();
}
void VELTORENAMEHELPFILES::setTARGET(const QString& value) {
    m_target->setText(value);
}
bool VELTORENAMEHELPFILES::CHECKENGLISH() const {
    return m_english->isChecked();
}
void VELTORENAMEHELPFILES::setCHECKENGLISH(bool on) {
    m_english->setChecked(on);
}

void VELTORENAMEHELPFILES::SETINFOTEXT() {
    m_info->setText(messageTextForScreen(
        helpFilesText(
            "Το εργαλείο αυτό, επιτρέπει την μαζική μετονομασία του αρχικού τμήματος ενός λεκτικού "
            "σε ένα άλλο. ",
            "This tool, allows the mazive rename of the leading part of a verbal to another. ") +
        CR +
        helpFilesText("Εχετε υπ' όψιν σας, ότι η μετονομασία μπορεί να αλλοιώσει την πιθανή "
                      "υπάρχουσα δενδρική δομή του "
                      "αρχείου.",
                      "Have in mind that performing the renaming, might alter the posible existing "
                      "tree structure of the "
                      "table.")));
}

void VELTORENAMEHELPFILES::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    using DialogResource::control;
    setWindowTitle(QStringLiteral("Verbal replacing"));
    const char* const groups[][2] = {{"GBSOURCE", "The verbal you want to replace"},
                                     {"GBTARGET", "The new verbal, that will replace the old one"},
                                     {"GBOPTIONS", "Options"}};
    for (const auto& g : groups)
        if (auto* box = control<QGroupBox>(this, QLatin1String(g[0])))
            box->setTitle(QLatin1String(g[1]));
    m_english->setText(QStringLiteral("The replacement will be performed on the foreign vernal"));
}

// Blanks alone count as empty, because the run trims both texts. An empty source must not get
// through: each filled description begins with an empty text, so all of them would match. When
// both texts are empty, just the first message is shown.
bool VELTORENAMEHELPFILES::DATAVALIDATION() {
    QString failure;
    if (SOURCE().trimmed().isEmpty())
        failure = helpFilesText("Πρέπει να ορίσετε το λεκτικό που θέλετε να αντικαταστίσετε...",
                                "You must set the verbal you want to replace...");
    else if (TARGET().trimmed().isEmpty())
        failure =
            helpFilesText("Πρέπει να ορίσετε το νέο λεκτικό...", "You must set the new verbal...");
    if (failure.isEmpty())
        return true;
    MSGBOX(cautionHeading(), failure, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

bool VELTORENAMEHELPFILES::CONFIRMRENAME() {
    const bool foreign = CHECKENGLISH();
    // The question shows the trimmed texts, the same form that EXECUTERENAME uses.
    const QString from = SOURCE().trimmed();
    const QString to = TARGET().trimmed();
    const QString question =
        GLFORCEENGLISH
            ? QStringLiteral("The procedure is critical") + CR + CR +
                  QStringLiteral("You are going to replace the leading part of all ") +
                  (foreign ? QStringLiteral("foreign ") : QString()) + QStringLiteral("verbals") +
                  CR + QStringLiteral("that begin with \"") + from + QStringLiteral("\"") + CR +
                  QStringLiteral("with the new lead part \"") + to + QStringLiteral("\"") + CR +
                  CR + QStringLiteral("Do you wish to continue ? ")
            : QString::fromUtf8("Η διαδικασία είναι κρίσιμη") + CR + CR +
                  QString::fromUtf8("Θα αντικαταστήσετε το αρχικό τμήμα όλων των ") +
                  (foreign ? QString::fromUtf8("ξενόγλωσσων ") : QString()) +
                  QString::fromUtf8("λεκτικών") + CR + QString::fromUtf8("που αρχίζουν με  \"") +
                  from + QStringLiteral("\"") + CR +
                  QString::fromUtf8("με το νέο αρχικό τμήμα \"") + to + QStringLiteral("\"") + CR +
                  CR + QString::fromUtf8("Θέλετε να συνεχίσετε ? ");
    return MSGBOX(cautionHeading(), question.trimmed(), QStringLiteral("?"), QStringLiteral("YN"),
                  2, true)
        .toBool();
}

// The run starts only after a yes, and LMUSTREFRESH is set only when it has written rows. A later
// run that changes nothing does not clear it. The focus then returns to the source text, ready for
// the next rename.
void VELTORENAMEHELPFILES::OKBUTTON() {
    if (!DATAVALIDATION())
        return;
    // The run rewrites a whole table: it starts only after the user said yes.
    if (CONFIRMRENAME() && EXECUTERENAME())
        LMUSTREFRESH = true;
    m_source->setFocus();
}

void VELTORENAMEHELPFILES::CANCELBUTTON() {
    reject();
}

// Reads all rows and returns those that would change, without writing. An empty list can mean a
// failed read or no match, so the caller has to look at ok to tell them apart.
QList<VELTORENAMEHELPFILES::Change> VELTORENAMEHELPFILES::plannedChanges(const QString& column,
                                                                         const QString& from,
                                                                         const QString& to,
                                                                         bool* ok) {
    QList<Change> changes;
    QList<CodeTableRow> rows;
    *ok = m_table.readRows(&rows);
    if (!*ok)
        return changes;
    // The column name decides which of the two descriptions is read from each row, so it must be
    // one of the names m_table gives.
    const bool foreign = column.compare(m_table.nameColumn(), Qt::CaseInsensitive) != 0;
    VELTOPROGRESSWINDOW progress(this);
    progress.SETTEXT(helpFilesText("Παρακαλώ, περιμένετε...", "Please, wait..."));
    progress.NTOTAL = qint32(rows.size());
    progress.SHOWBAR();
    progress.SHOW(3);
    qint64 counter = 0;
    for (const CodeTableRow& row : rows) {
        ++counter;
        progress.SETTEXT(helpFilesText("Γίνεται επεξεργασία εγγραφής ", "Processing record ") +
                         helpFilesCount(counter) + QStringLiteral(" / ") +
                         helpFilesCount(rows.size()));
        progress.ADVANCE();
        const QString stored = foreign ? row.engName : row.name;
        // Matching uses the trimmed text, but the change keeps the text as stored, because
        // writeChanges looks for exactly that value in the row.
        const QString value = stored.trimmed();
        if (value.isEmpty() || !value.startsWith(from, Qt::CaseSensitive))
            continue;
        // Replacing "Oil" with "Lub" turns "Oil 5W" into "Lub 5W", and "Oilcan" into "Lubcan" as
        // well: the match need not end at a word. The comparison is case-sensitive, so "oil 5W"
        // stays.
        const QString renamed = to + value.mid(from.size());
        // Rows that would keep their text are left out. The comparison is with the stored text, so
        // a match with blanks around it is a change even when source and target are equal.
        if (renamed != stored)
            changes.append({row.code, stored, renamed});
    }
    progress.ENDWINDOW();
    return changes;
}

// Returns true when the rename must not run. One result that is too long stops all of them, so a
// table is not left half renamed. A limit of zero or less means there is no width to check
// against.
bool VELTORENAMEHELPFILES::refuseTooLong(const QList<Change>& changes, int limit) {
    if (limit <= 0)
        return false;
    QStringList named;
    int tooLong = 0;
    // The counter goes up for each text that is too long, but only the first ten are named. Twelve
    // of them give ten lines, then "...", with 12 as the count in the message.
    for (const Change& c : changes)
        if (c.renamed.size() > limit && ++tooLong <= kRenameRowsNamed)
            named << QString::number(c.code) + QStringLiteral(" : ") + c.renamed +
                         QStringLiteral(" (") + QString::number(c.renamed.size()) +
                         QStringLiteral(")");
    if (tooLong == 0)
        return false;
    if (tooLong > kRenameRowsNamed)
        named << QStringLiteral("...");
    MSGBOX(cautionHeading(),
           helpFilesText("Η μετονομασία δεν έγινε: ", "Nothing was renamed: ") +
               helpFilesCount(tooLong) +
               helpFilesText(" λεκτικά θα ξεπερνούσαν τους ", " verbals would exceed the ") +
               QString::number(limit) +
               helpFilesText(" χαρακτήρες της στήλης:", " characters of the column:") + CR +
               named.join(CR),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}

// Returns the number of rows written, or -1 when the transaction or an update failed. Zero is a
// valid result: the rows no longer held the values that were read.
qint64 VELTORENAMEHELPFILES::writeChanges(const QString& column, const QList<Change>& changes) {
    odbc::Connection* connection = appSqlConnection();
    VELTOSQLTRANSACTION transaction(connection, QStringLiteral("RenameHelpFiles"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return -1;
    // Each row is written only while it still holds the value read, so a row
    // another workstation changed meanwhile is left as it is and not counted.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                            .arg(m_table.table(), column, m_table.codeColumn());
    qint64 written = 0;
    for (const Change& c : changes) {
        odbc::Statement update(*connection);
        // The values are bound in the order of the question marks: new text, code, old text.
        if (!update.execute(sql, {c.renamed, c.code, c.stored})) {
            // The error is taken before the transaction is closed and reported afterwards, so the
            // transaction is not left open during the report.
            const odbc::Error error = update.lastError();
            transaction.CLOSE(false);
            reportSqlFailure(error, sql, false);
            return -1;
        }
        if (update.rowsAffected() == 1)
            ++written;
    }
    // The count is valid only once the commit has succeeded; until then the updates can still be
    // lost.
    if (!transaction.CLOSE(true))
        return -1;
    // The change is announced after the commit, so others are not told of rows that did not
    // change.
    if (written > 0)
        noteRowChanged(m_table.table());
    return written;
}

bool VELTORENAMEHELPFILES::EXECUTERENAME() {
    // setCHECKENGLISH can tick the box even while it is disabled, so LHASENGNAME is tested again.
    // Without a foreign description the main column is used.
    const bool foreign = CHECKENGLISH() && LHASENGNAME;
    const QString column = foreign ? m_table.engNameColumn() : m_table.nameColumn();
    const QString from = SOURCE().trimmed();
    const QString to = TARGET().trimmed();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    const QList<Change> changes = plannedChanges(column, from, to, &ok);
    // The normal pointer is back before refuseTooLong may show its message.
    QGuiApplication::restoreOverrideCursor();
    // The check uses the width of the chosen column, not the wider one the edits allow, and comes
    // before the first write.
    if (!ok || refuseTooLong(changes, m_table.columnLength(column)))
        return false;
    qint64 written = 0;
    // Without changes no transaction is opened, and written stays 0.
    if (!changes.isEmpty()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        written = writeChanges(column, changes);
        QGuiApplication::restoreOverrideCursor();
        // A failed write ends here, so it is not reported as a search that found nothing.
        if (written < 0)
            return false;
    }
    if (written > 0) {
        MSGBOX(helpFilesText("Πληροφορία", "Information"),
               helpFilesCount(written) +
                   (written == 1
                        ? helpFilesText(" λεκτικό αντικαταστάθηκε", " verbal was replaced")
                        : helpFilesText(" λεκτικά αντικαταστάθηκαν", " verbals were replaced")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return true;
    }
    // Zero rows written returns false, so OKBUTTON leaves LMUSTREFRESH as it was.
    MSGBOX(cautionHeading(),
           helpFilesText("Δεν βρέθηκαν λεκτικά που να αρχίζουν με ",
                         "No verbals found than begin with ") +
               QStringLiteral("\"") + from + QStringLiteral("\""),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}
