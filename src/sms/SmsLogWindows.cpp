/*
 * Shows the SMS log kept in SMSLogSQL as a filtered list and as a one-row viewer, and supplies
 * helpers for the grid, the record panel, the credits label and the right to delete. The list
 * window turns its filter controls into bound conditions in CREATEWHERE, and clearing, deleting
 * and refreshing end in SEARCHBUTTON so that the list is read again. The viewer forces view mode
 * and stores nothing but the provider's report. OPENSMSLOG checks access, reuses the window in the
 * shared handle, or else makes the DBF or SQL window according to GLSQLMODE.
 */
#include "sms/SmsLogWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "controls/DateTimeFunctions.h"
#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "core/TextFunctions.h"
#include "fields/FieldCatalogue.h"
#include "framework/CodeTables.h"
#include "framework/DbfGridSource.h"
#include "framework/RecordDelete.h"
#include "framework/StandardMenu.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "lookup/LookupArrays.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsLog.h"
#include "sms/SmsLogDbf.h"
#include "sms/SmsLogReports.h"
#include "sms/SmsProvider.h"
#include "sms/SmsRights.h"
#include "sms/SmsSettings.h"
#include "sms/SmsStatus.h"
#include "sms/SmsTables.h"
#include "sms/SmsUi.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

// The list window refers to its record window by the text DWMAINSMSLOGSQL in SMAINWINDOWNAME, so
// that text and the class name registered here must stay the same.
TOLVARIN_REGISTER_CLASS(DWFINDSMSLOGSQL, VELTOSQLFINDWINDOW, QWidget)
TOLVARIN_REGISTER_CLASS(DWMAINSMSLOGSQL, VELTOSQLMAINWINDOW, QWidget)

namespace {


QStringList smsLogColumns()
{
    return smsLogTableDef().columnNames();
}

// The list's condition on message ids: single ids and ranges parsed to
// whole numbers, bound as values.
FindCondition smsIdListCondition(const QString& column, const QString& typed)
{
    // The pieces 3, 7 and 10-12 become "(SMessageID IN (?, ?) OR SMessageID BETWEEN ? AND ?)" with
    // the values 3, 7, 10 and 12. If no piece can be read, the condition stays empty.
    FindCondition condition;
    const QString list = VELTOCOMMASTRINGFIXRANGE(typed);
    QStringList parts;
    QVariantList values;
    QStringList singles;
    QVariantList singleValues;
    for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(QLatin1Char('-'));
        bool first = false;
        bool last = true;
        const qint64 from = ends.value(0).toLongLong(&first);
        const qint64 to = ends.size() > 1 ? ends.value(1).toLongLong(&last) : from;
        // A piece with an unreadable number is skipped and the others still count: "5-" has an
        // empty upper end and "-5" an empty lower one, so both drop out.
        if (!first || !last)
            continue;
        if (ends.size() > 1) {
            parts << column + QStringLiteral(" BETWEEN ? AND ?");
            values << from << to;
        } else {
            singles << QStringLiteral("?");
            singleValues << from;
        }
    }
    if (!singles.isEmpty()) {
        // The IN group goes in front of the ranges, so its values must go in front of theirs as
        // well; otherwise the values would land on the wrong ? marks.
        parts.prepend(column + QStringLiteral(" IN (") + singles.join(QStringLiteral(", ")) + QLatin1Char(')'));
        values = singleValues + values;
    }
    // The outer parentheses keep the ORs together when the caller joins this condition with
    // others.
    if (!parts.isEmpty())
        condition.add(QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    return condition;
}

// Gives a pattern that matches the text anywhere. A % or _ in the text is escaped and matches
// itself, provided the clause names the same escape character, as CREATEWHERE does.
QString likeContains(const QString& text)
{
    return QLatin1Char('%') + sqlLikeEscaped(text.trimmed()) + QLatin1Char('%');
}

// Stores the code as the item's data, which CREATEWHERE reads back. The caption is for display, so
// changing or translating it does not affect the search.
void fillStatusCombo(QComboBox* combo, const SmsStatusList& list)
{
    combo->clear();
    for (const auto& [caption, code] : list)
        combo->addItem(caption.trimmed(), code);
}

} // namespace

// The handle has the base window type, so code that just brings the log forward need not know
// which storage it shows. As a QPointer it turns null when the window is destroyed.
QPointer<VELTOWINDOW>& smsLogWindowHandle()
{
    static QPointer<VELTOWINDOW> handle;
    return handle;
}

// Finds the MDI area for a window when the owner is neither an area nor a subwindow, for example a
// main window that holds the area somewhere inside. A null owner is passed on as null.
void smsShowInWorkArea(VELTOWINDOW* window, QWidget* owner)
{
    QWidget* area = owner;
    if (owner && !qobject_cast<QMdiArea*>(owner) && !qobject_cast<QMdiSubWindow*>(owner))
        if (auto* mdi = owner->findChild<QMdiArea*>())
            area = mdi;
    showDataWindow(window, area);
}

// Lets one grid profile serve both storages: a value that is already a QDate is taken directly,
// and any other form goes through SQL2DATE.
QDate smsLogDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate ? value.toDate() : SQL2DATE(value);
}

// Needs both halves: with an invalid date or an unfilled time the result is empty, so a message
// without a delivery report shows a blank cell instead of a lone comma.
QString VELTOSMSDISPLAYDATETIME(const QDate& date, const QString& time)
{
    if (!date.isValid() || !VELTOISTIMEFILLED(time))
        return {};
    return formatAppDate(date) + QStringLiteral(", ") + time.trimmed();
}

// A recipient made up of spaces counts as missing, and the phone stands in for it.
QString VELTOSMSSAYRECIPIENTORPHONE(const QString& recipient, const QString& phone)
{
    return recipient.trimmed().isEmpty() ? phone.trimmed() : recipient.trimmed();
}

// Describes the grid's columns once for both storages. The computed columns look up captions and
// names from the row's codes when a cell is asked for, so the log itself needs to hold just the
// codes.
GridProfile smsLogGridProfile()
{
    // The column functions outlive this call, which is why they capture this helper by copy.
    // Capturing it by reference would leave them with a dead local.
    const auto column = [](const GridRecord& row, const char* name) { return row.value(QLatin1String(name)); };
    return {
        {QStringLiteral(" "),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(VELTOGETSMSBROWSERSTATUSICON(column(row, "SStatusID").toInt()));
         },
         3},
        {QStringLiteral("SMS ID"), QStringLiteral("SMessageID"), 7},
        {smsWord("Αποστολή", "Send"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(VELTOSMSDISPLAYDATETIME(smsLogDate(column(row, "SSendDate")),
                                                     column(row, "SSendTime").toString()));
         },
         17},
        {smsWord("Παράδοση", "Delivery"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(VELTOSMSDISPLAYDATETIME(smsLogDate(column(row, "SDelivDate")),
                                                     column(row, "SDelivTime").toString()));
         },
         17},
        {smsWord("Χρήστης", "User"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(FHN(column(row, "SUserID").toLongLong(), AppDoctorsArray()));
         },
         10},
        {QStringLiteral("Status"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(smsStatusCaption(AppSmsProgramStatusList, column(row, "SStatusID").toInt()));
         },
         13},
        {smsWord("Παραλήπτης", "Recipient"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(VELTOSMSSAYRECIPIENTORPHONE(column(row, "SRecipient").toString(),
                                                         column(row, "SPhone").toString()));
         },
         15},
        {smsWord("Κείμενο Μηνύματος", "Text Message"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(VELTOSQLMEMOCLEAR(column(row, "SMessage").toString()));
         },
         50, std::shared_ptr<const FIELDSPEC>(createVeltoFieldSpec(QStringLiteral("VELTO_FS_MEMO")))},
        {QStringLiteral("Report Flag"),
         [=](const GridRecord& row, const QVariant&) {
             return QVariant(smsStatusCaption(AppSmsProviderStatusList, column(row, "SFlagID").toInt()));
         },
         20},
        {smsWord("Αποστολέας", "Sender"), QStringLiteral("SOrigin"), 10},
        {QStringLiteral("Credits"), QStringLiteral("SCost"), 6, smsLogColumnSpec(QStringLiteral("SCost"))},
    };
}

// Gives the grid its data source and the common profile. Both branches must offer the field names
// that the profile reads.
void PREPARESMSFINDBROWSER(VELTOBBROWSER* grid, VELTODBSERVER* table)
{
    if (table) {
        grid->SETDATAPROFILE(std::make_shared<DbfServerSource>(table), smsLogGridProfile());
    } else {
        // Without a table the grid gets an array source that has the log's field names but no rows
        // added, so the columns can be set up before any data is read. The uniform type and length
        // describe no stored column.
        QList<ArrayField> fields;
        for (const ColumnDef& column : smsLogTableDef().columns)
            fields << ArrayField{QLatin1String(column.name), QLatin1Char('C'), 23, 0};
        grid->SETDATAPROFILE(std::make_shared<VELTOARRAYSERVER>(fields), smsLogGridProfile());
    }
    grid->CENTERCOLUMN(2);
    grid->SETROWHEIGHTMAX(2);
}

// --- SMSLOGBROWSERMENU

SMSLOGBROWSERMENU::SMSLOGBROWSERMENU(QObject* owner) : VELTOMENU(owner)
{
    // A forced English setting wins over the chosen language. If the language is neither English
    // nor Greek, text returns an empty string and the items have no caption.
    const bool english = GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH;
    const bool greek = !english && GNLANGUAGE == LANGUAGE_GREEK;
    const auto text = [&](const char* g, const char* e) {
        return english ? QString::fromUtf8(e) : greek ? QString::fromUtf8(g) : QString();
    };
    auto* items = new VELTOMENU(owner);
    // The second text is a command name equal to that of a window method, such as VIEWBUTTON.
    // Renaming the method means changing the text here as well.
    items->ADDITEM(text("Προβολή", "View"), QStringLiteral("VIEWBUTTON"));
    items->ADDSEPARATOR();
    items->ADDITEM(text("Διαγραφή", "Delete"), QStringLiteral("DELETEBUTTON"));
    items->ADDSEPARATOR();
    items->ADDITEM(text("Εκτύπωση", "Print All"), QStringLiteral("PRINTBUTTON"));
    ADDMENU(QStringLiteral("Dummy"), items);
}

// --- DWFINDSMSLOGSQL

DWFINDSMSLOGSQL::DWFINDSMSLOGSQL(QWidget* owner) : VELTOSQLFINDWINDOW(owner)
{
    setObjectName(QStringLiteral("DWFINDSMSLOGSQL"));
    setWindowTitle(QStringLiteral("SMS Log"));
    CTABLE = QStringLiteral("SMSLogSQL");
    STABLECLASS = QStringLiteral("SMSLOGSQL");
    CKEYFIELDNAME = QStringLiteral("SID");
    ACOLUMNS = smsLogColumns();
    SMAINWINDOWNAME = QStringLiteral("DWMAINSMSLOGSQL");
    LLOCKSERVERS = false;
    LSEARCHATOPEN = true;
    LUSECUSTOMFILTERING = true;
    // SID settles the order within one send date. Without it, messages of the same day would have
    // no fixed order among themselves.
    CCUSTOMORDERBY = {QStringLiteral("SSendDate DESC"), QStringLiteral("SID DESC")};
    ADYNAMICCONTROLS = {QStringLiteral("ViewButton"), QStringLiteral("DeleteButton"),
                        QStringLiteral("GETSERVERDATETIMEBUTTON")};

    // The filter panel comes before the list and POSTINIT because CREATEWHERE and
    // SETINITIALFILTERVALUES use its controls without testing for them.
    buildPanel();
    m_list = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    m_list->LREGISTRYMODE = true;
    // Several rows can be marked for Delete, so commands that work on a single row must check the
    // selection themselves, as VIEWBUTTON does.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setBrowser(m_list);
    PREPAREDATABROWSER();
    m_context = new SMSLOGBROWSERMENU(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_context->SHOWASPOPUPOLD(this, m_list->viewport()->mapToGlobal(at)); });

    auto* menu = newStandardMenu(this);
    setMENU(menu);
    // The log holds only what was sent: no new rows, no edits.
    menu->DISABLEITEM(QStringLiteral("NEWBUTTON"));

    POSTINIT({});
    // Drops whatever this window had connected to the double click so far, then connects View
    // alone. It has to follow POSTINIT, or a connection made there would remain and one double
    // click would run two commands.
    disconnect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, nullptr);
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, [this] { VIEWBUTTON(); });

    // The button row: View, Delete, Print, Refresh All, Select All, ... Exit.
    for (const char* hidden : {"NewButton", "EditButton"})
        if (auto* button = findChild<QPushButton*>(QLatin1String(hidden)))
            button->hide();
    QPushButton* exit = findChild<QPushButton*>(QStringLiteral("CancelButton"));
    // Removing a widget from a layout does not delete it. Exit is taken out here and put back
    // behind the stretch below, so that it stays last after the added buttons.
    m_buttons->removeWidget(exit);
    addButton(QStringLiteral("PRINTBUTTON"), {QStringLiteral("Εκτύπωση"), QStringLiteral("Print")},
              [this] { PRINTBUTTON(); });
    addButton(QStringLiteral("REFRESHBUTTON"), {QStringLiteral("Refresh All"), QStringLiteral("Refresh All")},
              [this] { REFRESHALLBUTTON(); });
    addButton(QStringLiteral("SELECTALLBUTTON"), {QStringLiteral("Επιλογή Ολων"), QStringLiteral("Select All")},
              [this] { SELECTALLBUTTON(); });
    QPushButton* serverTime =
        addButton(QStringLiteral("GETSERVERDATETIMEBUTTON"),
                  {QStringLiteral("Get Server Date/Time"), QStringLiteral("Get Server Date/Time")},
                  [this] { GETSERVERDATETIMEBUTTON(); });
    // The button is made in any case and shown just where smsInternalTools() allows it.
    serverTime->setVisible(smsInternalTools());
    m_buttons->addStretch(1);
    m_buttons->addWidget(exit);
    if (exit)
        exit->setText(smsWord("Εξοδος", "Exit"));
    ENABLEDISABLECONTROLS();
    // Set at the end of the construction, so OPENSMSLOG cannot bring forward a window that is
    // still being built.
    smsLogWindowHandle() = this;
}

// The handle is emptied while the derived object still exists, unless it already holds another
// window. The QPointer would otherwise reset itself only during the base destructors.
DWFINDSMSLOGSQL::~DWFINDSMSLOGSQL()
{
    if (smsLogWindowHandle() == this)
        smsLogWindowHandle() = nullptr;
}

// Finds a control among the panel's direct children by name and type, and returns null if either
// does not match. Callers that use the result untested depend on the dialog resource having that
// control.
template <class T> T* DWFINDSMSLOGSQL::part(const char* name) const
{
    return m_panel->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Builds the filters from the dialog resource, fills the lists and connects the signals. The
// control names used here, in CREATEWHERE and in SETINITIALFILTERVALUES must agree with the
// resource.
void DWFINDSMSLOGSQL::buildPanel()
{
    m_panel = new QWidget(m_body);
    DialogResource::build(m_panel, QStringLiteral("DWFindSMSLogSQL"));
    m_bodyLayout->insertWidget(0, m_panel);
    OSEARCHBUTTON = part<QPushButton>("SEARCHBUTTON");
    QFont bold = OSEARCHBUTTON->font();
    bold.setBold(true);
    OSEARCHBUTTON->setFont(bold);
    if (auto* credits = part<QLabel>("AVAILABLECREDITS"))
        credits->setFont(bold);
    if (auto* dash = part<QLabel>("TXTDATEDASH")) {
        QFont big = dash->font();
        big.setPointSize(12);
        big.setBold(true);
        dash->setFont(big);
    }
    for (const char* name : {"SF_DATE_FROM", "SF_DATE_UPTO"})
        part<RIGHTSLE>(name)->setFieldSpec(std::shared_ptr<FIELDSPEC>(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE"))));
    VELTOSETCODEFILTERTOOLIPTEXT(part<QLineEdit>("SF_ID_LIST"));
    // The leading blank entry carries code 0, which CREATEWHERE reads as "no user filter". It must
    // stay first, since clearing the filters selects index 0.
    QVariantList users{QVariant(QVariantList{QString(), 0})};
    users += AppDoctorsArray();
    auto* user = part<QComboBox>("SF_USER_ID");
    user->clear();
    for (const QVariant& entry : users) {
        const QVariantList pair = entry.toList();
        // An entry without both a name and a code is left out, as pair.at(1) would be out of
        // range.
        if (pair.size() >= 2)
            user->addItem(pair.at(0).toString().trimmed(), pair.at(1));
    }
    fillStatusCombo(part<QComboBox>("SF_STATUS_ID"), AppSmsProgramStatusList);
    fillStatusCombo(part<QComboBox>("SF_FLAG_ID"), AppSmsProviderStatusList);
    auto* clear = part<QLabel>("HYPERCLEAR");
    // The link's target is just a placeholder: the click arrives through linkActivated and no page
    // is opened.
    clear->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(smsWord("Καθάρισμα", "Clear")));
    connect(clear, &QLabel::linkActivated, this, [this] { HYPERCLEARCLICK(); });
    // Enter in a filter searches.
    for (QLineEdit* edit : m_panel->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        connect(edit, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });
    // The filters are the window's controls: the focus they leave is remembered.
    const std::pair<const char*, ControlKind> filters[] = {
        {"SF_ID_LIST", ControlKind::Text},     {"SF_DATE_FROM", ControlKind::Date}, {"SF_DATE_UPTO", ControlKind::Date},
        {"SF_MESSAGE", ControlKind::Text},     {"SF_SENDER", ControlKind::Text},    {"SF_RECIPIENT", ControlKind::Text},
        {"SF_PHONE", ControlKind::Text},       {"SF_USER_ID", ControlKind::Combo},  {"SF_STATUS_ID", ControlKind::Combo},
        {"SF_FLAG_ID", ControlKind::Combo}};
    for (const auto& [name, kind] : filters)
        controls().add({QLatin1String(name), kind, {}}, m_panel, m_panel->findChild<QWidget*>(QLatin1String(name)));
}

// Does nothing until the constructor has made m_list. No table is passed, so the grid starts on
// the array source.
void DWFINDSMSLOGSQL::PREPAREDATABROWSER()
{
    if (m_list)
        PREPARESMSFINDBROWSER(m_list);
}

// Joins the filled filters into one condition with bound values; empty controls add nothing, so an
// untouched panel selects the whole log. From 1 March up to 5 March with a sender gives SSendDate
// >= 1 March, SSendDate < 6 March and a LIKE on SOrigin.
FindCondition DWFINDSMSLOGSQL::CREATEWHERE()
{
    FindCondition where;
    const QString ids = part<QLineEdit>("SF_ID_LIST")->text().trimmed();
    if (!ids.isEmpty()) {
        // The helper puts the list in order itself, so the text is read correctly even when Enter
        // is pressed before the field loses the focus and EDITFOCUSCHANGE rewrites it.
        const FindCondition list = smsIdListCondition(QStringLiteral("SMessageID"), ids);
        where.add(list.text, list.params);
    }
    // Dates in their stored 23-character form; the up-to date takes its whole day.
    if (const QDate from = part<RIGHTSLE>("SF_DATE_FROM")->controlValue().toDate(); from.isValid())
        where.add(QStringLiteral("SSendDate >= ?"), {DATE2SQL(from)});
    if (const QDate upto = part<RIGHTSLE>("SF_DATE_UPTO")->controlValue().toDate(); upto.isValid())
        where.add(QStringLiteral("SSendDate < ?"), {DATE2SQL(upto.addDays(1))});
    const std::pair<const char*, const char*> texts[] = {{"SF_MESSAGE", "SMessage"},
                                                         {"SF_SENDER", "SOrigin"},
                                                         {"SF_RECIPIENT", "SRecipient"},
                                                         {"SF_PHONE", "SPhone"}};
    // The escape character named here must be the one used by sqlLikeEscaped inside likeContains.
    const QString like = QStringLiteral(" LIKE ? ESCAPE '") + QLatin1Char(SQL_LIKE_ESCAPE_CHAR) + QLatin1Char('\'');
    for (const auto& [control, column] : texts) {
        const QString text = part<QLineEdit>(control)->text().trimmed();
        if (!text.isEmpty())
            where.add(QLatin1String(column) + like, {likeContains(text)});
    }
    const std::pair<const char*, const char*> lists[] = {
        {"SF_USER_ID", "SUserID"}, {"SF_STATUS_ID", "SStatusID"}, {"SF_FLAG_ID", "SFlagID"}};
    for (const auto& [control, column] : lists) {
        // Code 0 stands for "no choice". An empty combo gives 0 as well, because an invalid
        // variant converts to 0.
        const qint64 value = part<QComboBox>(control)->currentData().toLongLong();
        if (value != 0)
            where.add(QLatin1String(column) + QStringLiteral(" = ?"), {value});
    }
    return where;
}

// Only resets the controls. The list keeps its rows until SEARCHBUTTON runs, which is why
// HYPERCLEARCLICK calls it afterwards.
void DWFINDSMSLOGSQL::SETINITIALFILTERVALUES()
{
    for (const char* name : {"SF_ID_LIST", "SF_MESSAGE", "SF_SENDER", "SF_RECIPIENT", "SF_PHONE"})
        part<QLineEdit>(name)->clear();
    for (const char* name : {"SF_DATE_FROM", "SF_DATE_UPTO"})
        part<RIGHTSLE>(name)->setControlValue(QDate());
    for (const char* name : {"SF_USER_ID", "SF_STATUS_ID", "SF_FLAG_ID"})
        part<QComboBox>(name)->setCurrentIndex(0);
}

// Rewrites a filled id list in its corrected form whenever its focus changes, on entering as well
// as on leaving, so the user sees what will be searched. An empty field is left alone.
void DWFINDSMSLOGSQL::EDITFOCUSCHANGE(QWidget* control, bool gotFocus)
{
    VELTOSQLFINDWINDOW::EDITFOCUSCHANGE(control, gotFocus);
    auto* ids = part<QLineEdit>("SF_ID_LIST");
    if (control == ids && !ids->text().trimmed().isEmpty())
        ids->setText(VELTOCOMMASTRINGFIXRANGE(ids->text()));
}

// Picking an entry in a list searches at once, without Enter or the search button. The base class
// handles the choice first.
void DWFINDSMSLOGSQL::LISTBOXSELECT(QWidget* control)
{
    VELTOSQLFINDWINDOW::LISTBOXSELECT(control);
    SEARCHBUTTON();
}

// The search comes last so that it reads the emptied filters. The focus is put back first, so the
// user can go on typing in the filter used before.
void DWFINDSMSLOGSQL::HYPERCLEARCLICK()
{
    SETINITIALFILTERVALUES();
    SETFOCUSTOFOCUSEDFILTERCONTROL();
    SEARCHBUTTON();
}

void DWFINDSMSLOGSQL::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("SMS Log"));
    part<QLabel>("TXTSENDER")->setText(QStringLiteral("Sender"));
    part<QLabel>("TXTRECIPIENT")->setText(QStringLiteral("Recipient"));
    part<QLabel>("TXTMESSAGE")->setText(QStringLiteral("Message"));
    part<QLabel>("TXTDATE")->setText(QStringLiteral("Send"));
    part<QLabel>("TXTPHONE")->setText(QStringLiteral("Phone"));
    part<QLabel>("TXTUSER")->setText(QStringLiteral("User"));
    OSEARCHBUTTON->setText(QStringLiteral("Search >>>"));
}

// Returns the SID of each selected row, in the order of the list. The result is empty when there
// is no list, no selection model or no selected row.
QList<qint64> DWFINDSMSLOGSQL::selectedKeys() const
{
    QList<qint64> keys;
    if (!m_list || !m_list->selectionModel())
        return keys;
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model does not promise any order, so the rows are sorted. This makes the ids
    // in the deletion's log entry follow the list.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows)
        keys << m_list->fieldValue(row, QStringLiteral("SID")).toLongLong();
    return keys;
}

void DWFINDSMSLOGSQL::SHOWMULTISELECTWARNING()
{
    MSGBOX(smsWord("Προσοχή!", "Warning!"),
           smsWord("Για αυτήν την εργασία πρέπει να έχετε επιλέξει μόνο ένα log", "Please select only one log"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

VELTOSQLMAINWINDOW* DWFINDSMSLOGSQL::NEWBUTTON()
{
    // Rows come only from messages sent.
    return nullptr;
}

VELTOSQLMAINWINDOW* DWFINDSMSLOGSQL::EDITBUTTON()
{
    return VIEWBUTTON();
}

// Refuses a multiple selection, since the record window shows one row. With nothing selected the
// call goes on to the base class.
VELTOSQLMAINWINDOW* DWFINDSMSLOGSQL::VIEWBUTTON()
{
    if (selectedKeys().size() > 1) {
        SHOWMULTISELECTWARNING();
        return nullptr;
    }
    return VELTOSQLFINDWINDOW::VIEWBUTTON();
}

// The checks run from cheap to intrusive: an empty selection ends silently, a missing right brings
// its own message, and the question is asked only when the deletion could go ahead. The keys are
// read before the question, so they are the rows that were selected when the command was given.
bool DWFINDSMSLOGSQL::DELETEBUTTON()
{
    const QList<qint64> keys = selectedKeys();
    if (keys.isEmpty())
        return false;
    if (!smsMayDeleteLogRows())
        return false;
    if (!MSGBOX(smsWord("Προσοχή", "Caution"),
                smsWord("Ολα τα επιλεγμένα log θα διαγραφούν.", "All selected logs will be deleted.") + CR + CR +
                    smsWord("Θέλετε να συνεχίσετε ?", "Do you wish to continue ?"),
                QStringLiteral("!"), QStringLiteral("YN"), 2, true)
             .toBool())
        return false;
    QStringList markers;
    QVariantList values;
    QStringList listed;
    for (const qint64 key : keys) {
        markers << QStringLiteral("?");
        values << key;
        listed << QString::number(key);
    }
    // Two rows with SID 12 and 15 give "SMS Log: 2 ( ID = 12, 15 )". The text is cut at 200
    // characters, so a long list loses its last ids, while the count at the front remains.
    const QString description =
        (QStringLiteral("SMS Log: ") + QString::number(keys.size()) + QStringLiteral(" ( ID = ") +
         listed.join(QStringLiteral(", ")) + QStringLiteral(" )"))
            .left(200);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The deletion and its activity-log entry share one transaction, and the function reports
    // success only if both worked. The && also keeps the entry from being written after a failed
    // DELETE. A single row is logged under its key, several under 0 with the ids in the
    // description.
    const bool deleted = smsdb::transaction([&] {
        return smsdb::run(QStringLiteral("DELETE FROM SMSLogSQL WHERE SID IN (") + markers.join(QStringLiteral(", ")) +
                              QLatin1Char(')'),
                          values) &&
               recordActivityLog(LOG_DELETE, QStringLiteral("SMSLogSQL"), keys.size() == 1 ? keys.first() : 0,
                                 description);
    });
    QApplication::restoreOverrideCursor();
    // The list is read again only after a success; otherwise the rows and the selection stay for
    // another try.
    if (deleted)
        SEARCHBUTTON();
    return deleted;
}

void DWFINDSMSLOGSQL::SELECTALLBUTTON()
{
    if (!m_list)
        return;
    // Comes before selectAll because a view can select only the rows its model has at that moment.
    m_list->knownRows(true);
    m_list->selectAll();
}

void DWFINDSMSLOGSQL::PRINTBUTTON()
{
    OPENSMSLOGREPORTS(this);
}

// The flag stops a second refresh from starting while the first is running, for example when
// another click is handled during the work. The list is searched again only if the refresh returns
// true.
void DWFINDSMSLOGSQL::REFRESHALLBUTTON()
{
    if (LREFRESHALLINPROGRESS) {
        MSGBOX(smsWord("Πληροφορία", "Information"),
               smsWord("Η διαδικασία status refresh, είναι ήδη σε εξέλιξη",
                       "The status refresh procedure, is already in progress"),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return;
    }
    LREFRESHALLINPROGRESS = true;
    if (VELTOSMSREFRESHSTATUSALLPENDING(this))
        SEARCHBUTTON();
    // Must be reached after either result, or later clicks would get nothing but the "already in
    // progress" message.
    LREFRESHALLINPROGRESS = false;
}

void DWFINDSMSLOGSQL::SHOWAVAILABLECREDITS()
{
    smsShowAvailableCredits(part<QLabel>("AVAILABLECREDITS"));
}

// Shows its own message on refusal, so a caller just returns. It depends on the current user
// alone, not on the rows selected.
bool smsMayDeleteLogRows()
{
    if (smsDoctorAdministers(smsCurrentUser()))
        return true;
    MSGBOX(smsWord("Προσοχή", "Caution"),
           smsWord("Εγγραφές του SMS log διαγράφει μόνο ιατρός με δικαίωμα διαχείρισης.",
                   "Only a doctor with the right to administer deletes SMS log entries."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

// Asks the provider for the balance and shows it in the label; a null label skips the request as
// well.
void smsShowAvailableCredits(QLabel* label)
{
    if (!label)
        return;
    const SmsAccount account = smsProviderAccount();
    const double credits = VELTOSMSGETAVAILABLECREDITS(account.user, account.password);
    QPalette palette = label->palette();
    // The unreadable mark is an ordinary double and must be tested before formatting, or it would
    // be shown as an amount.
    if (credits == SMS_CREDITS_UNREADABLE) {
        label->setText(QStringLiteral("---.--"));
        palette.setColor(QPalette::WindowText, Qt::black);
    } else {
        // The Greek locale is fixed and does not follow the language of the program: 1234.5 is
        // shown as "Credits 1.234,50".
        label->setText(QStringLiteral("Credits ") + QLocale(QLocale::Greek).toString(credits, 'f', 2));
        // The limit belongs to the red side: 100 is red and 100.01 is green.
        palette.setColor(QPalette::WindowText, credits <= 100 ? QColor(Qt::red) : QColor(0, 128, 0));
    }
    label->setPalette(palette);
}

// Asks the provider about the current row's message and shows the answer; this method itself
// writes nothing to the log. It works on the current row, not on the selection, and ends silently
// when there is none.
void DWFINDSMSLOGSQL::GETSERVERDATETIMEBUTTON()
{
    const int row = m_list->currentRecord();
    if (row < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 id = m_list->fieldValue(row, QStringLiteral("SMessageID")).toLongLong();
    QDate date;
    QString time;
    const SmsAccount account = smsProviderAccount();
    // The call returns the status code and fills date and time, which are still empty before it.
    // They must therefore be read after it, as the message below does.
    const int code = VELTOSMSGETREPORTSTATUSID(account.user, account.password, id,
                                               SQL2DATE(m_list->fieldValue(row, QStringLiteral("SSendDate"))),
                                               m_list->fieldValue(row, QStringLiteral("SSendTime")).toString(), date,
                                               time, false);
    QApplication::restoreOverrideCursor();
    MSGBOX(QStringLiteral("Message ID = ") + QString::number(id) + CR + QStringLiteral("Server Status = ") +
           smsStatusCaption(AppSmsProviderStatusList, code) + CR + QStringLiteral("Last Check Date/Time = ") +
           formatAppDate(date) + QStringLiteral(", ") + time);
}

VELTOWINDOW* openSmsLogWindow()
{
    return smsLogWindowHandle();
}

// Access is checked before the handle, so a user without it cannot bring forward a window that is
// already open either.
void OPENSMSLOG(QWidget* owner)
{
    if (!AppSettings.fullAccess) {
        NOACCESSMESSAGE();
        return;
    }
    if (VELTOWINDOW* open = smsLogWindowHandle()) {
        if (open->isMinimized())
            open->showNormal();
        if (QMdiArea* area = open->mdiArea())
            area->setActiveSubWindow(open);
        open->raise();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!GLSQLMODE) {
        auto* window = new DWFINDSMSLOGDBF;
        window->OPEN(new SMSLOGDBF);
        smsShowInWorkArea(window, owner);
        QApplication::restoreOverrideCursor();
        // The credits are fetched after the window is shown and the cursor restored, so waiting
        // for the provider does not delay the window's appearance. The SQL branch keeps the same
        // order.
        window->SHOWAVAILABLECREDITS();
        return;
    }
    auto* window = new DWFINDSMSLOGSQL;
    smsShowInWorkArea(window, owner);
    QApplication::restoreOverrideCursor();
    window->SHOWAVAILABLECREDITS();
}

// --- DWMAINSMSLOGSQL

DWMAINSMSLOGSQL::DWMAINSMSLOGSQL(QWidget* owner) : VELTOSQLMAINWINDOW(owner)
{
    setObjectName(QStringLiteral("DWMAINSMSLOGSQL"));
    CTABLE = QStringLiteral("SMSLogSQL");
    STABLECLASS = QStringLiteral("SMSLOGSQL");
    CKEYFIELDNAME = QStringLiteral("SID");
    // Kept as a function because no row is open yet during construction. The message number is
    // read each time the caption is asked for.
    BWINDOWCAPTION = [this]() -> QVariant {
        return smsWord("Μήνυμα #", "Message #") + QString::number(FIELDGET(QStringLiteral("SMessageID")).toLongLong());
    };
    m_panel = new QWidget(m_body);
    DialogResource::build(m_panel, QStringLiteral("DWMainSMSLogSQL"));
    m_bodyLayout->insertWidget(0, m_panel);
    smsPrepareLogRecordPanel(m_panel, {QStringLiteral("XSSENDDATE"), QStringLiteral("XSDELIVDATE"),
                                       QStringLiteral("XSLUPDDATE")});
    // Follows smsPrepareLogRecordPanel, which gives the date fields their format, and keeps the
    // user from typing in them.
    for (const char* name : {"XSSENDDATE", "XSDELIVDATE", "XSLUPDDATE"})
        part<RIGHTSLE>(name)->setReadOnly(true);
    connect(part<QPushButton>("REFRESHSTATUSBUTTON"), &QPushButton::clicked, this,
            &DWMAINSMSLOGSQL::REFRESHSTATUSBUTTON);
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMS(menu);
    DISABLEMOVEITEMS(menu);
    // A viewer: no save command.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton")))
        ok->hide();
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("CancelButton")))
        exit->setText(smsWord("Εξοδος", "Exit"));
    VELTOTRANSLATE();
}

// Gives null when the panel has no direct child of that name and type. The callers here use the
// result untested, so the names must match the dialog resource.
template <class T> T* DWMAINSMSLOGSQL::part(const char* name) const
{
    return m_panel->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

bool DWMAINSMSLOGSQL::OPEN(const RecordOpening& opening)
{
    // The log is view-only: every opening shows the row as stored.
    if (opening.mode == 1)
        return false;
    // Works on a copy because the caller's opening is const. Mode 1 was refused above, and any
    // other mode becomes 3, so a request to edit opens the viewer as well.
    RecordOpening view = opening;
    view.mode = 3;
    if (!VELTOSQLMAINWINDOW::OPEN(view))
        return false;
    LOADRELATEDINFO();
    // Set after the base class has opened the row, so this command is available whatever that
    // opening did to the controls in view mode.
    part<QPushButton>("REFRESHSTATUSBUTTON")->setEnabled(true);
    return true;
}

// Copies the open row into the panel, turning codes into captions and names. It reads row(), so
// the row must be loaded first; it runs after the opening and again after a stored report.
void DWMAINSMSLOGSQL::LOADRELATEDINFO()
{
    const auto value = [this](const char* column) { return row().value(QLatin1String(column)); };
    part<RIGHTSLE>("XSSENDDATE")->setControlValue(SQL2DATE(value("SSendDate")));
    part<RIGHTSLE>("XSDELIVDATE")->setControlValue(SQL2DATE(value("SDelivDate")));
    part<RIGHTSLE>("XSLUPDDATE")->setControlValue(SQL2DATE(value("SLUpdDate")));
    part<QLineEdit>("SSENDTIME")->setText(value("SSendTime").toString().trimmed());
    part<QLineEdit>("SDELIVTIME")->setText(value("SDelivTime").toString().trimmed());
    part<QLineEdit>("SLUPDTIME")->setText(value("SLUpdTime").toString().trimmed());
    part<QLineEdit>("STATUSNAME")->setText(smsStatusCaption(AppSmsProgramStatusList, value("SStatusID").toInt()));
    part<QLineEdit>("FLAGNAME")->setText(smsStatusCaption(AppSmsProviderStatusList, value("SFlagID").toInt()));
    part<QLineEdit>("SMESSAGEID")->setText(QString::number(value("SMessageID").toLongLong()));
    part<QLineEdit>("USERNAME")->setText(FHN(value("SUserID").toLongLong(), AppDoctorsArray()));
    part<QLineEdit>("SPHONE")->setText(value("SPhone").toString().trimmed());
    part<QLineEdit>("SRECIPIENT")->setText(value("SRecipient").toString().trimmed());
    part<QLineEdit>("SORIGIN")->setText(value("SOrigin").toString().trimmed());
    part<QLineEdit>("SCOST")->setText(formatAppNumber(value("SCost").toDouble(), 2));
    part<QPlainTextEdit>("SMESSAGE")->setPlainText(VELTOSQLMEMOCLEAR(value("SMessage").toString()));
}

// Fetches the provider's report for this message and stores it under the row's key. If the fetch
// gives nothing, the store is not tried, and if either step fails the panel keeps its present
// values.
void DWMAINSMSLOGSQL::REFRESHSTATUSBUTTON()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto update =
        smsFetchReport(FIELDGET(QStringLiteral("SMessageID")).toLongLong(), SQL2DATE(FIELDGET(QStringLiteral("SSendDate"))),
                       FIELDGET(QStringLiteral("SSendTime")).toString(), practiceNow().date(),
                       practiceNow().toString(QStringLiteral("hh:mm")), true);
    // Only the status columns are written; nothing typed is ever saved here.
    if (update && smsLogStoreReport(XKEYFIELDVALUE.toLongLong(), *update)) {
        // The buffer is brought up to date before the panel is filled, because LOADRELATEDINFO
        // reads from it and would otherwise show the old status again.
        UPDATEBUFFERDATASET();
        LOADRELATEDINFO();
    }
    QApplication::restoreOverrideCursor();
}

void DWMAINSMSLOGSQL::VELTOTRANSLATE()
{
    smsTranslateLogRecordPanel(m_panel);
}

// Common set-up for a log record panel. The caller passes the names of its date fields; the other
// names used here must exist in the panel, as the results are not tested.
void smsPrepareLogRecordPanel(QWidget* panel, const QStringList& dates)
{
    const auto part = [panel](const QString& name) {
        return panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    };
    // The frames and the controls are siblings on the panel, so a frame higher in the stacking
    // order could cover them and take their clicks. Lowering the frames puts them behind.
    for (QGroupBox* frame : panel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
    for (const QString& name : dates) {
        auto* date = qobject_cast<RIGHTSLE*>(part(name));
        date->setFieldSpec(std::shared_ptr<FIELDSPEC>(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE"))));
        date->OverWrite = 2;
    }
    QFont bold = part(QStringLiteral("STATUSNAME"))->font();
    bold.setBold(true);
    part(QStringLiteral("STATUSNAME"))->setFont(bold);
    for (const char* name : {"SMESSAGEID", "SCOST"})
        qobject_cast<QLineEdit*>(part(QLatin1String(name)))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Works only when English is forced; otherwise the captions stay as the dialog resource gave them.
// Each label and frame named here must exist in the panel, since the results are used untested.
void smsTranslateLogRecordPanel(QWidget* panel)
{
    if (!GLFORCEENGLISH)
        return;
    const std::pair<const char*, const char*> texts[] = {
        {"TXTSENT", "Sent"},         {"TXTDELIVERED", "Delivered"}, {"TXTLASTUPDATE", "Last Update"},
        {"TXTFROMUSER", "From User"}, {"TXTPHONE", "To"},            {"TXTAPOSTOLEAS", "Sender on SMS"},
        {"TXTTEXT", "Text"}};
    for (const auto& [name, text] : texts)
        panel->findChild<QLabel*>(QLatin1String(name))->setText(QLatin1String(text));
    panel->findChild<QGroupBox*>(QStringLiteral("GB_SEND"))->setTitle(QStringLiteral("Send Information"));
    panel->findChild<QGroupBox*>(QStringLiteral("GB_MESSAGE"))->setTitle(QStringLiteral("Message Information"));
}
