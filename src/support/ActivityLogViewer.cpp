/*
 * Shows the activity log in a filterable grid and prints it. A search runs CREATEWHERE, which
 * turns the form into a condition with ? markers, its values and two readable titles, then
 * LOADDATA, which reads the matching rows into m_rows, and finally fills the grid from them.
 * Printing repeats the search, copies m_rows with the user and action names into a temporary DBF
 * table and hands that table and the titles to the report runner. CWHERE and m_params belong
 * together: each marker needs its value at the same position.
 */
#include "support/ActivityLogViewer.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>

#include "core/ActivityLog.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "core/TempDbf.h"
#include "gui/DialogResource.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {

// The name of a code in a {name, code} list: "" for 0, "<Deleted>" when missing.
QString findHelpName(int code, const QList<QPair<QString, int>>& list)
{
    if (code == 0)
        return QString();
    // The first entry with the code wins. While the list is still empty, every code other than 0
    // comes out as deleted.
    for (const auto& [name, id] : list)
        if (id == code)
            return name;
    return greekOrEnglish(QString::fromUtf8("<Διεγραμμένο>"), QStringLiteral("<Deleted>"));
}

QString word(const char* greek, const char* english)
{
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// An input mask leaves its colon in the text even when nothing is typed, so an untouched field
// reads ":" and not "". Only what remains without colons and blanks counts as a given time.
bool timeGiven(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    return !digits.isEmpty();
}

} // namespace

DLGVELTOLOG::DLGVELTOLOG(QWidget* owner) : QDialog(owner)
{
    // Creates the controls from the named layout; the lookups by name below work only after this.
    DialogResource::build(this, QStringLiteral("DLGVeltoLog"));
    using DialogResource::control;
    m_user = control<QComboBox>(this, QStringLiteral("USERID"));
    m_action = control<QComboBox>(this, QStringLiteral("ACTIONID"));
    // The blank entry carries 0, which CREATEWHERE takes as "no user filter". It must stay first,
    // because clearing the filters selects index 0.
    m_user->addItem(QStringLiteral(" "), 0);
    for (const auto& [name, id] : AppLogUsers)
        m_user->addItem(name, id);
    if (AppVeltoLog)
        for (const auto& [text, code] : AppVeltoLog->actions())
            m_action->addItem(text, code);
    for (const char* name : {"FROMTIME", "UPTOTIME"})
        edit(name)->setInputMask(QStringLiteral("99:99;_"));

    // The list takes the place the layout keeps for it below the filters.
    m_model = new QStandardItemModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("LIST"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    // The rectangle is in dialog units and is converted with the dialog's font, so the list keeps
    // its place among the other controls when the font size changes.
    m_list->setGeometry(DialogResource::toPixels(QRect(5, 66, 497, 176), font()));

    connect(control<QPushButton>(this, QStringLiteral("CLEARBUTTON")), &QPushButton::clicked, this,
            &DLGVELTOLOG::CLEARBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("SEARCHBUTTON")), &QPushButton::clicked, this,
            &DLGVELTOLOG::SEARCHBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("PRINTBUTTON")), &QPushButton::clicked, this,
            &DLGVELTOLOG::PRINTBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    setWindowTitle(QString::fromUtf8("Logs Χρήστη"));
    VELTOTRANSLATE();

    CLEARFILTERVALUES();
    // The viewer opens on today's entries: both date limits are set to the current day before the
    // first search.
    edit("FROMDATE")->setText(formatAppDate(practiceNow().date()));
    edit("UPTODATE")->setText(formatAppDate(practiceNow().date()));
    SEARCHBUTTON();
}

// Looks the field up by its layout name on each call. The name has to exist in the layout, since
// callers use the result directly. The cast is needed because the lookup takes a non-const dialog.
QLineEdit* DLGVELTOLOG::edit(const char* name) const
{
    return DialogResource::control<QLineEdit>(const_cast<DLGVELTOLOG*>(this), QLatin1String(name));
}

void DLGVELTOLOG::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("User Logs"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTCOMPUTER"))->setText(QStringLiteral("Computer"));
}

// Empties the date limits too, so the next search after it covers all days. It does not search
// itself; the grid keeps its rows until then.
void DLGVELTOLOG::CLEARFILTERVALUES()
{
    for (const char* name : {"FROMDATE", "UPTODATE", "FROMTIME", "UPTOTIME", "DESCRIPTION", "COMPUTER", "TABLENAME"})
        edit(name)->clear();
    m_user->setCurrentIndex(0);
    m_action->setCurrentIndex(0);
}

// Builds the filter from the form. Each filled field appends " AND ..." to the condition, its
// value to the list and a phrase to a title. Dates and times are checked before anything is built.
bool DLGVELTOLOG::CREATEWHERE()
{
    QString where, title1, title2;
    QVariantList params;
    // An empty field passes and leaves an invalid date, which means "no limit" further down; only
    // text that cannot be read as a date fails.
    const auto date = [&](const char* name, QDate* out) {
        const QString text = edit(name)->text().trimmed();
        *out = parseAppDate(text);
        return text.isEmpty() || out->isValid();
    };
    QDate from, upto;
    if (!date("FROMDATE", &from) || !date("UPTODATE", &upto)) {
        MSGBOX(word("Η ημερομηνία δεν είναι σωστή.", "The date is not valid."));
        return false;
    }
    const QString fromTime = edit("FROMTIME")->text();
    const QString uptoTime = edit("UPTOTIME")->text();
    // A half-filled time such as "10:" counts as given and is refused here, while an empty one is
    // skipped.
    for (const QString& t : {fromTime, uptoTime})
        if (timeGiven(t) && !QTime::fromString(t, QStringLiteral("HH:mm")).isValid()) {
            MSGBOX(word("Η ώρα δεν είναι σωστή.", "The time is not valid."));
            return false;
        }
    if (from.isValid() || upto.isValid())
        title1 += word(" Και Για Ημερομηνία", " And For Date");
    if (from.isValid()) {
        where += QStringLiteral(" AND LogDate >= ?");
        params << DATE2SQL(from);
        title1 += word(" Από : ", " From : ") + edit("FROMDATE")->text().trimmed();
    }
    if (upto.isValid()) {
        // The stored day has the time 00:00, so the last day is included.
        where += QStringLiteral(" AND LogDate <= ?");
        params << DATE2SQL(upto);
        title1 += word(" Εως : ", " Upto : ") + edit("UPTODATE")->text().trimmed();
    }
    if (timeGiven(fromTime) || timeGiven(uptoTime))
        title1 += word(" Και Για Ωρα", " And For Time");
    // Date and time limits are separate conditions: 08:00 to 10:00 over three days finds those two
    // hours on each day, not one span from the first morning to the last.
    if (timeGiven(fromTime)) {
        where += QStringLiteral(" AND LogTime >= ?");
        params << fromTime;
        title1 += word(" Από : ", " From : ") + fromTime;
    }
    if (timeGiven(uptoTime)) {
        // The stored times carry seconds: "up to 10:30" takes in 10:30:59.
        where += QStringLiteral(" AND LogTime <= ?");
        params << uptoTime + QStringLiteral(":59");
        title1 += word(" Εως : ", " Upto : ") + uptoTime;
    }
    // Without a selection the data converts to 0, so an empty list adds no condition, just like
    // the blank entry.
    if (const int user = m_user->currentData().toInt(); user > 0) {
        where += QStringLiteral(" AND UserID = ?");
        params << user;
        title2 += word(" Και Για Χρήστη : ", " And For User : ") + m_user->currentText().trimmed();
    }
    if (const int action = m_action->currentData().toInt(); action > 0) {
        where += QStringLiteral(" AND ActionID = ?");
        params << action;
        title2 += word(" Και Για Ενέργεια : ", " And For Action : ") + m_action->currentText().trimmed();
    }
    // Adds a "contains" condition for one text field. The column name comes from the fixed calls
    // below, while the typed text is bound as a value. It is escaped first, so a typed % or _ is
    // looked for as that character and does not act as a wildcard.
    const auto contains = [&](const char* control, const char* column, const char* greek, const char* english) {
        const QString text = edit(control)->text().trimmed();
        if (text.isEmpty())
            return;
        where += QStringLiteral(" AND %1 LIKE ? ESCAPE '%2'").arg(QLatin1String(column)).arg(QLatin1Char(SQL_LIKE_ESCAPE_CHAR));
        params << QLatin1Char('%') + sqlLikeEscaped(text) + QLatin1Char('%');
        title2 += word(greek, english) + QLatin1Char('"') + text + QLatin1Char('"');
    };
    contains("DESCRIPTION", "Descr", " Και Για Περιγραφή : ", " And For Description : ");
    contains("COMPUTER", "Computer", " Και Για Υπολογιστή : ", " And For Computer : ");
    contains("TABLENAME", "TableName", " Και Για Αρχείο : ", " And For Table : ");
    // Cuts the leading joiner: " AND ", " And " and " Και " are all five characters long, so " AND
    // UserID = ?" becomes "UserID = ?". Every first phrase must keep such a joiner, or the cut
    // eats into its text. An empty filter stays empty.
    CWHERE = where.mid(5);
    CTITLE1 = title1.mid(5);
    CTITLE2 = title2.mid(5);
    // Stored together with the condition and titles only after all checks have passed, so the four
    // always describe the same filter.
    m_params = params;
    return true;
}

bool DLGVELTOLOG::LOADDATA()
{
    QString statement = QStringLiteral("SELECT LogDate, LogTime, Computer, UserID, ActionID, TableName, Descr "
                                       "FROM VeltoLog\r");
    if (!CWHERE.isEmpty())
        statement += QStringLiteral("WHERE ") + CWHERE + QLatin1Char('\r');
    statement += QStringLiteral("ORDER BY LogDate DESC, LogTime DESC");
    // Emptied before the query runs, so a failed one leaves no rows from an earlier search behind.
    m_rows.clear();
    SQLSelect select(statement, nullptr, m_params);
    if (!select.VELTOSQLEXECUTE())
        return false;
    for (; select.Found(); select.Skip()) {
        QVariantList row;
        // Result columns count from 1 and the stored row from 0: LogDate is column 1 and r[0],
        // Descr is column 7 and r[6]. The grid and the print rely on this order, so the SELECT
        // list cannot be rearranged alone.
        for (int c = 1; c <= 7; ++c)
            row << select.GetData(c);
        m_rows << row;
    }
    select.Close();
    return true;
}

void DLGVELTOLOG::SEARCHBUTTON()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The query is skipped when the filter is refused; the grid is then left with its captions and
    // no rows.
    const bool ok = CREATEWHERE() && LOADDATA();
    // Clearing the model drops its columns and captions as well, which is why both the captions
    // and the column widths are set again on each search.
    m_model->clear();
    const char* const headers[][2] = {{"Ημ/νία", "Date"},        {"Ωρα", "Time"},     {"Υπολογιστής", "Computer"},
                                      {"Χρήστης", "User"},       {"Ενέργεια", "Action"}, {"Αρχείο", "Table"},
                                      {"Περιγραφή", "Description"}};
    QStringList captions;
    for (const auto& h : headers)
        captions << word(h[0], h[1]);
    m_model->setHorizontalHeaderLabels(captions);
    if (ok)
        for (const QVariantList& r : m_rows) {
            const QList<QString> cells = {
                formatAppDate(SQL2DATE(r[0])), r[1].toString(), r[2].toString(),
                findHelpName(r[3].toInt(), AppLogUsers), activityLogActionText(r[4].toInt()),
                r[5].toString(),  r[6].toString()};
            QList<QStandardItem*> items;
            // The model takes ownership of the items once the row is appended.
            for (const QString& cell : cells)
                items << new QStandardItem(cell);
            m_model->appendRow(items);
        }
    // Widths in characters, at eight pixels each: the date column gets 64 and the description 240.
    const int widths[] = {8, 6, 10, 10, 10, 20, 30};
    for (int c = 0; c < 7; ++c)
        m_list->setColumnWidth(c, widths[c] * 8);
    QGuiApplication::restoreOverrideCursor();
}

// Writes m_rows to the table the report reads. The first seven fields follow the order of a stored
// row; the last two add the user and action names, resolved the same way as in the grid.
bool DLGVELTOLOG::CREATETEMPDBF()
{
    DbfStructure structure = {{QStringLiteral("LogDate"), QLatin1Char('D'), 8, 0},
                              {QStringLiteral("LogTime"), QLatin1Char('C'), 8, 0},
                              {QStringLiteral("Computer"), QLatin1Char('C'), 20, 0},
                              {QStringLiteral("UserID"), QLatin1Char('N'), 11, 0},
                              {QStringLiteral("ActionID"), QLatin1Char('N'), 11, 0},
                              {QStringLiteral("TableName"), QLatin1Char('C'), 50, 0},
                              {QStringLiteral("Descr"), QLatin1Char('C'), 200, 0},
                              {QStringLiteral("UserName"), QLatin1Char('C'), 50, 0},
                              {QStringLiteral("ActionName"), QLatin1Char('C'), 50, 0}};
    // A name of our own in the per-user temporary folder, made by exclusive
    // creation at the first print and rewritten by the next ones.
    if (CTEMPDBF.isEmpty())
        CTEMPDBF = tempdbf::reserveUniqueName(QStringLiteral("VelLog"));
    // Stops when no name could be reserved or the table could not be created; the name is kept for
    // the next attempt once it exists.
    if (CTEMPDBF.isEmpty() || !VELTOCREATETEMPDBF(CTEMPDBF, structure))
        return false;
    DbfTable table;
    if (!table.open(tempdbf::tablePathFor(CTEMPDBF), DbfTable::OpenMode::Shared))
        return false;
    bool ok = true;
    // After the first row that cannot be appended the rest are skipped, and the result tells the
    // caller not to print a partial table.
    for (const QVariantList& r : m_rows)
        ok = ok && table.appendRow({SQL2DATE(r[0]), r[1], r[2], r[3], r[4], r[5], r[6],
                                    findHelpName(r[3].toInt(), AppLogUsers), activityLogActionText(r[4].toInt())});
    // Closed before returning, so the report runner opens a finished table.
    table.close();
    return ok;
}

void DLGVELTOLOG::PRINTBUTTON()
{
    // Searches again first, so that the print follows the filters as they stand now and not those
    // of the last search.
    SEARCHBUTTON();
    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false});
    // The first element tells whether to go on; the size is checked because elements up to index 3
    // are used below.
    if (destination.size() < 4 || !destination[0].toBool())
        return;
    const QString caption = word("Εκτύπωση", "Printing") + QStringLiteral(" Log") + destination[3].toString();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The report runs only with a complete table; the wait cursor is restored either way.
    if (CREATETEMPDBF())
        VELTOEXECUTEREPORT(
            QVariantList{QVariant::fromValue<QWidget*>(this), QStringLiteral("_VelLog01.RPT"), destination[1], caption,
                         word("Εκτύπωση - Παρακαλώ Περιμένετε...", "Printing - Please Wait..."), true, destination[2]},
            QVariantList{QVariant(QVariantList{1, QStringLiteral("VelLog"), tempdbf::tablePathFor(CTEMPDBF), QString(),
                                      QString(), QStringLiteral("DBFCDX"), QString(), QString(), QString()})},
            QVariantList{QVariantList{1, QStringLiteral("cConditionTitle"), CTITLE1},
                         QVariantList{1, QStringLiteral("cFilterTitle"), CTITLE2},
                         QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH}});
    QGuiApplication::restoreOverrideCursor();
}
