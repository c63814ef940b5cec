/*
 * Keeps the SMS log as a DBF table and gives it a list window and a record window. SMSLOGDBF opens
 * the file and builds two orders, by key and by send date, which the searches of the list window
 * refer to by number. The list window opens that table when its caller brings none, and lets rows
 * be viewed, printed or deleted but not added. The record window shows one row in view mode; its
 * refresh button asks the provider through smsFetchReport and writes only the status fields.
 */
#include "sms/SmsLogDbf.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "controls/RightSle.h"
#include "core/ActivityLog.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "fields/FieldCatalogue.h"
#include "framework/CodeTables.h"
#include "framework/RecordDelete.h"
#include "framework/StandardMenu.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "lookup/LookupArrays.h"
#include "sms/SmsLog.h"
#include "sms/SmsLogReports.h"
#include "sms/SmsLogWindows.h"
#include "sms/SmsStatus.h"
#include "sms/SmsUi.h"

// DWFINDSMSLOGDBF refers to the table and the record window by these names as text, in SMAINTABLE
// and SMAINWINDOWNAME, so renaming a class means changing the text too.
TOLVARIN_REGISTER_CLASS(SMSLOGDBF, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(DWFINDSMSLOGDBF, VELTOFINDWINDOW, QWidget)
TOLVARIN_REGISTER_CLASS(DWMAINSMSLOGDBF, VELTOMAINWINDOW, QWidget)

namespace {

const QString kSid = QStringLiteral("SID");

qint64 smsDbfWhole(const QVariant& value)
{
    // Goes through double and drops any fraction. The 11-digit fields of this table fit a double
    // exactly, and an empty value gives 0.
    return qint64(value.toDouble());
}

std::shared_ptr<FIELDSPEC> smsDateSpec()
{
    // The shared pointer takes over the newly created spec, so the control that receives it needs
    // no separate cleanup.
    return std::shared_ptr<FIELDSPEC>(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
}

} // namespace

// The same columns as SMSLogSQL, with names in upper case. The text widths 15, 50 and 25 equal the
// cuts made in smsRowValues, and the time fields hold exactly "hh:mm". SCOST has no decimals, and
// SMESSAGE is a memo, so its text is not limited by the 10 given here.
DbfStructure smsLogDbfStructure()
{
    return {{QStringLiteral("SID"), u'N', 11, 0},        {QStringLiteral("SMESSAGEID"), u'N', 11, 0},
            {QStringLiteral("SSTATUSID"), u'N', 11, 0},  {QStringLiteral("SSENDDATE"), u'D', 8, 0},
            {QStringLiteral("SSENDTIME"), u'C', 5, 0},   {QStringLiteral("SFLAGID"), u'N', 10, 0},
            {QStringLiteral("SLUPDDATE"), u'D', 8, 0},   {QStringLiteral("SLUPDTIME"), u'C', 5, 0},
            {QStringLiteral("SDELIVDATE"), u'D', 8, 0},  {QStringLiteral("SDELIVTIME"), u'C', 5, 0},
            {QStringLiteral("SCOST"), u'N', 5, 0},       {QStringLiteral("SORIGIN"), u'C', 15, 0},
            {QStringLiteral("SRECIPIENT"), u'C', 50, 0}, {QStringLiteral("SPHONE"), u'C', 25, 0},
            {QStringLiteral("SMESSAGE"), u'M', 10, 0},   {QStringLiteral("SUSERID"), u'N', 11, 0},
            {QStringLiteral("SLINKID"), u'N', 11, 0},    {QStringLiteral("SLINKRECID"), u'N', 11, 0}};
}

// --- SMSLOGDBF

SMSLOGDBF::SMSLOGDBF(QObject* owner) : VELTODBSERVER(owner)
{
    // With no CDBFPATH the file is looked for in the current directory.
    openFile(QDir(CDBFPATH.isEmpty() ? QDir::currentPath() : CDBFPATH).filePath(CNAME));
}

SMSLOGDBF::SMSLOGDBF(const QString& file, bool shared, QObject* owner) : VELTODBSERVER(owner)
{
    // Set before openFile, which reads it to choose between shared and exclusive opening.
    LSHAREDMODE = shared;
    // A relative name is resolved against the current directory, and the path and name members are
    // set from the result, so they describe the file really opened.
    const QFileInfo info(QDir::current(), file);
    CDBFPATH = info.absolutePath();
    CNAME = info.fileName();
    openFile(info.absoluteFilePath());
}

void SMSLOGDBF::openFile(const QString& path)
{
    // A failed open leaves the object without orders and not positioned. Users must test isOpen
    // first, as DWFINDSMSLOGDBF::OPEN does.
    if (!open(path, LSHAREDMODE ? DbfTable::OpenMode::Shared : DbfTable::OpenMode::Exclusive))
        return;
    // Order 1 by key, order 2 by send date (eight digits) then the key in 11
    // places; both kept in memory.
    table().addOrder(QStringLiteral("SMSLOGDBF1"), QStringList{kSid});
    // The positions are looked up once and captured by value, because the key function runs for
    // row after row and outlives this method.
    const int date = fieldPos(QStringLiteral("SSENDDATE"));
    const int sid = fieldPos(kSid);
    // A row sent on 5 March 2024 with key 42 gets "20240305" followed by nine blanks and "42". The
    // padding makes key 9 sort before key 10 although they are compared as text, and the eight
    // blanks of a row without a date put it ahead of all dated rows.
    table().addOrder(QStringLiteral("SMSLOGDBF2"), [date, sid](const DbfTable& t) {
        const QDate sent = t.fieldGet(date).toDate();
        return (sent.isValid() ? sent.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("        ")) +
               QString::number(smsDbfWhole(t.fieldGet(sid))).rightJustified(11, u' ');
    });
    // The order is chosen before goTop, so the first record is the one with the lowest key and not
    // the first in the file.
    setOrder(1);
    goTop();
}

// --- DWFINDSMSLOGDBF

DWFINDSMSLOGDBF::DWFINDSMSLOGDBF(QWidget* owner) : VELTOFINDWINDOW(owner)
{
    setObjectName(QStringLiteral("DWFINDSMSLOGDBF"));
    setWindowTitle(QStringLiteral("SMS Log"));
    m_panel = new QWidget(m_body);
    m_panel->setObjectName(QStringLiteral("DWFindSMSLogDBF"));
    // Creates the controls that part looks up, so it has to come before the first call of part.
    DialogResource::build(m_panel, QStringLiteral("DWFindSMSLogDBF"));
    m_bodyLayout->insertWidget(0, m_panel, 1, Qt::AlignLeft | Qt::AlignTop);

    OBROWSEWINDOW = part<VELTOBBROWSER>("LIST");
    OBROWSEWINDOW->LREGISTRYMODE = true;
    OBROWSEWINDOW->setSelectionMode(QAbstractItemView::SingleSelection);
    OSEARCHBUTTON = part<QPushButton>("SEARCHBUTTON");
    QFont bold = OSEARCHBUTTON->font();
    bold.setBold(true);
    part<QLabel>("AVAILABLECREDITS")->setFont(bold);
    auto* date = part<RIGHTSLE>("SF_DATE");
    date->setFieldSpec(smsDateSpec());
    date->OverWrite = 2;
    auto* code = part<RIGHTSLE>("SF_CODE");
    code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    LSAVEPOSITIONANDDIMENSION = true;
    LLOCKSERVERS = false;
    SMAINWINDOWNAME = QStringLiteral("DWMAINSMSLOGDBF");
    SMAINTABLE = QStringLiteral("SMSLOGDBF");
    CKEYFIELDNAME = kSid;
    LSEARCHATOPEN = true;
    LMOVETOBOTTOM = true;
    ADYNAMICCONTROLS = {part<QPushButton>("VIEWBUTTON"), part<QPushButton>("DELETEBUTTON")};
    const QString byDate = QStringLiteral("Αναζήτηση από Ημερομηνία");
    const QString byKey = QStringLiteral("Αναζήτηση από ID");
    // The leading number of each search is the order it runs on, as built in SMSLOGDBF::openFile:
    // 2 for the send date, 1 for the key. Changing the sequence of the addOrder calls there would
    // make these searches use the wrong order.
    ASEARCHING = {{2, {byDate, byDate, byDate}, {{date, QStringLiteral("DS"), 0, QDate(), QStringLiteral("99-99-9999")}}},
                  {1, {byKey, byKey, byKey}, {{code, QStringLiteral("N"), 0, 0, QStringLiteral("999999")}}}};
    NLOOPINDEX = 1;

    const QList<QPair<const char*, std::function<void()>>> buttons{
        {"SEARCHBUTTON", [this] { SEARCHBUTTON(); }}, {"VIEWBUTTON", [this] { VIEWBUTTON(); }},
        {"DELETEBUTTON", [this] { DELETEBUTTON(); }}, {"PRINTBUTTON", [this] { PRINTBUTTON(); }},
        {"CANCELBUTTON", [this] { CANCELBUTTON(); }}};
    for (const auto& [name, slot] : buttons)
        connect(part<QPushButton>(name), &QPushButton::clicked, this, slot);
    // Return in either search box does the same as the search button.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(date), static_cast<QLineEdit*>(code)})
        connect(edit, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });
    if (GLFORCEENGLISH) {
        part<QPushButton>("VIEWBUTTON")->setText(QStringLiteral("View"));
        part<QPushButton>("DELETEBUTTON")->setText(QStringLiteral("Delete"));
        part<QPushButton>("PRINTBUTTON")->setText(QStringLiteral("Print"));
        part<QPushButton>("CANCELBUTTON")->setText(QStringLiteral("Exit"));
    }

    auto* menu = newStandardMenu(this);
    setMENU(menu);
    // The log holds only what was sent: no new rows.
    menu->DISABLEITEM(QStringLiteral("NEWBUTTON"));
}

// Finds a control by name among the panel's direct children, and gives null when the name or the
// type differs. The callers use the result without a test, so the names here and in the dialog
// resource must be kept the same.
template <class T> T* DWFINDSMSLOGDBF::part(const char* name) const
{
    return m_panel->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void DWFINDSMSLOGDBF::OPEN(VELTODBSERVER* table)
{
    if (!table)
        table = new SMSLOGDBF;
    // The browser's columns are prepared only for a table that did open; the base OPEN is called
    // in both cases.
    if (table->isOpen())
        PREPARESMSFINDBROWSER(OBROWSEWINDOW, table);
    VELTOFINDWINDOW::OPEN(table);
    // A double click views too.
    disconnect(OBROWSEWINDOW, &VELTOBBROWSER::cellDoubleClicked, this, nullptr);
    // Connected after the base OPEN, and after the disconnect has removed this window's earlier
    // handlers of the signal. Without that, opening twice would run VIEWBUTTON twice for one
    // double click.
    connect(OBROWSEWINDOW, &VELTOBBROWSER::cellDoubleClicked, this, [this] { VIEWBUTTON(); });
    smsLogWindowHandle() = this;
}

void DWFINDSMSLOGDBF::NEWBUTTON()
{
    // Rows come only from messages sent.
}

void DWFINDSMSLOGDBF::EDITBUTTON()
{
    // Editing leads to viewing, since a logged message is not to be altered.
    VIEWBUTTON();
}

void DWFINDSMSLOGDBF::VIEWBUTTON()
{
    VELTOFINDWINDOW::VIEWBUTTON();
}

void DWFINDSMSLOGDBF::CHANGEINDEX()
{
    VELTOFINDWINDOW::CHANGEINDEX();
}

bool DWFINDSMSLOGDBF::DELETEBUTTON()
{
    VELTODBSERVER* table = workingTable();
    // The tests run from left to right and stop at the first that fails, so the user is asked to
    // confirm only when there is a current row and deleting is permitted.
    if (!table || table->eof() || !smsMayDeleteLogRows() || !confirmRecordDeletion())
        return false;
    // Read before the deletion, because the activity log needs the key and the table may no longer
    // stand on that row afterwards.
    const qint64 key = smsDbfWhole(table->fieldGet(kSid));
    if (!table->VELTODELETE())
        return false;
    recordActivityLog(LOG_DELETE, QStringLiteral("SMSLogDBF"), key,
                      QStringLiteral("SMS Log: 1 ( ID = ") + QString::number(key) + QStringLiteral(" )"));
    // The browser is refreshed first, so that the controls are then set for the rows that remain.
    REFRESHBROWSER();
    ENABLEDISABLECONTROLS();
    return true;
}

void DWFINDSMSLOGDBF::PRINTBUTTON()
{
    OPENSMSLOGREPORTS(this);
}

void DWFINDSMSLOGDBF::CANCELBUTTON()
{
    close();
}

void DWFINDSMSLOGDBF::SHOWAVAILABLECREDITS()
{
    smsShowAvailableCredits(part<QLabel>("AVAILABLECREDITS"));
}

// --- DWMAINSMSLOGDBF

DWMAINSMSLOGDBF::DWMAINSMSLOGDBF(QWidget* owner) : VELTOMAINWINDOW(owner)
{
    setObjectName(QStringLiteral("DWMAINSMSLOGDBF"));
    CKEYFIELDNAME = kSid;
    NKEYFIELDORDER = 1;
    // The caption shows the provider's message id, not the row's key SID. It is read from the
    // table passed in, so it follows the record being shown.
    BWINDOWCAPTION = [](VELTODBSERVER& table, VELTOMAINWINDOW&) {
        return smsWord("Μήνυμα #", "Message #") + QString::number(smsDbfWhole(table.fieldGet(QStringLiteral("SMESSAGEID"))));
    };
    m_panel = new QWidget(m_body);
    DialogResource::build(m_panel, QStringLiteral("DWMainSMSLogDBF"));
    m_bodyLayout->insertWidget(0, m_panel);
    smsPrepareLogRecordPanel(m_panel, {QStringLiteral("SSENDDATE"), QStringLiteral("SDELIVDATE"),
                                       QStringLiteral("SLUPDDATE")});
    // The fields shown as stored; user, status and flag are looked up.
    const std::pair<const char*, ControlKind> bound[] = {
        {"SSENDDATE", ControlKind::Date},  {"SSENDTIME", ControlKind::Text},  {"SDELIVDATE", ControlKind::Date},
        {"SDELIVTIME", ControlKind::Text}, {"SLUPDDATE", ControlKind::Date},  {"SLUPDTIME", ControlKind::Text},
        {"SMESSAGEID", ControlKind::Number}, {"SPHONE", ControlKind::Text}, {"SRECIPIENT", ControlKind::Text},
        {"SORIGIN", ControlKind::Text},    {"SCOST", ControlKind::Number},  {"SMESSAGE", ControlKind::Memo}};
    // One name serves as control name, field name and name in the resource, so a field can be
    // added to the list only if the panel has a control called the same.
    for (const auto& [name, kind] : bound)
        controls().add({QLatin1String(name), kind, {}, QLatin1String(name)}, m_panel,
                       m_panel->findChild<QWidget*>(QLatin1String(name)));
    connect(part<QPushButton>("REFRESHSTATUSBUTTON"), &QPushButton::clicked, this,
            &DWMAINSMSLOGDBF::REFRESHSTATUSBUTTON);
    addButton(QStringLiteral("CancelButton"), {QStringLiteral("Εξοδος"), QStringLiteral("Exit")},
              [this] { CANCELBUTTON(); });
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    // Menu items for editing and for moving between records are switched off, which leaves the
    // window on the row it was opened with.
    DISABLEEDITITEMS(menu);
    DISABLEMOVEITEMS(menu);
    VELTOTRANSLATE();
}

template <class T> T* DWMAINSMSLOGDBF::part(const char* name) const
{
    return m_panel->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

bool DWMAINSMSLOGDBF::OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening)
{
    // The log is view-only: no new record, every opening shows the row as stored.
    if (opening.mode == 1 || opening.recno <= 0) {
        // A refused opening disposes of the table it was handed, unless lockedServers is set; then
        // the table is left alone for its other users.
        if (table && !opening.lockedServers)
            table->deleteLater();
        close();
        return false;
    }
    // The opening is const, so a copy carries the change: whatever mode was asked for becomes 3,
    // while the record number and the other settings stay.
    DbfRecordOpening view = opening;
    view.mode = 3;
    if (!VELTOMAINWINDOW::OPEN(table, view))
        return false;
    // Needs the base OPEN to have succeeded, because it reads the current row of the server.
    LOADRELATEDINFO();
    // Enabled explicitly after the base opening, since refreshing the status is the one action
    // allowed on a record opened for viewing.
    part<QPushButton>("REFRESHSTATUSBUTTON")->setEnabled(true);
    return true;
}

// Fills the three captions that are not bound to a field: user, status and flag. The bound
// controls do not update them, so this has to be called again whenever the row's values change.
void DWMAINSMSLOGDBF::LOADRELATEDINFO()
{
    VELTODBSERVER* table = server();
    if (!table)
        return;
    const auto whole = [table](const char* field) { return smsDbfWhole(table->fieldGet(QLatin1String(field))); };
    part<QLineEdit>("USERNAME")->setText(FHN(whole("SUSERID"), AppDoctorsArray()));
    part<QLineEdit>("STATUSNAME")->setText(smsStatusCaption(AppSmsProgramStatusList, int(whole("SSTATUSID"))));
    part<QLineEdit>("FLAGNAME")->setText(smsStatusCaption(AppSmsProviderStatusList, int(whole("SFLAGID"))));
}

void DWMAINSMSLOGDBF::REFRESHSTATUSBUTTON()
{
    VELTODBSERVER* table = server();
    if (!table || table->eof())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The last argument asks for the caution box, as the user is waiting for the answer about this
    // one message. The update comes back empty when no report could be read, and the row is then
    // left as it was.
    const auto update = smsFetchReport(smsDbfWhole(table->fieldGet(QStringLiteral("SMESSAGEID"))),
                                       table->fieldGet(QStringLiteral("SSENDDATE")).toDate(),
                                       table->fieldGet(QStringLiteral("SSENDTIME")).toString(), practiceNow().date(),
                                       practiceNow().toString(QStringLiteral("hh:mm")), true);
    if (update) {
        // Only the status fields are written; nothing typed is ever saved here.
        table->refresh();
        // Flag and status are written together so that they agree: provider code 7 goes in with
        // status 3, a wrong number.
        table->fieldPut(QStringLiteral("SFLAGID"), update->flag);
        table->fieldPut(QStringLiteral("SSTATUSID"), update->status);
        table->fieldPut(QStringLiteral("SLUPDDATE"), update->checkDate);
        table->fieldPut(QStringLiteral("SLUPDTIME"), update->checkTime);
        // For any other status the delivery fields are not touched, the same rule as in
        // smsLogStoreReport.
        if (update->status == SMS_STATUS_DELIVERED) {
            table->fieldPut(QStringLiteral("SDELIVDATE"), update->deliveryDate);
            table->fieldPut(QStringLiteral("SDELIVTIME"), update->deliveryTime);
        }
        // The controls are reloaded only after a successful commit; otherwise the window keeps
        // showing the earlier values. The bound fields come first, then the looked-up captions.
        if (table->VELTOCOMMIT()) {
            loadControls();
            LOADRELATEDINFO();
        }
    }
    // Matches the setOverrideCursor above. Qt stacks these cursors, so a return added between the
    // two calls would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

void DWMAINSMSLOGDBF::VELTOTRANSLATE()
{
    smsTranslateLogRecordPanel(m_panel);
}
