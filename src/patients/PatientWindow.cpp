#include "patients/PatientWindow.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RowChanges.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/StandardMenu.h"
#include "model/ModelTables.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlReserveKey.h"

TOLVARIN_REGISTER_CLASS(DWASTHEN, VELTOSQLMAINWINDOW, QWidget)

namespace {

// The row's columns that the identity pages edit as dates (dd-mm-yyyy edits
// of their own, outside the row's binding): the window keeps one hidden bound
// date control per column and moves the page's date into it before saving.
struct DateColumn {
    const char* edit;   // the page's date edit
    const char* column; // the row's column
    const char* hidden; // the window's bound control
};
constexpr DateColumn DATE_COLUMNS[] = {
    {"XAYEAR", "AYear", "ROWAYEAR"},
    {"XACOME", "ACome", "ROWACOME"},
    {"XASAKDATE", "ASakdate", "ROWASAKDATE"},
};

QString codeText(const QVariant& code)
{
    return QString::number(code.toLongLong());
}

// A header field filled by code, as typed: a text longer than its column is
// refused with the field named, never cut.
void putHeaderText(ControlTable& controls, const char* name, const QVariant& value)
{
    QWidget* field = controls.widget(QString::fromLatin1(name));
    const ControlSpec* spec = controls.specOf(field);
    ControlTable::putAsUser(field, value.toString(), spec ? GLT(spec->caption) : QString());
}

} // namespace

DWASTHEN::DWASTHEN(QWidget* owner) : VELTOSQLMAINWINDOW(owner)
{
    CTABLE = QStringLiteral("Asthen");
    STABLECLASS = QStringLiteral("ASTHEN");
    CKEYFIELDNAME = QStringLiteral("ACode");
    CINSERTINTO = QStringLiteral("Insert Into Asthen Default Values");
    LDYNAMICTABS = true;
    // The history tables, and the appointments and documents: what a new
    // patient left behind goes with it when the patient is given up.
    for (const char* table : {"Agia", "Cure", "Exetas", "KlPict", "Nefro", "Neuro", "Oftalm", "Ajenda", "Documents"})
        ADETAILINFORMATION.append({QString::fromLatin1(table), QStringLiteral("ACode"), QString()});
    BWINDOWCAPTION = [this]() -> QVariant {
        if (NUSERACTION == 1)
            return QStringLiteral("Νέος Ασθενής #") + codeText(XKEYFIELDVALUE);
        return row().value(QStringLiteral("AOnepon")).toString().trimmed() + QStringLiteral(" #") +
               codeText(row().value(QStringLiteral("ACode")));
    };

    QList<ControlSpec> header = {
        {QStringLiteral("ACODE"), ControlKind::Number, {QStringLiteral("Κωδικός"), QStringLiteral("Code"), QStringLiteral("Kod")},
         QStringLiteral("ACode"), std::make_shared<ASTHEN_ACODE>()},
        {QStringLiteral("ACODE2"), ControlKind::Text,
         {QStringLiteral("Κωδικός-2"), QStringLiteral("Code-2"), QStringLiteral("Kod-2")}, QStringLiteral("ACode2"),
         std::make_shared<ASTHEN_ACODE2>()},
        {QStringLiteral("AONEPON"), ControlKind::Text,
         {QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Full Name"), QStringLiteral("Adı Soyadı")},
         QStringLiteral("AOnepon"), std::make_shared<ASTHEN_AONEPON>()},
        {QStringLiteral("AFATHER"), ControlKind::Text,
         {QStringLiteral("Πατρ/μο"), QStringLiteral("Father"), QStringLiteral("Baba Adı")}, QStringLiteral("AFather"),
         std::make_shared<ASTHEN_AFATHER>()},
    };
    for (const DateColumn& date : DATE_COLUMNS)
        header.append({QString::fromLatin1(date.hidden), ControlKind::Date, {QString::fromLatin1(date.column)},
                       QString::fromLatin1(date.column)});
    declareControls(header);
    for (const DateColumn& date : DATE_COLUMNS)
        m_form->setRowVisible(control(QString::fromLatin1(date.hidden)), false);
    if (auto* code = qobject_cast<QLineEdit*>(control(QStringLiteral("ACODE")))) {
        code->setReadOnly(true);
        code->setFocusPolicy(Qt::ClickFocus);
        QFont bold = code->font();
        bold.setBold(true);
        code->setFont(bold);
    }

    addButton(QStringLiteral("PRINTBUTTON"),
              {QStringLiteral("Εκτύπωση..."), QStringLiteral("Print..."), QStringLiteral("Yazdır...")},
              [this] { PRINTBUTTON(); });
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("CancelButton")))
        exit->setText(GLT({QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")}));

    // The first identity page is made now, so the row's load covers its
    // controls; the others load themselves when their tabs are first shown.
    TABSETUP();
}

DWASTHEN::~DWASTHEN()
{
    // A window that goes without its close (OK or Exit) gives its new patient up.
    if (!m_closed)
        removeUnsavedRow();
    if (m_registeredNew)
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
}

bool DWASTHEN::OPEN(const RecordOpening& opening)
{
    if (!MENU)
        setMENU(newStandardMenu(this));
    if (opening.mode != 1) {
        if (!VELTOSQLMAINWINDOW::OPEN(opening))
            return false;
    } else {
        // The row is written at OK: the window holds only the code taken for it.
        NUSERACTION = 1;
        LLOCKEDSERVERS = opening.lockedServers;
        OFINDWINDOWBROWSER = opening.browser;
        m_newCode = VELTOSQLRESERVEKEY(CTABLE, CKEYFIELDNAME);
        if (m_newCode <= 0) {
            close();
            return false;
        }
        XKEYFIELDVALUE = m_newCode;
        PREPAREROW();
        LALLOWOPENWINDOW = true;
        m_controls.load(newRowValues());
        SETWINDOWCAPTION();
        if (!LOPENASMODAL) {
            REGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
            m_registeredNew = true;
        }
    }
    // The window edits one patient: no find or record-movement commands;
    // printing is its own, from the menu and the toolbar alike.
    if (VELTOMENU* menu = MENU.data(); isStandardMenu(menu)) {
        DISABLEEDITITEMS(menu);
        DISABLEMOVEITEMS(menu);
        menu->ENABLEITEM(QStringLiteral("PRINTBUTTON"), true);
    }
    TABSETALLPAGEIMAGES();
    fillDates();
    if (QWidget* page = TABPAGE(QStringLiteral("TABCONTROLASTHENID"));
        page && page->metaObject()->indexOfMethod("SHOWAGE()") >= 0)
        QMetaObject::invokeMethod(page, "SHOWAGE");
    if (QWidget* code2 = control(QStringLiteral("ACODE2")))
        code2->setFocus();
    return true;
}

QVariant DWASTHEN::ACODE() const
{
    return NUSERACTION == 1 ? QVariant(XKEYFIELDVALUE) : row().value(QStringLiteral("ACode"));
}

QVariant DWASTHEN::ACODE2() const
{
    return qobject_cast<QLineEdit*>(control(QStringLiteral("ACODE2")))->text();
}

void DWASTHEN::ACODE2(const QVariant& value)
{
    putHeaderText(m_controls, "ACODE2", value);
}

QVariant DWASTHEN::AONEPON() const
{
    return qobject_cast<QLineEdit*>(control(QStringLiteral("AONEPON")))->text();
}

void DWASTHEN::AONEPON(const QVariant& value)
{
    putHeaderText(m_controls, "AONEPON", value);
}

QVariant DWASTHEN::AFATHER() const
{
    return qobject_cast<QLineEdit*>(control(QStringLiteral("AFATHER")))->text();
}

void DWASTHEN::AFATHER(const QVariant& value)
{
    putHeaderText(m_controls, "AFATHER", value);
}

// --- dates of the identity pages

QDate DWASTHEN::dateOf(const char* editName) const
{
    QWidget* edit = findChild<QWidget*>(QString::fromLatin1(editName));
    if (!edit)
        return {};
    const QVariant value = edit->metaObject()->userProperty().read(edit);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default: {
        bool ok = true;
        const QDate date = ControlTable::parseDate(value.toString(), &ok);
        return ok ? date : QDate();
    }
    }
}

void DWASTHEN::setDateOf(const char* editName, const QDate& date)
{
    QWidget* edit = findChild<QWidget*>(QString::fromLatin1(editName));
    if (!edit)
        return;
    const QMetaProperty user = edit->metaObject()->userProperty();
    if (user.typeId() == QMetaType::QString)
        user.write(edit, date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    else
        user.write(edit, date);
}

void DWASTHEN::fillDates(const QWidget* within)
{
    for (const DateColumn& date : DATE_COLUMNS) {
        const QWidget* edit = findChild<QWidget*>(QString::fromLatin1(date.edit));
        if (within && (!edit || !within->isAncestorOf(edit)))
            continue;
        setDateOf(date.edit, NUSERACTION == 1 ? QDate() : SQL2DATE(row().value(QString::fromLatin1(date.column))));
    }
}

QHash<QString, QVariant> DWASTHEN::newRowValues() const
{
    // The controls show what the row will hold when the user leaves them:
    // the table's default 0 for numbers and logicals, nothing for texts.
    QHash<QString, QVariant> values;
    for (const QString& column : m_controls.boundColumns()) {
        const std::unique_ptr<FIELDSPEC> spec = createColumnSpec(STABLECLASS, column);
        if (spec && (spec->type() == QLatin1Char('N') || spec->type() == QLatin1Char('L')))
            values.insert(column.toUpper(), 0);
    }
    values.insert(CKEYFIELDNAME.toUpper(), m_newCode);
    return values;
}

void DWASTHEN::identityPageMade(QWidget* page)
{
    // The page loaded itself from the row read (an edit, or a new patient
    // already written); a new patient's page shows what the row will hold.
    if (NUSERACTION == 1 && !m_rowInserted)
        m_controls.load(newRowValues(), page);
    fillDates(page);
}

bool DWASTHEN::ownEntriesChanged() const
{
    // What the date edits show against the row, whether typed or put there
    // by code (a picker, the emptying of a date the row cannot hold); a text
    // that is no date reads as none.
    for (const DateColumn& date : DATE_COLUMNS) {
        if (!findChild<QLineEdit*>(QString::fromLatin1(date.edit)))
            continue;
        const QDate stored =
            NUSERACTION == 1 ? QDate() : SQL2DATE(row().value(QString::fromLatin1(date.column)));
        if (dateOf(date.edit) != stored)
            return true;
    }
    return false;
}

void DWASTHEN::PRECOMMIT()
{
    // A page without its date edit leaves the column as it was read.
    for (const DateColumn& date : DATE_COLUMNS) {
        if (!findChild<QWidget*>(QString::fromLatin1(date.edit)))
            continue;
        auto* hidden = qobject_cast<QLineEdit*>(control(QString::fromLatin1(date.hidden)));
        QDate value = dateOf(date.edit);
        if (value.isValid() && !ControlTable::inDateRange(value))
            value = QDate(); // never stored; the checks before saving refuse it
        const QString text = value.isValid() ? value.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        if (hidden && hidden->text() != text) {
            hidden->setText(text);
            hidden->setModified(true);
        }
    }
}

// --- the new patient's row

bool DWASTHEN::insertNewRow(bool closing)
{
    QHash<QString, QVariant> values = m_controls.changedValues();
    QStringList columns{CKEYFIELDNAME};
    QVariantList params{m_newCode};
    QStringList marks{QStringLiteral("?")};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(CKEYFIELDNAME, Qt::CaseInsensitive) == 0)
            continue;
        columns << it.key(); // the names of the window's own controls
        params << it.value();
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(CTABLE, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // A row written meanwhile with this code (by another workstation, or
    // imported) leaves it taken: the patient goes in with the next free code,
    // and the user is told which.
    const qint64 taken = m_newCode;
    for (int attempt = 0;; ++attempt) {
        SQLStatement insert(sql, nullptr, params);
        bool clash = false;
        if (insert.executeAllowingUniqueViolation(&clash))
            break;
        if (!clash || attempt == 2)
            return false; // reported (a clash again and again: told below); the entries stay
        const qint64 next = VELTOSQLRESERVEKEY(CTABLE, CKEYFIELDNAME);
        if (next <= 0)
            return false;
        takeNewCode(next);
        params[0] = next;
    }
    m_rowInserted = true;
    noteRowChanged(CTABLE, m_newCode);
    noteRowInserted();
    // The row as stored becomes the row read: later changes are edits of it.
    // A window closing on the insert has no later changes: its entries are
    // what was stored (values put meanwhile still go in as an edit).
    if (closing && !hasPutValues())
        m_controls.takeShownAsLoaded();
    else
        REFRESHDATA();
    if (m_newCode != taken)
        MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
               GLT({QStringLiteral("Ο κωδικός %1 δόθηκε στο μεταξύ σε άλλον ασθενή.").arg(taken) + CR +
                        QStringLiteral("Ο ασθενής αποθηκεύτηκε με τον κωδικό %1.").arg(m_newCode),
                    QStringLiteral("The code %1 was given to another patient meanwhile.").arg(taken) + CR +
                        QStringLiteral("The patient was saved with the code %1.").arg(m_newCode),
                    QStringLiteral("The code %1 was given to another patient meanwhile.").arg(taken) + CR +
                        QStringLiteral("The patient was saved with the code %1.").arg(m_newCode)}),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}

void DWASTHEN::takeNewCode(qint64 code)
{
    if (m_registeredNew)
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
    m_newCode = code;
    XKEYFIELDVALUE = code;
    if (m_registeredNew)
        REGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
    if (auto* shown = qobject_cast<QLineEdit*>(control(QStringLiteral("ACODE"))))
        shown->setText(QString::number(code));
    SETWINDOWCAPTION();
}

void DWASTHEN::removeUnsavedRow()
{
    if (NUSERACTION != 1 || !m_rowInserted || !LALLOWOPENWINDOW)
        return;
    deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, XKEYFIELDVALUE, ADETAILINFORMATION, LOG_CANCEL_NEW,
                            CLOGDESCRIPTION);
    m_rowInserted = false;
}

void DWASTHEN::CLOSE()
{
    m_closed = true;
    if (m_registeredNew) {
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
        m_registeredNew = false;
    }
    VELTOSQLMAINWINDOW::CLOSE();
}

namespace patientwindow {

QList<QWidget*> GETALLCONTROLS(const QWidget* window)
{
    if (!window)
        return {};
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    const QWidget* surface = sub && sub->widget() ? sub->widget() : window;
    return surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void SETCONTROLSDISABLE(const QWidget* window, bool disable)
{
    for (QWidget* control : GETALLCONTROLS(window)) {
        QPalette palette = control->palette();
        palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
        control->setPalette(palette);
        control->setEnabled(!disable);
    }
}

} // namespace patientwindow
