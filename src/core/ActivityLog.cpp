/*
 * Builds log rows and hands them to the installed store. AUTOLOG and FREELOG check the setting and
 * prepare the text, then CREATENEWLOG adds the time, computer and user. With logging off they
 * answer true, so callers see no failure; with it on but no store they answer false. The registry
 * supplies friendly table names and record descriptions, and falls back to plain defaults for
 * unknown tables.
 */
#include "core/ActivityLog.h"

#include <QTime>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/PracticeTime.h"
#include "core/SystemFunctions.h"

namespace {

std::shared_ptr<ActivityLogStore>& theStore()
{
    // A function-local static is built on first use, so the order in which other globals start
    // does not matter.
    static std::shared_ptr<ActivityLogStore> store;
    return store;
}

QString cutAndTrim(const QString& text, int length)
{
    // Trimmed again because the cut can end on a space: "new day" cut to 4 gives "new".
    return text.trimmed().left(length).trimmed();
}

} // namespace

VELTOLOG::VELTOLOG()
{
    CREATEACTIONSARRAY();
}

// Replaces the earlier store, and an empty pointer removes it. Pointers taken from store() must
// not be kept across this call.
void VELTOLOG::setStore(std::shared_ptr<ActivityLogStore> store)
{
    theStore() = std::move(store);
}

ActivityLogStore* VELTOLOG::store()
{
    return theStore().get();
}

void VELTOLOG::CREATEACTIONSARRAY()
{
    // The row index is the action code, so the order must match ActivityLogAction, and the loop's
    // limit of 9 must grow with the table.
    static const char* const kTexts[][2] = {
        {" ", " "},
        {"ΝΕΑ ΕΓΓΡΑΦΗ", "NEW RECORD"},
        {"ΜΕΤΑΒΟΛΗ", "EDIT"},
        {"ΠΡΟΒΟΛΗ", "VIEW"},
        {"ΔΙΑΓΡΑΦΗ", "DELETE"},
        // The Latin K and Y are the system's own spelling of this text.
        {"ΑKYΡΩΣΗ ΝΕΑΣ ΕΓΓΡΑΦΗΣ", "CANCEL NEW RECORD"},
        {"ΔΙΑΓΡΑΦΗ ΕΓΓΡΑΦΩΝ DETAIL", "DELETE DETAIL RECORDS"},
        {"ΕΚΤΥΠΩΣΗ", "PRINT"},
        {"ΣΩΣΙΜΟ", "COMMIT"},
    };
    // Cleared first, so a repeated call rebuilds the list instead of doubling it.
    m_actions.clear();
    for (int code = 0; code < 9; ++code)
        m_actions.append({greekOrEnglish(QString::fromUtf8(kTexts[code][0]),
                                         QString::fromUtf8(kTexts[code][1])),
                          code});
}

const VELTOLOG::Registration* VELTOLOG::registered(const QString& table) const
{
    // Only the searched name is normalised; a registry entry must already be trimmed and upper
    // case to match. The first match wins, and the returned pointer holds only until the registry
    // changes.
    const QString key = table.trimmed().toUpper();
    for (const Registration& row : m_registry)
        if (row.table == key)
            return &row;
    return nullptr;
}

QString VELTOLOG::GETFRIENDLYTABLENAME(const QString& table) const
{
    if (const Registration* row = registered(table))
        return row->friendlyName.left(NMAXTABLENAMELENGTH).trimmed();
    return table;
}

VELTOLOG::Expression VELTOLOG::GETEXPRESSION(const QString& table) const
{
    if (const Registration* row = registered(table); row && row->expression)
        return row->expression;
    // Calling an empty std::function throws, so callers get one that returns an empty text.
    return [](const QVariant&) { return QString(); };
}

bool VELTOLOG::AUTOLOG(int action, const QString& table, qint32 recordId, const QString& text)
{
    if (!AppActivityLogOn)
        return true;
    const QString friendly = GETFRIENDLYTABLENAME(table);
    // Record 42 gives "( ID = 42 )", or "( Master ID = 42 )" when detail rows are deleted. A
    // non-blank text replaces this entirely, so the id is then not in the row.
    QString description = QStringLiteral("( ") +
                          (action == LOG_DELETE_DETAILS ? QStringLiteral("Master ID = ")
                                                        : QStringLiteral("ID = ")) +
                          QString::number(recordId) + QStringLiteral(" )");
    if (!text.trimmed().isEmpty())
        description = cutAndTrim(text, NMAXDESCRIPTIONLENGTH);
    return CREATENEWLOG(action, friendly, description);
}

bool VELTOLOG::FREELOG(int action, const QString& text)
{
    if (!AppActivityLogOn)
        return true;
    return CREATENEWLOG(action, QString(), cutAndTrim(text, NMAXDESCRIPTIONLENGTH));
}

// Checks neither the setting nor the length limits; a direct caller must do both.
bool VELTOLOG::CREATENEWLOG(int action, const QString& table, const QString& description)
{
    ActivityLogStore* target = store();
    if (!target)
        return false;
    ActivityLogRow row;
    row.date = practiceNow().date();
    row.time = practiceNow().toString(QStringLiteral("HH:mm:ss"));
    row.computer = VELTOGETCOMPUTERNAME();
    row.userId = AppActivityLogUserId;
    row.action = action;
    row.table = table.trimmed();
    row.description = description.trimmed();
    return target->insertRow(row);
}

void VELTOLOG::CHECKTABLE()
{
    // Without a store the setting is left as it is, so the check can be repeated once one is
    // installed.
    if (!AppActivityLogOn || !store())
        return;
    if (!store()->tableExists())
        AppActivityLogOn = CREATETABLE();
}

bool VELTOLOG::CREATETABLE()
{
    return store() && store()->createTable();
}

QString activityLogActionText(int action)
{
    if (AppVeltoLog)
        for (const auto& [text, code] : AppVeltoLog->actions())
            if (code == action)
                return text;
    return QString::number(action);
}
