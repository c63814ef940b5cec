#include "clinical/FollowUpPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "clinical/ValueRanges.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/PracticeTime.h"
#include "core/RowChanges.h"
#include "controls/RightSle.h"
#include "fields/FieldCatalogue.h"
#include "fields/StepwiseGridModel.h"
#include "framework/CodeTables.h"
#include "framework/ControlGrid.h"
#include "framework/SqlRecordWindow.h"
#include "lookup/LookupArrays.h"
#include "model/ModelTables.h"
#include "model/TableDefs.h"
#include "patients/RelatedTabBrowser.h"
#include "sql/SqlLiterals.h"
#include "core/TextFunctions.h"

namespace {

QString followUpText(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QStringList followUpCaption(const char* text)
{
    const QString greek = followUpText(text);
    return {greek, greek, greek};
}

ControlKind followUpKind(FollowUpPiece piece)
{
    switch (piece) {
    case FollowUpPiece::Number:
        return ControlKind::Number;
    case FollowUpPiece::Check:
        return ControlKind::Check;
    case FollowUpPiece::Combo:
        return ControlKind::Combo;
    case FollowUpPiece::Memo:
        return ControlKind::Memo;
    case FollowUpPiece::Date:
        return ControlKind::Date;
    default:
        return ControlKind::Text;
    }
}

// {name, id} rows of a lookup array; the doctors' list is sorted by name with
// its blank row first.
void followUpLookupRows(ControlSpec& spec, const QString& tableClass, bool sorted)
{
    QList<QPair<QString, QVariant>> rows;
    for (const QVariant& entry : LOOKUPARRAY(tableClass)) {
        const QVariantList pair = entry.toList();
        if (pair.size() >= 2)
            rows.append({pair.at(0).toString(), pair.at(1)});
    }
    // An array not loaded still gives a list of codes, never of texts.
    if (rows.isEmpty())
        rows.append({QStringLiteral(" "), qint64(0)});
    if (sorted)
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            const bool blankA = a.second.toLongLong() == 0;
            const bool blankB = b.second.toLongLong() == 0;
            if (blankA != blankB)
                return blankA;
            return compareNames(a.first, b.first) < 0;
        });
    for (const auto& [text, id] : rows) {
        spec.choices << text;
        spec.values << id;
    }
}

// The wait pointer for as long as an operation of the page runs.
struct FollowUpBusy {
    FollowUpBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FollowUpBusy() { QApplication::restoreOverrideCursor(); }
    FollowUpBusy(const FollowUpBusy&) = delete;
    FollowUpBusy& operator=(const FollowUpBusy&) = delete;
};

// Tells the page when one of its edits loses the focus.
class FollowUpFocusWatch : public QObject {
public:
    explicit FollowUpFocusWatch(FollowUpPage* page) : QObject(page), m_page(page) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        // A field edit left at 0 (its entry cleared) holds no value, as a
        // plain edit left empty: a visit's 0 is a value never measured.
        if (auto* field = qobject_cast<RIGHTSLE*>(watched);
            field && field->kind() == RIGHTSLE::Kind::Numeric && !field->text().isEmpty() &&
            field->controlValue().toDouble() == 0) {
            const bool typed = field->isModified();
            field->setText(QString());
            field->setModified(typed);
        }
        if (auto* w = qobject_cast<QWidget*>(watched))
            m_page->EDITFOCUSCHANGE(w);
        return false;
    }

private:
    FollowUpPage* m_page;
};

} // namespace

FollowUpPage::FollowUpPage(const FollowUpPageDef& def, QObject* owner)
    : VELTOSQLPAGEWINDOW(qobject_cast<QWidget*>(owner)), m_def(def)
{
    setObjectName(followUpText(def.className));
    const TableDef* table = findModelTable(followUpText(def.tableClass));
    CTABLE = table ? followUpText(table->sqlName) : followUpText(def.tableClass);
    CKEYFIELDNAME = QStringLiteral("ID");
    CRELATIONMASTERFIELDNAME = QStringLiteral("ACode");
    CRELATIONDETAILFIELDNAME = QStringLiteral("ACode");
    const QString date = followUpText(def.dateColumn);
    ALISTCOLUMNS = {QStringLiteral("ID"), QStringLiteral("ACode"), date, followUpText(def.doctorColumn)};
    AORDERBY = {date + QStringLiteral(" DESC"), QStringLiteral("ID DESC")};
    LDISABLEWITHOUTROWS = true;
    LFOCUSFIRSTAFTERNEW = false;
    LSTORENEWATONCE = true; // New makes a stored visit, dated today for the doctor at work
    AWATCHEDTABLES = {QStringLiteral("Doctor")}; // the history list's doctor names
    setRecordWindow(qobject_cast<VELTOSQLMAINWINDOW*>(owner));
    build();
}

void FollowUpPage::POSTINIT()
{
    // The page's table object binds every column of its class, as any table
    // object does: a column the table lacks is named there with the whole
    // structure check offered, and the run ends; the page reads nothing.
    if (const std::unique_ptr<VELTOSQLTABLE> table = createTableClass(followUpText(m_def.tableClass));
        table && !table->missingColumns().isEmpty())
        return;
    VELTOSQLPAGEWINDOW::POSTINIT();
}

void FollowUpPage::build()
{
    auto* list = new RELATEDTABBROWSER(this, QStringLiteral("LIST"));
    const GridProfile profile = relatedTabProfile(m_def.gridKind);
    setBrowser(list, profile);
    list->setObjectName(QStringLiteral("ODCLIST"));
    list->horizontalHeader()->setStretchLastSection(true);
    layout()->removeWidget(list);
    m_named.insert(QStringLiteral("LIST"), list);

    auto* columns = new QHBoxLayout;
    qobject_cast<QBoxLayout*>(layout())->insertLayout(0, columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);
    left->addWidget(list, 1);
    auto* leftButtons = new QHBoxLayout;
    left->addLayout(leftButtons);
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 3);

    // The date and the doctor. The date edit is named apart from its column
    // but carried to and from it with the row like every bound control.
    auto* head = new QHBoxLayout;
    right->addLayout(head);
    const QString dateName = QStringLiteral("X") + followUpText(m_def.dateColumn).toUpper();
    const QString doctorName = followUpText(m_def.doctorColumn).toUpper();
    auto* dateLabel = new QLabel(QStringLiteral("Ημερομηνία"), this);
    head->addWidget(dateLabel);
    auto* dateEdit = new RIGHTSLE(this);
    dateEdit->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
    dateEdit->OverWrite = 2;
    dateEdit->setAlignment(Qt::AlignLeft);
    controls().add({dateName, ControlKind::Date, followUpCaption("Ημερομηνία"), followUpText(m_def.dateColumn)},
                   this, dateEdit);
    head->addWidget(dateEdit);
    head->addWidget(new QLabel(QStringLiteral("Ιατρός"), this));
    ControlSpec doctor(doctorName, ControlKind::Combo, followUpCaption("Ιατρός"), followUpText(m_def.doctorColumn));
    followUpLookupRows(doctor, QStringLiteral("DOCTOR"), true);
    m_doctor = qobject_cast<QComboBox*>(controls().add(doctor, this));
    m_lookups.append({doctorName, QStringLiteral("DOCTOR")});
    head->addWidget(m_doctor, 1);
    m_named.insert(dateName, dateEdit);
    m_named.insert(doctorName, m_doctor);
    m_order << dateEdit << m_doctor;

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("FollowUpBody"));
    right->addWidget(body, 1);
    ControlGrid grid(body, new QGridLayout(body));
    for (const FollowUpControl& row : m_def.controls) {
        const QString name = followUpText(row.name);
        const QString frame = followUpText(row.frame);
        const GridCell cell{row.row, row.col, row.rowSpan, row.colSpan};
        QWidget* made = nullptr;
        switch (row.piece) {
        case FollowUpPiece::Frame:
            made = grid.addFrame(name, followUpText(row.caption), frame, cell);
            break;
        case FollowUpPiece::Tabs:
            made = grid.addTabs(name, frame, cell);
            break;
        case FollowUpPiece::TabPage:
            made = grid.addTabPage(name, followUpText(row.caption), frame);
            break;
        default:
            made = makeControl(row, grid.parentFor(frame));
            grid.place(made, frame, cell);
        }
        m_named.insert(name.toUpper(), made);
    }
    grid.finish();

    // New, Delete and OK are tab stops after the page's controls, so a visit
    // is begun, stored and left by keys alone.
    const auto button = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* made = new QPushButton(QString::fromUtf8(caption), this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFocusPolicy(Qt::StrongFocus);
        connect(made, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        m_named.insert(QString::fromLatin1(name), made);
        return made;
    };
    QPushButton* newButton = button("NEWBUTTON", "Νέο", [this] { NEWBUTTON(); });
    QPushButton* deleteButton = button("DELETEBUTTON", "Διαγραφή", [this] { DELETEBUTTON(); });
    QPushButton* okButton = button("OKBUTTON", "OK", [this] { OKBUTTON(); });
    leftButtons->addWidget(newButton);
    leftButtons->addWidget(deleteButton);
    auto* bottom = new QHBoxLayout;
    right->addLayout(bottom);
    bottom->addStretch(1);
    bottom->addWidget(okButton);
    ADYNAMICCONTROLS << deleteButton << okButton;
    if (recordWindow() && recordWindow()->NUSERACTION == 3)
        newButton->setEnabled(false);

    auto* watch = new FollowUpFocusWatch(this);
    for (QWidget* w : std::as_const(m_order)) {
        if (auto* field = qobject_cast<RIGHTSLE*>(w)) {
            // The field edit types a number keystroke by keystroke, as its own text.
            field->installEventFilter(watch);
            connect(field, &RIGHTSLE::changed, this, [this] { PREVALIDATE(); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->installEventFilter(watch);
            connect(edit, &QLineEdit::textEdited, this, [this] { PREVALIDATE(); });
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            connect(combo, &QComboBox::activated, this, [this, combo] { LISTBOXSELECT(combo); });
        }
    }
    setWindowTitle(QStringLiteral("DataWindow Caption"));

    // Rows added to or renamed in the code tables show in the lists at once.
    QStringList tables;
    for (const LookupList& list : std::as_const(m_lookups))
        if (const TableDef* table = findModelTable(list.tableClass))
            tables << QString::fromLatin1(table->sqlName);
    tables.removeDuplicates();
    watchRowChanges(this, tables, [this](const QSet<QString>& told) { refillLookups(told); });
}

void FollowUpPage::refillLookups(const QSet<QString>& tables)
{
    for (const LookupList& list : std::as_const(m_lookups)) {
        const TableDef* table = findModelTable(list.tableClass);
        if (!table || !tables.contains(QString::fromLatin1(table->sqlName).toUpper()))
            continue;
        // Sorted by name here (as the pages show them), so a row of the
        // combo's own for a value the table lacks stays after the table's rows.
        ControlSpec rows(list.name, ControlKind::Combo, {});
        followUpLookupRows(rows, list.tableClass, true);
        controls().setChoices(list.name, rows.choices, rows.values);
    }
    LOOKUPSREFILLED();
}

QWidget* FollowUpPage::makeControl(const FollowUpControl& row, QWidget* parent)
{
    const QString name = followUpText(row.name);
    const QString column = followUpText(row.column);
    if (row.piece == FollowUpPiece::Label)
        return new QLabel(followUpText(row.caption), parent);
    if (row.piece == FollowUpPiece::Button) {
        auto* made = new QPushButton(followUpText(row.caption), parent);
        made->setObjectName(name);
        made->setFocusPolicy(Qt::ClickFocus);
        const QByteArray method(row.name);
        connect(made, &QPushButton::clicked, this, [this, method] { QMetaObject::invokeMethod(this, method.constData()); });
        return made;
    }
    std::shared_ptr<FIELDSPEC> spec;
    const QString tableClass = followUpText(m_def.tableClass);
    if (!column.isEmpty() && row.piece != FollowUpPiece::Date) {
        spec = createColumnSpec(tableClass, column);
        // Any value may stay empty: the pages test values only against their ranges.
        if (spec)
            spec->SETREQUIRED(false);
    }
    ControlSpec controlSpec(name, followUpKind(row.piece), followUpCaption(row.caption), column, spec);
    controlSpec.blankWhenZero = true; // a visit's 0 is a value never measured
    if (row.piece == FollowUpPiece::Number)
        controlSpec.editClass = QStringLiteral("RIGHTSLE"); // the number in its column's length and decimals
    if (row.lookup)
        followUpLookupRows(controlSpec, QString::fromLatin1(row.lookup), false);
    if (row.choices)
        for (const ChoiceEntry& entry : *row.choices) {
            controlSpec.choices << entry.text;
            controlSpec.values << entry.code;
        }
    QWidget* existing = nullptr;
    if (row.piece == FollowUpPiece::Date) {
        auto* edit = new RIGHTSLE(parent);
        edit->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
        edit->OverWrite = 2;
        existing = edit;
    }
    QWidget* made = controls().add(controlSpec, parent, existing);
    if (row.lookup) {
        // A list over a code table is wide enough to read a name, whatever
        // the table holds now, and grows with the names added later.
        auto* combo = qobject_cast<QComboBox*>(made);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(12);
        m_lookups.append({name, QString::fromLatin1(row.lookup)});
    }
    if (row.piece == FollowUpPiece::Check)
        qobject_cast<QCheckBox*>(made)->setText(QString());
    m_order << made;
    return made;
}

QWidget* FollowUpPage::control(const QString& name) const
{
    return m_named.value(name.toUpper());
}

QVariant FollowUpPage::FIELDGET(const QString& name) const
{
    QWidget* w = control(name);
    if (const ControlSpec* spec = const_cast<FollowUpPage*>(this)->controls().specOf(w); spec && !spec->column.isEmpty())
        return const_cast<FollowUpPage*>(this)->controls().value(*spec);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked();
    return w ? w->property("value") : QVariant();
}

void FollowUpPage::FIELDPUT(const QString& name, const QVariant& value)
{
    ControlTable::putAsUser(control(name), value);
}

// --- the hooks -------------------------------------------------------------------

void FollowUpPage::POSTAPPEND()
{
    // A new visit: today, for the doctor working with the program. Shown as
    // loaded values: the row stored at once holds them, and what is typed
    // afterwards is an edit of that row.
    ApplicationControl* app = applicationControl();
    const qint64 doctor = app ? app->currentDoctorId() : 0;
    QHash<QString, QVariant> row{{followUpText(m_def.dateColumn).toUpper(), DATE2SQL(practiceNow().date())},
                                 {followUpText(m_def.doctorColumn).toUpper(), doctor}};
    for (const ControlSpec& spec : controls().specs())
        if (spec.kind == ControlKind::Check && !spec.column.isEmpty())
            row.insert(spec.column.toUpper(), 0); // an unticked box is no entry
    controls().load(row);
    PREVALIDATE();
    if (QWidget* focus = m_def.focusAfterNew ? control(QString::fromLatin1(m_def.focusAfterNew)) : nullptr)
        focus->setFocus();
}

void FollowUpPage::POSTRECORDMOVE()
{
    // The colours of the tested values follow the visit shown.
    PREVALIDATE();
}

void FollowUpPage::PRECOMMIT() {}

bool FollowUpPage::PRERECORDMOVE()
{
    // Moving to another visit stores the one shown first, as leaving does.
    return mayLeavePage();
}

void FollowUpPage::PREVALIDATE()
{
    for (QWidget* w : std::as_const(m_order))
        if (qobject_cast<QLineEdit*>(w))
            CHECKVALUERANGE(w, false);
}

void FollowUpPage::LISTBOXSELECT(QWidget* control)
{
    if (control != m_doctor || !m_doctor)
        return;
    // The visit's row of the list shows the doctor just picked, before the
    // visit is stored (its second column is the doctor's name).
    auto* rows = OBROWSEWINDOW ? qobject_cast<GRANULARITYDATABROWSER*>(OBROWSEWINDOW->model()) : nullptr;
    if (rows && currentRow() >= 0)
        rows->setBufferedValue(currentRow(), 1, FHN(m_doctor->currentData(), AppDoctorsArray()));
}

void FollowUpPage::EDITFOCUSCHANGE(QWidget*) {}

bool FollowUpPage::DATAVALIDATION()
{
    // Every refused value is told, in control order; the focus ends on the last.
    bool valid = true;
    for (QWidget* w : std::as_const(m_order))
        if (qobject_cast<QLineEdit*>(w) && !CHECKVALUERANGE(w, true))
            valid = false;
    return valid;
}

// --- storing -----------------------------------------------------------------------

bool FollowUpPage::saveShown()
{
    if (!newPending() && controls().changedColumns().isEmpty())
        return controls().validate() && DATAVALIDATION();
    return SAVEBUTTON();
}

bool FollowUpPage::store()
{
    const bool stored = saveShown();
    if (stored) {
        markTab();
        return true;
    }
    // The tab control asks the page again within the same click: the answer
    // stands without a second message.
    m_refusedNow = true;
    QTimer::singleShot(0, this, [this] { m_refusedNow = false; });
    return false;
}

void FollowUpPage::markTab()
{
    // The visits just read again are the patient's rows of this page's
    // table: the tab's mark follows them, with no count of its own.
    VELTOSQLMAINWINDOW* window = recordWindow();
    if (window && window->LTABSHOWCHECKS)
        window->TABSETIMAGE(objectName(), rowCount() > 0 ? 1 : 0);
}

bool FollowUpPage::OKBUTTON()
{
    FollowUpBusy busy;
    m_refusedNow = false;
    return store();
}

bool FollowUpPage::mayLeavePage()
{
    if (std::exchange(m_refusedNow, false))
        return false;
    if (!hasUnsavedChanges())
        return true;
    return store();
}

void FollowUpPage::NEWBUTTON()
{
    // The visit shown is stored first, with the same checks as OK: a value
    // outside its permitted range is never stored, not even on the way to a
    // new visit. The new visit is then stored at once and shown from the
    // rows read again, and the tab's mark follows them.
    m_refusedNow = false;
    if (!store())
        return;
    VELTOSQLPAGEWINDOW::NEWBUTTON();
    markTab();
}

bool FollowUpPage::DELETEBUTTON()
{
    const bool deleted = VELTOSQLPAGEWINDOW::DELETEBUTTON();
    if (deleted)
        markTab();
    return deleted;
}

// --- registration ------------------------------------------------------------------

void registerFollowUpPage(const FollowUpPageDef& def, FollowUpFactory factory)
{
    if (!factory)
        factory = [](const FollowUpPageDef& d, QObject* owner) { return new FollowUpPage(d, owner); };
    ClassRegistry::add(followUpText(def.className), QStringLiteral("VELTOSQLPAGEWINDOW"),
                       [def, factory](QObject* owner) -> QObject* {
                           FollowUpPage* page = factory(def, owner);
                           if (page)
                               page->POSTINIT();
                           return page;
                       });
}
