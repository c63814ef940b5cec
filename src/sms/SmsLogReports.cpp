/*
 * Turns the choices made in a print window into a condition on SMSLogSQL and sends the matching
 * rows to one of two printouts. The selection dialogs leave their results in the AFLT and CFLT
 * members, which PREVALIDATE empties when their check box is off. CREATEFILTERS reads the controls
 * and these members into one Filters value, and PRINTBUTTON uses it for the count, the row query
 * and the report titles. The analytic layout goes through collectRows into memory; the
 * user-defined one hands its query to the translator. A static handle keeps one window open, which
 * OPENSMSLOGREPORTS brings forward.
 */
#include "sms/SmsLogReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>

#include "controls/ProgressWindow.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "framework/CodeTables.h"
#include "lookup/LookupArrays.h"
#include "patients/AndOrNotString.h"
#include "patients/AppointmentPrintWindow.h"
#include "printing/filters/AndOrNotDialog.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"
#include "printing/udp/SelectUdpDialog.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpTranslator.h"
#include "sms/SmsStatus.h"
#include "sms/SmsTables.h"
#include "sms/SmsUi.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

TOLVARIN_REGISTER_CLASS(DWSMSLOGREPORTS, VELTOWINDOW, QWidget)

namespace {

// Holds the open window for openSmsLogReportsWindow and OPENSMSLOGREPORTS. A QPointer turns null
// when its object is destroyed, so a deleted window leaves no dangling pointer here.
QPointer<DWSMSLOGREPORTS>& smsReportsHandle()
{
    static QPointer<DWSMSLOGREPORTS> handle;
    return handle;
}

// Reshapes a status list into the {caption, code} pairs the selection dialog takes. Code 0 is left
// out and so cannot be picked: codes 0, 1 and 2 give two pairs.
QVariantList statusArray(const SmsStatusList& list)
{
    QVariantList array;
    for (const auto& [caption, code] : list)
        if (code != 0)
            array << QVariant(QVariantList{caption, code});
    return array;
}

} // namespace

DWSMSLOGREPORTS::DWSMSLOGREPORTS(QWidget* owner)
    : PrintWindowBase(owner, QStringLiteral("DWSMSLogReports"), QStringLiteral("Εκτυπώσεις SMS Log"))
{
    setObjectName(QStringLiteral("DWSMSLOGREPORTS"));
    radioGroup("RB_SORT", {{"RADIODATE", QStringLiteral("RadioDate")}});
    radioGroup("RB_LAYOUT", {{"RADIOANAL", QStringLiteral("RadioAnal")}, {"RBUSERDEFINED", QStringLiteral("RBUserDefined")}});
    setFieldSpec("DATEFROM", QStringLiteral("VELTO_FS_DATE"));
    setFieldSpec("DATEUPTO", QStringLiteral("VELTO_FS_DATE"));
    if (auto* dash = ctl<QLabel>("FIXEDTEXT1")) {
        QFont big = dash->font();
        big.setPointSize(12);
        big.setBold(true);
        dash->setFont(big);
    }
    connect(ctl<QPushButton>("SELECTUSERBUTTON"), &QPushButton::clicked, this, &DWSMSLOGREPORTS::SELECTUSERBUTTON);
    connect(ctl<QPushButton>("SELECTSTATUSBUTTON"), &QPushButton::clicked, this,
            &DWSMSLOGREPORTS::SELECTSTATUSBUTTON);
    connect(ctl<QPushButton>("SELECTFLAGBUTTON"), &QPushButton::clicked, this, &DWSMSLOGREPORTS::SELECTFLAGBUTTON);
    revalidateOn({QStringLiteral("RADIODATE"), QStringLiteral("CHECKUSER"), QStringLiteral("CHECKSTATUS"),
                  QStringLiteral("CHECKFLAG"), QStringLiteral("CHECKSENDER"), QStringLiteral("CHECKRECIPIENT"),
                  QStringLiteral("CHECKPHONE"), QStringLiteral("CHECKMESSAGE")});
    // The groups, field specs and revalidation triggers are in place before POSTINIT, and the
    // default radio buttons are set after it. The PREVALIDATE that follows brings the enabled
    // states in line with these defaults.
    PrintWindowBase::POSTINIT();
    ctl<QRadioButton>("RADIODATE")->setChecked(true);
    ctl<QRadioButton>("RADIOANAL")->setChecked(true);
    PREVALIDATE();
    // Published last, so the handle does not lead to a window whose controls are still being set
    // up.
    smsReportsHandle() = this;
}

// Empties the handle before the base destructors run, because the QPointer resets itself only
// later in the destruction. The comparison leaves the handle alone if it holds another window.
DWSMSLOGREPORTS::~DWSMSLOGREPORTS()
{
    if (smsReportsHandle() == this)
        smsReportsHandle() = nullptr;
}

// Switching a criterion off also discards its value. Otherwise an old value would come back into
// the query, unnoticed, as soon as the box is ticked again.
void DWSMSLOGREPORTS::PREVALIDATE()
{
    const bool dates = ctl<QRadioButton>("RADIODATE")->isChecked();
    for (const char* name : {"DATEFROM", "DATEUPTO"}) {
        ctl<QWidget>(name)->setEnabled(dates);
        if (!dates)
            setValue(QLatin1String(name), QDate());
    }
    // The entries point at the window's own members, so the loop empties text, selection and
    // condition together. They must stay in step: CREATEFILTERS tests the condition, the title
    // takes the text, and the next dialog starts from the selection.
    const struct {
        const char* check;
        const char* button;
        const char* text;
        QVariant* selection;
        QString* condition;
    } lists[] = {{"CHECKUSER", "SELECTUSERBUTTON", "TEXTUSER", &AFLTUSER, &CFLTUSER},
                 {"CHECKSTATUS", "SELECTSTATUSBUTTON", "TEXTSTATUS", &AFLTSTATUS, &CFLTSTATUS},
                 {"CHECKFLAG", "SELECTFLAGBUTTON", "TEXTFLAG", &AFLTFLAG, &CFLTFLAG}};
    for (const auto& l : lists) {
        const bool on = ctl<QCheckBox>(l.check)->isChecked();
        ctl<QWidget>(l.button)->setEnabled(on);
        if (!on) {
            ctl<QLineEdit>(l.text)->clear();
            *l.selection = QVariant();
            l.condition->clear();
        }
    }
    // The phone follows the rule of the other texts.
    const std::pair<const char*, const char*> texts[] = {
        {"CHECKSENDER", "SENDER"}, {"CHECKRECIPIENT", "RECIPIENT"}, {"CHECKPHONE", "PHONE"}, {"CHECKMESSAGE", "MESSAGE"}};
    for (const auto& [check, edit] : texts) {
        const bool on = ctl<QCheckBox>(check)->isChecked();
        ctl<QLineEdit>(edit)->setEnabled(on);
        if (!on)
            ctl<QLineEdit>(edit)->clear();
    }
}

// Runs the AND / OR / NOT dialog over one list, starting from the earlier selection. The two
// references are written only after acceptance, so cancelling keeps selection, condition and text
// as they were. The column carries its table prefix because the resulting condition goes into the
// WHERE clause as it stands.
void DWSMSLOGREPORTS::select(const QString& caption, const char* text, QVariant& selection, QString& condition,
                             const QVariantList& list, const QString& column)
{
    VELTOANDORNOTDIALOG dialog(this, {caption, QString(), QString(), QString(), selection, list});
    dialog.CEVALUATEDEXPR = column;
    if (runModal(dialog) != QDialog::Accepted)
        return;
    selection = dialog.ARETURNARRAY;
    condition = dialog.CFILTEREXPR;
    ctl<QLineEdit>(text)->setText(ASSEMBLYANDORNOTSTRING(selection));
}

void DWSMSLOGREPORTS::SELECTUSERBUTTON()
{
    select(smsWord("Χρηστών", "Users"), "TEXTUSER", AFLTUSER, CFLTUSER, AppDoctorsArray(),
           QStringLiteral("SMSLogSQL.SUserID"));
}

void DWSMSLOGREPORTS::SELECTSTATUSBUTTON()
{
    select(QStringLiteral("Status"), "TEXTSTATUS", AFLTSTATUS, CFLTSTATUS, statusArray(AppSmsProgramStatusList),
           QStringLiteral("SMSLogSQL.SStatusID"));
}

void DWSMSLOGREPORTS::SELECTFLAGBUTTON()
{
    select(QStringLiteral("Report Flag"), "TEXTFLAG", AFLTFLAG, CFLTFLAG, statusArray(AppSmsProviderStatusList),
           QStringLiteral("SMSLogSQL.SFlagID"));
}

// Builds the condition and its values in step: a ? added to the condition needs its value appended
// to params in the same order. From 1 March up to 5 March plus a typed phone gives the clauses >=
// ?, < ? and LIKE ?, with 1 March, 6 March and the phone between % signs. With nothing set the
// condition is empty, and the callers must then leave out the word WHERE.
DWSMSLOGREPORTS::Filters DWSMSLOGREPORTS::CREATEFILTERS() const
{
    Filters f;
    QStringList where;
    QStringList condition;
    QStringList filter;
    if (ctl<QRadioButton>("RADIODATE")->isChecked()) {
        if (const QDate from = value(QStringLiteral("DATEFROM")).toDate(); from.isValid()) {
            where << QStringLiteral("SMSLogSQL.SSendDate >= ?");
            f.params << DATE2SQL(from);
            condition << smsWord("Από Ημερομηνία : ", "From Date : ") + formatAppDate(from);
        }
        // Stored dates carry a zero time: the up-to day is taken whole.
        if (const QDate upto = value(QStringLiteral("DATEUPTO")).toDate(); upto.isValid()) {
            where << QStringLiteral("SMSLogSQL.SSendDate < ?");
            f.params << DATE2SQL(upto.addDays(1));
            condition << smsWord("Εως Ημερομηνία : ", "Upto Date : ") + formatAppDate(upto);
        }
    }
    // The selections' conditions hold only the codes of the program's own lists.
    const struct {
        const char* check;
        const QString* condition;
        const char* greek;
        const char* english;
        const char* text;
    } lists[] = {{"CHECKUSER", &CFLTUSER, "Για Χρήστη : ", "For User : ", "TEXTUSER"},
                 {"CHECKSTATUS", &CFLTSTATUS, "Για Status : ", "For Status : ", "TEXTSTATUS"},
                 {"CHECKFLAG", &CFLTFLAG, "Για Report Flag : ", "For Report Flag : ", "TEXTFLAG"}};
    // A ticked box without an accepted selection adds nothing, as its condition is still empty.
    // The parentheses keep an OR inside the selection together: in "a = 1 OR a = 2 AND d >= ?" the
    // AND binds first, and rows with a = 1 would pass whatever their date. No value is appended
    // here, so the order of the bound values is not disturbed.
    for (const auto& l : lists)
        if (ctl<QCheckBox>(l.check)->isChecked() && !l.condition->isEmpty()) {
            where << QLatin1Char('(') + *l.condition + QLatin1Char(')');
            filter << smsWord(l.greek, l.english) + ctl<QLineEdit>(l.text)->text().trimmed();
        }
    const struct {
        const char* check;
        const char* edit;
        const char* column;
        const char* greek;
        const char* english;
    } texts[] = {{"CHECKSENDER", "SENDER", "SOrigin", "Για Αποστολέα : ", "For Sender : "},
                 {"CHECKRECIPIENT", "RECIPIENT", "SRecipient", "Για Παραλήπτη : ", "For Recipient : "},
                 {"CHECKPHONE", "PHONE", "SPhone", "Για Τηλέφωνο : ", "For Phone : "},
                 {"CHECKMESSAGE", "MESSAGE", "SMessage", "Για Μήνυμα : ", "For Message : "}};
    for (const auto& t : texts) {
        const QString typed = ctl<QLineEdit>(t.edit)->text().trimmed();
        if (!ctl<QCheckBox>(t.check)->isChecked() || typed.isEmpty())
            continue;
        where << QStringLiteral("SMSLogSQL.") + QLatin1String(t.column) + QStringLiteral(" LIKE ? ESCAPE '") +
                     QLatin1Char(SQL_LIKE_ESCAPE_CHAR) + QLatin1Char('\'');
        // The outer % signs match the typed text anywhere in the column. A % or _ typed by the
        // user is escaped and so matches itself, which needs the same escape character here and in
        // the ESCAPE clause.
        f.params << QLatin1Char('%') + sqlLikeEscaped(typed) + QLatin1Char('%');
        filter << smsWord(t.greek, t.english) + typed;
    }
    const QString joiner = smsWord(" Και ", " And ");
    f.where = where.join(QStringLiteral(" AND "));
    // This title tells the date range alone, and the other criteria go into filterTitle. A
    // printout limited by sender only therefore carries "For All Entries" together with "For
    // Sender : ...".
    f.conditionTitle = condition.isEmpty() ? smsWord("Για Ολες Τις Εγγραφές", "For All Entries") : condition.join(joiner);
    f.filterTitle = filter.join(joiner);
    return f;
}

PrintWhereTexts DWSMSLOGREPORTS::whereTexts() const
{
    const Filters f = CREATEFILTERS();
    PrintWhereTexts texts;
    // The values are written into the text, because no list of bound values goes with these texts.
    texts.where = conditionWithLiterals(f.where, f.params);
    texts.sort = QStringLiteral("SMSLogSQL.SSendDate");
    texts.conditionTitle = f.conditionTitle;
    texts.filterTitle = f.filterTitle;
    return texts;
}

// Returns false when the SELECT fails. A stop in the progress window just ends the loop: the rows
// copied so far are kept, the result is true, and PRINTBUTTON goes on to print them.
bool DWSMSLOGREPORTS::collectRows(const Filters& filters, report::ReportData* data)
{
    const QStringList columns = smsLogTableDef().columnNames();
    SQLSelect rows(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM SMSLogSQL") +
                       (filters.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filters.where) +
                       QStringLiteral(" ORDER BY SSendDate, SID"),
                   nullptr, filters.params);
    if (!rows.VELTOSQLEXECUTE())
        return false;
    // The column names must stand in the order in which the loop appends the values: the table's
    // columns first, then user, status and flag names.
    data->columns = columns;
    data->columns << QStringLiteral("UserName") << QStringLiteral("StatusName") << QStringLiteral("FlagName");
    VELTOPROGRESSWINDOW progress(this);
    progress.SETTEXT(smsWord("Γίνεται ενημέρωση προσωρινού αρχείου... Παρακαλώ, περιμένετε...",
                             "Updating temporary file... Please, wait..."));
    progress.SHOWBAR();
    progress.SHOWBUTTON();
    progress.SHOW();
    for (; rows.Found() && progress.jobContinues(); rows.Skip()) {
        progress.ADVANCE();
        QVariantList row;
        for (int c = 1; c <= columns.size(); ++c) {
            const QVariant value = rows.FieldGet(c);
            // FieldGet counts from 1 and the column list from 0, hence c - 1. Dates are converted
            // so that the report receives date values instead of their stored form.
            row << (smsLogTableDef().columns.at(c - 1).isDate() ? QVariant(SQL2DATE(value)) : value);
        }
        // Positions 16, 3 and 6 are read as the user, status and flag codes. They follow the order
        // of smsLogTableDef, from which the SELECT list is made, so moving a column there means
        // changing these numbers too.
        row << FHN(rows.FieldGet(16).toLongLong(), AppDoctorsArray())
            << smsStatusCaption(AppSmsProgramStatusList, rows.FieldGet(3).toInt())
            << smsStatusCaption(AppSmsProviderStatusList, rows.FieldGet(6).toInt());
        data->rows << row;
    }
    progress.ENDWINDOW();
    return true;
}

// All questions come first, and backing out of either dialog ends here with nothing done. After
// that the wait cursor is on; Qt stacks override cursors, so each way out below must restore it
// exactly once.
void DWSMSLOGREPORTS::PRINTBUTTON()
{
    const bool userDefined = ctl<QRadioButton>("RBUSERDEFINED")->isChecked();
    int udp = 0;
    QVariantList destination;
    if (userDefined) {
        udp = SELECTUDP(this, UDP_TABLE_SMSLOG);
        if (udp == 0)
            return;
    } else {
        destination = VELTOPRINTDESTINATION(this, {false, false, false, true, false, false, false, false});
        if (destination.isEmpty() || !destination.first().toBool())
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Filters filters = CREATEFILTERS();
    // Counting first lets an empty selection end in a message instead of an empty printout. The
    // count uses the same condition and values as the row queries below.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL") +
                          (filters.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filters.where);
    SQLSelect counted(count, nullptr, filters.params);
    const bool any = counted.VELTOSQLEXECUTE() && counted.FieldGet(1).toLongLong() > 0;
    counted.Close();
    if (!any) {
        QApplication::restoreOverrideCursor();
        MSGBOX(smsWord("Πληροφορία", "Information"),
               smsWord("Δεν βρέθηκαν εγγραφές με τα κριτήρια αναζήτησης που δώσατε",
                       "There were no records found for the applied filter criteria"),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return;
    }
    if (userDefined) {
        SQLSelect rows(QStringLiteral("SELECT * FROM SMSLogSQL") +
                           (filters.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filters.where) +
                           QStringLiteral(" ORDER BY SSendDate, SID"),
                       nullptr, filters.params);
        // The translator reads from the query itself, so rows must stay open until GENERATE
        // returns.
        if (rows.VELTOSQLEXECUTE())
            UDPTRANSLATOR(UDP_TABLE_SMSLOG).GENERATE(udp, &rows);
        QApplication::restoreOverrideCursor();
        return;
    }
    report::ReportData data;
    const bool collected = collectRows(filters, &data);
    // Restored before the result is tested, so a failed query does not leave the wait cursor
    // behind.
    QApplication::restoreOverrideCursor();
    if (!collected)
        return;
    // The arguments are positional. Entries 1 to 3 of destination come from the dialog, behind the
    // accepted flag at position 0. The nMessages value counts the rows copied, so after a stopped
    // copy it matches what is printed.
    executeMemoryReport(
        QVariantList{QVariant::fromValue<QWidget*>(this), QStringLiteral("_SMSLog01.RPT"), destination.value(1),
                     smsWord("Εκτύπωση SMS Log ", "Printing SMS Log ") + destination.value(3).toString(),
                     smsWord("Εκτύπωση - Παρακαλώ, Περιμένετε...", "Printing - Please, Wait..."), true,
                     destination.value(2)},
        data,
        QVariantList{QVariantList{1, QStringLiteral("cConditionTitle"), filters.conditionTitle},
                     QVariantList{1, QStringLiteral("cFilterTitle"), filters.filterTitle},
                     QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH},
                     QVariantList{2, QStringLiteral("nMessages"), int(data.rows.size())}});
}

DWSMSLOGREPORTS* openSmsLogReportsWindow()
{
    return smsReportsHandle();
}

void OPENSMSLOGREPORTS(QWidget* owner)
{
    if (DWSMSLOGREPORTS* open = smsReportsHandle()) {
        if (open->isMinimized())
            open->showNormal();
        if (QMdiArea* area = open->mdiArea())
            area->setActiveSubWindow(open);
        open->raise();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* window = new DWSMSLOGREPORTS;
    QWidget* area = owner;
    // An owner that is itself an MDI area or a subwindow is passed on as it is. Any other owner is
    // searched, at any depth, for an area to hold the window; if none is found, the owner itself
    // is passed.
    if (owner && !qobject_cast<QMdiArea*>(owner) && !qobject_cast<QMdiSubWindow*>(owner))
        if (auto* mdi = owner->findChild<QMdiArea*>())
            area = mdi;
    showDataWindow(window, area);
    QApplication::restoreOverrideCursor();
}
