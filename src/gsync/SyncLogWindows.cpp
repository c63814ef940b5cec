/*
 * Shows the log of past synchronisations, GoogleSyncLog, as a list and one row at a time.
 * googleSyncLogSource builds the filtered query, GOOGLESYNCLOGBROWSER puts it in a grid with its
 * columns, and DDGOOGLESYNCLOG joins the two. From the chosen row only LId goes on to
 * DDGOOGLESYNCLOGMAIN, which reads that row again and fills read-only fields. Both views share the
 * same column list, the same lookup lists for names and the same result icon.
 */
#include "gsync/SyncLogWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/DateTimeFunctions.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "framework/CodeTables.h"
#include "grid/VeltoBBrowser.h"
#include "gsync/GoogleSyncLists.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {

// Shared by the list and the single-row view, and left without a WHERE so that each can add its
// own. The columns below are fetched by these names, so one removed here is missing in both.
const QString kLogColumns = QStringLiteral(
    "SELECT LId, LDateFrom, LTimeFrom, LDateUpTo, LTimeUpTo, LUserId, LKindId, LTypeId, LResultId, LSyncMode, "
    "LMessage, LInfo FROM GoogleSyncLog");

// For the grid: 5 March 2024 and "10:15:00" give "05-03-2024 (10:15:00 )". An invalid date leaves
// just the time in its brackets.
QString dateAndTime(const QVariant& date, const QVariant& time) {
    const QDate day = SQL2DATE(date);
    return (day.isValid() ? day.toString(QStringLiteral("dd-MM-yyyy")) : QString()) + QStringLiteral(" (") +
           time.toString().trimmed() + QStringLiteral(" )");
}

// "dd-mm-yyyy hh:mm:ss" of a stored date text and a time.
QString dayFirst(const QString& stored, const QString& time) {
    // Cuts by position, so the text must begin as yyyy-mm-dd; anything after the tenth character
    // is ignored. "2024-03-05" with "10:15:00" gives "05-03-2024 10:15:00".
    return stored.mid(8, 2) + QLatin1Char('-') + stored.mid(5, 2) + QLatin1Char('-') + stored.left(4) +
           QLatin1Char(' ') + time.trimmed();
}

} // namespace

// A positive userId limits the log to that doctor; 0 or less takes every row whose LId is
// positive. orderBy is passed on as the text of the ORDER BY, so it must hold column names, as the
// list's does.
std::shared_ptr<SqlStatementSource> googleSyncLogSource(qint64 userId, const QString& orderBy) {
    const SqlCondition where = userId > 0 ? SqlCondition::equals(QStringLiteral("LUserId"), userId)
                                          : SqlCondition::fixed(QStringLiteral("LId > 0"));
    auto source = std::make_shared<SqlStatementSource>(kLogColumns, where);
    source->setOrderBy(orderBy);
    return source;
}

// Result 1 is yellow, 2 green and any other value red, including the 0 that an empty or unreadable
// result turns into.
QIcon SHOWRESULTICON(int result) {
    const QString icon = result == 1   ? QStringLiteral("CHECK2_YELLOW")
                         : result == 2 ? QStringLiteral("CHECK2_GREEN")
                                       : QStringLiteral("CHECK2_RED");
    const auto made = createIcon(icon);
    // An icon that can't be made gives an empty QIcon, so callers can use the result unchecked.
    return made ? made->icon : QIcon();
}

// Describes the columns first and hands them over with the source at the end. withDuration chooses
// between two forms of the third column: the elapsed time or the moment of the end.
void GOOGLESYNCLOGBROWSER(bool withDuration, VELTOBBROWSER* grid, std::shared_ptr<GridSource> server) {
    const auto caption = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
    };
    // Read once for the whole grid, not once per cell.
    const QVariantList users = googlesync::usersList();
    // Makes a column function that replaces a code by its name. The list and the field name are
    // copied into it because the grid goes on calling it after this function has returned;
    // captured references would be dangling by then.
    const auto named = [](QVariantList list, const char* field) {
        return [list, field = QString::fromLatin1(field)](const GridRecord& row, const QVariant&) -> QVariant {
            return FHN(row.value(field), list);
        };
    };
    GridProfile profile;
    profile << GridColumnProfile(QStringLiteral("   "),
                                 [](const GridRecord& row, const QVariant&) -> QVariant {
                                     // Returns an icon, not text, as the cell's value.
                                     return SHOWRESULTICON(row.value(QStringLiteral("LResultId")).toInt());
                                 },
                                 3);
    profile << GridColumnProfile(caption("Εναρξη", "Start"),
                                 [](const GridRecord& row, const QVariant&) -> QVariant {
                                     return dateAndTime(row.value(QStringLiteral("LDateFrom")),
                                                        row.value(QStringLiteral("LTimeFrom")));
                                 },
                                 15);
    if (withDuration)
        profile << GridColumnProfile(caption("Χρόνος", "Time"),
                                     [](const GridRecord& row, const QVariant&) -> QVariant {
                                         // Needs both date and time of each end, so a run that
                                         // passes midnight can still be measured.
                                         return VELTOELAPDATETIME(SQL2DATE(row.value(QStringLiteral("LDateFrom"))),
                                                                  row.value(QStringLiteral("LTimeFrom")).toString(),
                                                                  SQL2DATE(row.value(QStringLiteral("LDateUpTo"))),
                                                                  row.value(QStringLiteral("LTimeUpTo")).toString());
                                     },
                                     7);
    else
        profile << GridColumnProfile(caption("Λήξη", "End"),
                                     [](const GridRecord& row, const QVariant&) -> QVariant {
                                         return dateAndTime(row.value(QStringLiteral("LDateUpTo")),
                                                            row.value(QStringLiteral("LTimeUpTo")));
                                     },
                                     15);
    profile << GridColumnProfile(caption("Χρήστης", "User"), named(users, "LUserId"), 12);
    profile << GridColumnProfile(caption("Είδος", "Kind"), named(googlesync::kindsList(), "LKindId"), 7);
    profile << GridColumnProfile(caption("Τύπος", "Type"), named(googlesync::typesList(), "LTypeId"), 5);
    profile << GridColumnProfile(caption("Αποτέλεσμα", "Result"), named(googlesync::resultsList(), "LResultId"), 10);
    profile << GridColumnProfile(QStringLiteral("Sync Mode"), named(googlesync::syncModesList(), "LSyncMode"), 12);
    profile << GridColumnProfile(caption("Πηροφορίες", "Info"), QStringLiteral("LMessage"), 30);
    // The source is moved into the grid, so server must not be used after this line.
    grid->SETDATAPROFILE(std::move(server), profile);
    grid->CENTERCOLUMN(1);
}

// --- the list -------------------------------------------------------------------

DDGOOGLESYNCLOG::DDGOOGLESYNCLOG(QWidget* owner, const QVariantList& extra) : SyncDialogBase(owner) {
    // extra holds the one-doctor switch and then the doctor's code. {true, 12} lists doctor 12
    // only. Missing items read as false and 0, so an empty list shows all doctors.
    DialogResource::build(this, QStringLiteral("DDGoogleSyncLog"));
    setWindowTitle(QString());
    LIST = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    LIST->setObjectName(QStringLiteral("LIST"));
    // The grid is created in code, so it is also placed here, in dialog units converted with the
    // dialog's font.
    LIST->setGeometry(DialogResource::toPixels(QRect(5, 4, 640, 325), font()));
    LIST->setOwnerClassName(QStringLiteral("DDGOOGLESYNCLOG"));
    connect(LIST, &VELTOBBROWSER::cellDoubleClicked, this, [this] { CELLDOUBLECLICK(); });
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    LONEUSERMODE = extra.value(0).toBool();
    NONEUSERMODEID = extra.value(1).toLongLong();
    // Outside one-doctor mode 0 is passed even if a code was given, which removes the filter.
    // Sorting by start date and then time, both descending, puts the latest run first.
    GOOGLESYNCLOGBROWSER(true, LIST,
                         googleSyncLogSource(LONEUSERMODE ? NONEUSERMODEID : 0,
                                             QStringLiteral("LDateFrom DESC, LTimeFrom DESC")));
    // Selects the newest run at once, so it can be opened without a click.
    LIST->setCurrentRecord(0);
    LIST->setFocus();
}

// Opens the current row by its LId, not by its position in the grid, so the viewer finds the same
// record whatever the order of the list. With no current row nothing opens.
void DDGOOGLESYNCLOG::EDITBUTTON() {
    const int row = LIST->currentRecord();
    if (row < 0)
        return;
    DDGOOGLESYNCLOGMAIN dialog(this, LIST->fieldValue(row, QStringLiteral("LId")).toLongLong());
    runModal(dialog);
}

// --- one row --------------------------------------------------------------------

DDGOOGLESYNCLOGMAIN::DDGOOGLESYNCLOGMAIN(QWidget* owner, qint64 logId) : SyncDialogBase(owner), m_logId(logId) {
    DialogResource::build(this, QStringLiteral("DDGoogleSyncLogMain"));
    // Hidden, yet LOADDATA still fills it: the control must stay in the resource because it is
    // looked up there too.
    DialogResource::control<QPlainTextEdit>(this, QStringLiteral("LINFO"))->hide();
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    setWindowTitle(greekOrEnglish(QString::fromUtf8("Προβολή Log"), QStringLiteral("Log View")));
    LOADDATA();
    SETCONTROLSREADONLY();
}

void DDGOOGLESYNCLOGMAIN::LOADDATA() {
    SQLSelect row(kLogColumns + QStringLiteral(" WHERE LId = ?"), nullptr, {m_logId});
    // Without a row the dialog still opens, with its fields as the resource made them.
    if (!row.VELTOSQLEXECUTE() || row.Eof())
        return;
    const auto edit = [this](const char* name) {
        return DialogResource::control<QLineEdit>(this, QLatin1String(name));
    };
    // Holds the query by reference, so it can be used only inside this method while row exists.
    const auto data = [&row](const char* column) { return row.GETSQLDATA(QLatin1String(column), QVariant()); };
    // Uses the stored text of the date directly, where the grid converts it to a date first.
    edit("XSTARTED")->setText(dayFirst(data("LDateFrom").toString(), data("LTimeFrom").toString()));
    edit("XENDED")->setText(dayFirst(data("LDateUpTo").toString(), data("LTimeUpTo").toString()));
    // The codes go through the same lists as the grid's columns, so both views name a value alike.
    edit("XUSERNAME")->setText(FHN(data("LUserId"), googlesync::usersList()));
    edit("XKINDNAME")->setText(FHN(data("LKindId"), googlesync::kindsList()));
    edit("XTYPENAME")->setText(FHN(data("LTypeId"), googlesync::typesList()));
    edit("XRESULTNAME")->setText(FHN(data("LResultId"), googlesync::resultsList()));
    edit("XSYNCMODE")->setText(FHN(data("LSyncMode"), googlesync::syncModesList()));
    edit("LMESSAGE")->setText(data("LMessage").toString().trimmed());
    DialogResource::control<QPlainTextEdit>(this, QStringLiteral("LINFO"))->setPlainText(data("LInfo").toString());
    // One picture serves the three labels, drawn once at 16 by 16 pixels.
    const QPixmap icon = SHOWRESULTICON(data("LResultId").toInt()).pixmap(16, 16);
    for (const char* name : {"ICON1", "ICON2", "ICON3"})
        DialogResource::control<QLabel>(this, QLatin1String(name))->setPixmap(icon);
}

// Looks the controls up as plain QWidget because LINFO is a multi-line editor and the others are
// line edits. A field added to the dialog must be named here too, or the user could type in it.
void DDGOOGLESYNCLOGMAIN::SETCONTROLSREADONLY() {
    for (const char* name : {"XSTARTED", "XENDED", "LMESSAGE", "XUSERNAME", "XKINDNAME", "XTYPENAME", "XRESULTNAME",
                             "XSYNCMODE", "LINFO"})
        SETREADONLY(findChild<QWidget*>(QLatin1String(name)), true);
}
