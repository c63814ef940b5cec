#include "agenda/AppointmentDayView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "agenda/AppointmentDialog.h"
#include "agenda/DoctorChoices.h"
#include "controls/DateTimeFunctions.h"
#include "controls/RefusedEntry.h"
#include "controls/RightSle.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RowChanges.h"
#include "fields/FieldCatalogue.h"
#include "framework/SqlRowsModel.h"
#include "framework/StandardMenu.h"
#include "grid/RowHeights.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_CLASS(VAVIZUZEZEZITOLVARIN, VELTOSQLFINDWINDOW, QWidget)

namespace {

// Columns of the list: what the grid shows first, then what the window reads.
enum DayViewColumn { PatientColumn, NotesColumn, DoctorColumn, FirstHiddenColumn };

const QStringList& dayViewColumns() {
    static const QStringList columns = {
        QStringLiteral(
            "(SELECT TRIM(AOnepon) FROM Asthen WHERE Asthen.ACode = Ajenda.ACode) AS PatientName"),
        QStringLiteral("Notes"),
        QStringLiteral(
            "(SELECT TRIM(BaName) FROM Doctor WHERE Doctor.BaId = Ajenda.DoctorID) AS DoctorName"),
        QStringLiteral("ID"),
        QStringLiteral("ACode"),
        QStringLiteral("ADate"),
        QStringLiteral("DoctorID")};
    return columns;
}

// What the rows show of the tables they read by key: the row's column that
// holds the key, and the column shown (upper case, as notices name it).
struct ShownByKey {
    const char* table;
    const char* rowColumn;
    const char* shown;
};
constexpr ShownByKey kShownByKey[] = {{"Asthen", "ACode", "AONEPON"}, {"Doctor", "DoctorID", "BANAME"}};

// More bookings told at once than this are not looked up one by one: the day is read again.
constexpr int kBookingsLookedUp = 50;

// A key told (as text) against a key read: numbers as numbers, as a server
// may give 12 as 12.0.
bool sameKey(const QVariant& read, const QVariant& told) {
    bool readNumber = false;
    bool toldNumber = false;
    const double a = read.toString().trimmed().toDouble(&readNumber);
    const double b = told.toString().trimmed().toDouble(&toldNumber);
    if (readNumber && toldNumber)
        return a == b;
    return read.toString().trimmed() == told.toString().trimmed();
}

qint64 loggedInDoctor() {
    ApplicationControl* app = applicationControl();
    return app ? app->currentDoctorId() : 0;
}

void enableItems(VELTOMENU* menu, std::initializer_list<const char*> items, bool enable) {
    for (const char* item : items) {
        if (enable)
            menu->ENABLEITEM(QString::fromLatin1(item));
        else
            menu->DISABLEITEM(QString::fromLatin1(item));
    }
}

} // namespace

MENUPOPUPAJENDAFINDBROWSER::MENUPOPUPAJENDAFINDBROWSER(QObject* owner) : VELTOMENU(owner) {
    m_items = new VELTOMENU(owner);
    m_items->ADDITEM(QStringLiteral("Καρτέλα Ασθενούς"), QStringLiteral("EDITASTHEN"), {}, 0, false,
                     false, false, 64);
    m_items->ADDSEPARATOR();
    m_items->ADDITEM(QStringLiteral("Νέο Ραντεβού"), QStringLiteral("NEWBUTTON"), {}, 0, false,
                     false, false, 6);
    m_items->ADDSEPARATOR();
    m_items->ADDITEM(QStringLiteral("Μεταβολή Ραντεβού"), QStringLiteral("EDITBUTTON"), {}, 0,
                     false, false, false, 7);
    m_items->ADDITEM(QStringLiteral("Διαγραφή Ραντεβού"), QStringLiteral("DELETEBUTTON"), {}, 0,
                     false, false, false, 87);
    ADDMENU(QStringLiteral("DUMMY"), m_items);
}

VAVIZUZEZEZITOLVARIN::VAVIZUZEZEZITOLVARIN(QWidget* owner) : VELTOSQLFINDWINDOW(owner) {
    CTABLE = QStringLiteral("Ajenda");
    STABLECLASS = QStringLiteral("AJENDA");
    CKEYFIELDNAME = QStringLiteral("ID"); // deleted and logged by its own key
    ACOLUMNS = dayViewColumns();
    ACAPTIONS = {QStringLiteral("Ασθενής"), QStringLiteral("Σχόλια"), QStringLiteral("Ιατρός")};
    // Bookings of one day and doctor keep the order they were made in.
    CCUSTOMORDERBY = {QStringLiteral("ADate"), QStringLiteral("DoctorID"), QStringLiteral("ID")};
    LUSECUSTOMFILTERING = true;
    LSEARCHATOPEN = true;
    LMUTENOTFOUNDMESSAGE = true; // a day without appointments is no error
    // The rows carry the patients' and the doctors' names.
    AWATCHEDTABLES = {QStringLiteral("Asthen"), QStringLiteral("Doctor")};

    // The filter row of the window's resource.
    auto* filters = new QWidget(m_body);
    if (std::optional<DialogResourceSpec> spec =
            DialogResource::load(QStringLiteral("VAVizuZezeziTolvarin"))) {
        spec->units.setHeight(21);
        DialogResource::build(filters, *spec);
        filters->setMaximumWidth(QWIDGETSIZE_MAX);
        filters->setMinimumWidth(0);
    }
    m_bodyLayout->insertWidget(0, filters);
    setWindowTitle(QStringLiteral("Διαχείριση Ραντεβού"));
    m_doctor = DialogResource::control<QComboBox>(filters, QStringLiteral("SF_DOCTORID"));
    m_enableDoctor = DialogResource::control<QPushButton>(filters, QStringLiteral("ENABLEDOCTOR"));
    m_date = DialogResource::control<RIGHTSLE>(filters, QStringLiteral("SF_DATE"));
    m_dayName = DialogResource::control<QLabel>(filters, QStringLiteral("CNAMEOFDATE"));
    m_date->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    QFont bold = m_doctor->font();
    bold.setBold(true);
    m_doctor->setFont(bold);
    m_date->setFont(bold);
    m_dayName->setFont(bold);
    fillDoctorList(m_doctor);
    connect(m_enableDoctor, &QPushButton::clicked, this, [this] { ENABLEDOCTOR(); });
    // A doctor picked from the open list is a choice; the arrow keys on the
    // closed list only step through the names until Return or leaving it.
    connect(m_doctor, &QComboBox::activated, this, [this] {
        if (std::exchange(m_popupChoice, false))
            commitDoctorChoice();
    });
    m_doctor->view()->installEventFilter(this);
    m_doctor->view()->viewport()->installEventFilter(this);
    const QList<QPair<QString, void (VAVIZUZEZEZITOLVARIN::*)()>> days = {
        {QStringLiteral("GOBACKBUTTON"), &VAVIZUZEZEZITOLVARIN::GOBACKBUTTON},
        {QStringLiteral("GOTODAYBUTTON"), &VAVIZUZEZEZITOLVARIN::GOTODAYBUTTON},
        {QStringLiteral("GONEXTBUTTON"), &VAVIZUZEZEZITOLVARIN::GONEXTBUTTON}};
    for (const auto& [name, move] : days)
        connect(DialogResource::control<QPushButton>(filters, name), &QPushButton::clicked, this,
                move);
    m_doctor->installEventFilter(this);
    m_enableDoctor->installEventFilter(this);
    m_date->installEventFilter(this);

    // The initial filter: the doctor logged in and today.
    m_filterDoctor = loggedInDoctor();
    setDoctorListValue(m_doctor, m_filterDoctor);
    m_filterDoctor = doctorListValue(m_doctor);
    setSF_DATE(practiceNow().date());
    m_date->setModified(false);
    // A day the edit's own keys or calendar put in is read at once, as a
    // typed one is on Enter; the weekday follows the day read.
    connect(m_date, &RIGHTSLE::datePicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { dateConfirmed(); }, Qt::QueuedConnection); });
    auto* menu = newStandardMenu(this);
    setMENU(menu);

    POSTINIT({});
    // One day of one doctor in the order booked: no other order, no record
    // movement.
    menu->DISABLEITEM(QStringLiteral("CHANGEINDEX"));
    DISABLEMOVEITEMS(menu);

    // The base's search and view buttons have no place here; New, Edit and
    // the double click open the appointment dialog.
    for (const char* hidden : {"SearchButton", "ViewButton"})
        if (auto* button = m_body->findChild<QPushButton*>(QLatin1String(hidden)))
            button->hide();
    const QList<QPair<QString, QString>> captions = {
        {QStringLiteral("NewButton"), QStringLiteral("Νέα Εγγραφή")},
        {QStringLiteral("EditButton"), QStringLiteral("Μεταβολή")},
        {QStringLiteral("DeleteButton"), QStringLiteral("Διαγραφή")},
        {QStringLiteral("CancelButton"), QStringLiteral("Εξοδος")}};
    for (const auto& [name, caption] : captions)
        if (auto* button = m_body->findChild<QPushButton*>(name))
            button->setText(caption);
    auto* newButton = m_body->findChild<QPushButton*>(QStringLiteral("NewButton"));
    auto* editButton = m_body->findChild<QPushButton*>(QStringLiteral("EditButton"));
    disconnect(newButton, &QPushButton::clicked, this, nullptr);
    disconnect(editButton, &QPushButton::clicked, this, nullptr);
    connect(newButton, &QPushButton::clicked, this, [this] { NEWBUTTON(); });
    connect(editButton, &QPushButton::clicked, this, [this] { EDITBUTTON(); });
    disconnect(browser(), &QTableView::doubleClicked, this, nullptr);
    connect(browser(), &QTableView::doubleClicked, this, [this] { EDITBUTTON(); });
    // The list, made with the base before the filter row above it, comes
    // after that row in the Tab order, as it does on the screen.
    QWidget::setTabOrder(DialogResource::control<QPushButton>(filters, QStringLiteral("GONEXTBUTTON")), browser());

    m_popup = new MENUPOPUPAJENDAFINDBROWSER(this);
    browser()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        enablePopupItems();
        m_popup->SHOWASPOPUPOLD(this, browser()->viewport()->mapToGlobal(at));
    });

    // Every search resets the model; the columns and the weekday of the
    // day listed are set after each.
    connect(rows(), &QAbstractItemModel::modelReset, this, [this] {
        PREPAREDATABROWSER();
        enableMenuItems();
        showDay();
    });
    // A doctor renamed or added in the code tables shows in the list.
    watchRowChanges(this, {QStringLiteral("Doctor")}, [this](const QSet<QString>&) {
        const QSignalBlocker quiet(m_doctor);
        const qint64 shown = SF_DOCTORID();
        fillDoctorList(m_doctor);
        setDoctorListValue(m_doctor, shown);
    });
    PREPAREDATABROWSER();
    enableMenuItems();
    showDay();
    LENABLEDDOCTOR = false;
    m_doctor->setEnabled(false);
    // The date takes the focus once the window is shown in the work area:
    // taken now, it would make the window active before the area holds it.
    QTimer::singleShot(0, m_date, [date = m_date] {
        if (date->isVisible())
            date->setFocus();
    });
    resize(DialogResource::toPixels(QSize(604, 317), font()));
}

qint64 VAVIZUZEZEZITOLVARIN::SF_DOCTORID() const {
    return doctorListValue(m_doctor);
}

void VAVIZUZEZEZITOLVARIN::setSF_DOCTORID(qint64 code) {
    setDoctorListValue(m_doctor, code);
}

QDate VAVIZUZEZEZITOLVARIN::SF_DATE() const {
    return m_date->controlValue().toDate();
}

void VAVIZUZEZEZITOLVARIN::setSF_DATE(const QDate& date) {
    m_date->setControlValue(date);
}

FindCondition VAVIZUZEZEZITOLVARIN::CREATEWHERE() {
    keepListedDayOverRefused();
    FindCondition where;
    m_listedDay = SF_DATE();
    if (m_filterDoctor != 0)
        where.add(QStringLiteral("DoctorID = ?"), {m_filterDoctor});
    // Appointments are stored at midnight of their day.
    if (SF_DATE().isValid())
        where.add(QStringLiteral("ADate = ?"), {DATE2SQL(SF_DATE())});
    return where;
}

void VAVIZUZEZEZITOLVARIN::keepListedDayOverRefused() {
    // A date refused in the edit (no such day, half typed) is never read: a
    // reading meanwhile (after a booking, another doctor) lists the day
    // listed before, and a new appointment proposes it, with the edit showing
    // it again, so the rows, the weekday and the date shown always agree.
    if (!m_date->typedDateProblem().isEmpty())
        setSF_DATE(m_listedDay);
}

void VAVIZUZEZEZITOLVARIN::showDay() {
    m_dayName->setText(VELTOSHOWDAY(m_listedDay));
}

void VAVIZUZEZEZITOLVARIN::dateConfirmed() {
    // A date half typed stays as it is; a whole one (or none: every day)
    // that is not the day listed is read.
    const QDate day = SF_DATE();
    const bool empty = m_date->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty();
    if ((!day.isValid() && !empty) || day == m_listedDay)
        return;
    SEARCHBUTTON();
}

void VAVIZUZEZEZITOLVARIN::commitDoctorChoice() {
    if (SF_DOCTORID() != m_filterDoctor || m_doctor->currentText().trimmed().isEmpty())
        LISTBOXSELECT();
}

void VAVIZUZEZEZITOLVARIN::GOTODATE(int step) {
    QDate day = SF_DATE();
    if (step == 0 || !day.isValid())
        day = practiceNow().date();
    else
        day = day.addDays(step);
    setSF_DATE(day);
    SEARCHBUTTON();
    m_date->setFocus();
}

void VAVIZUZEZEZITOLVARIN::LISTBOXSELECT() {
    // A choice made in the list keeps the focus there after the reading.
    if (m_doctor->hasFocus())
        VELTOSQLFINDWINDOW::LISTBOXSELECT(m_doctor);
    const qint64 chosen = SF_DOCTORID();
    if (chosen == 0) {
        MSGBOX(QStringLiteral("Προσοχή!"), QStringLiteral("Πρέπει να επιλέξετε Ιατρό..."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        setSF_DOCTORID(m_filterDoctor);
        m_doctor->setFocus();
        return;
    }
    // Only the view follows the choice; the doctor logged in stays.
    m_filterDoctor = chosen;
    SEARCHBUTTON();
    PREPAREDATABROWSER();
}

void VAVIZUZEZEZITOLVARIN::PREPAREDATABROWSER() {
    QTableView* view = browser();
    if (rows()->columnCount() <= DoctorColumn)
        return; // nothing was read
    for (int column = FirstHiddenColumn; column < rows()->columnCount(); ++column)
        view->setColumnHidden(column, true);
    // The doctor's name is shown only while the list shows every doctor.
    view->setColumnHidden(DoctorColumn,
                          m_filterDoctor != 0 && !m_doctor->currentText().trimmed().isEmpty());
    const int character = view->fontMetrics().averageCharWidth();
    view->setColumnWidth(PatientColumn, 30 * character);
    view->setColumnWidth(DoctorColumn, 20 * character);
    view->horizontalHeader()->setSectionResizeMode(NotesColumn, QHeaderView::Stretch);
    view->setWordWrap(true);
    // Rows as high as their notes, at most three lines.
    const int most = 3 * view->fontMetrics().lineSpacing() + 6;
    view->verticalHeader()->setMaximumSectionSize(most);
    fitRowsToColumnText(view, [] { return int(NotesColumn); }, most);
}

QVariant VAVIZUZEZEZITOLVARIN::selectedValue(const QString& column) const {
    const QModelIndex current = browser()->currentIndex();
    return current.isValid() ? rows()->value(current.row(), column) : QVariant();
}

void VAVIZUZEZEZITOLVARIN::DIALOGMANAGER(int mode) {
    commitDoctorChoice(); // the dialog proposes the doctor listed
    keepListedDayOverRefused(); // and the day listed
    qint64 patient = 0;
    qint64 id = 0;
    if (mode == 2) {
        if (!browser()->currentIndex().isValid())
            return;
        patient = selectedValue(QStringLiteral("ACode")).toLongLong();
        id = selectedValue(QStringLiteral("ID")).toLongLong();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<DLGAJENDA> dialog(
        qobject_cast<DLGAJENDA*>(ClassRegistry::create(QStringLiteral("DLGAJENDA"), this)));
    const bool ready = dialog && dialog->OPENAPPOINTMENT(mode, patient, id, false);
    QApplication::restoreOverrideCursor();
    if (!ready || !dialog->RUN())
        return;
    SEARCHBUTTON();
    const int row = rows()->rowOfKey(dialog->NDETAILID);
    if (row >= 0)
        browser()->setCurrentIndex(rows()->index(row, 0));
}

bool VAVIZUZEZEZITOLVARIN::rowsToldChangeListing(quint64 readSerial) {
    for (const ShownByKey& shown : kShownByKey) {
        const std::optional<QList<RowToldChanged>> told =
            rowsToldSince(readSerial, QString::fromLatin1(shown.table));
        if (!told)
            return true;
        QList<QVariant> keys;
        for (const RowToldChanged& row : *told)
            if (row.columns.isEmpty() || row.columns.contains(QLatin1String(shown.shown)))
                keys << row.key;
        if (listsAnyOf(QString::fromLatin1(shown.rowColumn), keys))
            return true;
    }
    // A booking listed may have changed or gone; any other may have been
    // made for, or moved to, the day and doctor listed.
    const std::optional<QList<RowToldChanged>> bookings = rowsToldSince(readSerial, CTABLE);
    if (!bookings)
        return true;
    QList<QVariant> ids;
    for (const RowToldChanged& row : *bookings)
        ids << row.key;
    return !ids.isEmpty() && (listsAnyOf(QStringLiteral("ID"), ids) || bookingsToldJoinDay(ids));
}

bool VAVIZUZEZEZITOLVARIN::listsAnyOf(const QString& column, const QList<QVariant>& keys) const {
    if (keys.isEmpty())
        return false;
    for (int row = 0; row < rows()->rowCount(); ++row) {
        const QVariant listed = rows()->value(row, column);
        for (const QVariant& key : keys)
            if (sameKey(listed, key))
                return true;
    }
    return false;
}

bool VAVIZUZEZEZITOLVARIN::bookingsToldJoinDay(const QList<QVariant>& ids) const {
    QSet<qint64> distinct;
    for (const QVariant& id : ids) {
        bool number = false;
        const qint64 value = id.toString().trimmed().toLongLong(&number);
        if (!number)
            return true;
        distinct.insert(value);
    }
    if (distinct.size() > kBookingsLookedUp)
        return true;
    QStringList marks;
    QVariantList params;
    for (const qint64 id : std::as_const(distinct)) {
        marks << QStringLiteral("?");
        params << id;
    }
    // The listing's own condition, on those bookings alone (by their key).
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID IN (") + marks.join(QStringLiteral(", ")) +
                  QLatin1Char(')');
    if (!CSQLWHERE.isEmpty())
        sql += QStringLiteral(" AND (") + CSQLWHERE + QLatin1Char(')');
    params += CSQLPARAMS;
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return true;
    odbc::Statement count(*db);
    const bool ok = count.execute(sql, params) && count.next();
    const qint64 found = ok ? count.getInt64(0) : 1; // unknown: read the day again, which reports
    count.closeCursor();
    db->finishImplicit(ok);
    return found > 0;
}

void VAVIZUZEZEZITOLVARIN::EDITASTHEN() {
    const qint64 patient = selectedValue(QStringLiteral("ACode")).toLongLong();
    if (patient <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecordOpening opening;
    opening.mode = 2;
    opening.key = patient;
    VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), this, QStringLiteral("ASTHEN"), patient,
                           opening);
    QApplication::restoreOverrideCursor();
}

void VAVIZUZEZEZITOLVARIN::ENABLEDOCTOR() {
    LENABLEDDOCTOR = !LENABLEDDOCTOR;
    m_doctor->setEnabled(LENABLEDDOCTOR);
    if (LENABLEDDOCTOR)
        m_doctor->setFocus();
    else
        commitDoctorChoice();
}

bool VAVIZUZEZEZITOLVARIN::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QAbstractItemView* popup = m_doctor ? m_doctor->view() : nullptr;
    if (!popup || !watched) {
    } else if (watched == m_date) {
        if (type == QEvent::FocusOut) {
            // Read once the focus has settled, and left where the user took it.
            QMetaObject::invokeMethod(this, [this] { readLeavingFocus([this] { dateConfirmed(); }); },
                                      Qt::QueuedConnection);
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return judges the date as leaving it does.
                if (const QString problem = m_date->typedDateProblem(); !problem.isEmpty()) {
                    VELTOWARNINGBOX(problem);
                    // The day listed shows again beside its weekday and
                    // rows, selected, so what is typed next replaces it.
                    setSF_DATE(m_listedDay);
                    takeBackRefusedEntry(m_date);
                    return true;
                }
                dateConfirmed();
            }
        }
    } else if (watched == popup || watched == popup->viewport()) {
        // What picks an entry of the open list (Return as early as the
        // shortcut check, where the list takes it).
        if (type == QEvent::MouseButtonRelease)
            m_popupChoice = true;
        else if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_popupChoice = true;
        }
    } else if (watched == m_doctor && (type == QEvent::KeyPress || type == QEvent::Wheel)) {
        m_popupChoice = false;
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !popup->isVisible())
                commitDoctorChoice();
        }
    } else if ((watched == m_doctor || watched == m_enableDoctor) && type == QEvent::FocusOut) {
        // The list locks again once the focus has left the list and its
        // button; opening the list's popup (a window of its own under a
        // window manager) is no leaving. Decided once the focus has settled.
        QMetaObject::invokeMethod(this, [this] { lockDoctorWhenLeft(); }, Qt::QueuedConnection);
    }
    return VELTOSQLFINDWINDOW::eventFilter(watched, event);
}

void VAVIZUZEZEZITOLVARIN::lockDoctorWhenLeft() {
    QWidget* focus = QApplication::focusWidget();
    QAbstractItemView* popup = m_doctor->view();
    if (!LENABLEDDOCTOR || popup->isVisible() || focus == m_doctor ||
        (focus && popup->window()->isAncestorOf(focus)))
        return;
    // Leaving the list takes the name stepped to; leaving its button too locks it.
    if (focus != m_enableDoctor) {
        LENABLEDDOCTOR = false;
        m_doctor->setEnabled(false);
    }
    readLeavingFocus([this] { commitDoctorChoice(); });
}

void VAVIZUZEZEZITOLVARIN::readLeavingFocus(const std::function<void()>& read) {
    // The search gives the focus back to the filter last left, by a click it
    // posts; a reading made because the user left a filter must not.
    const QPointer<QWidget> filter = OFOCUSEDFILTERCONTROL;
    OFOCUSEDFILTERCONTROL = nullptr;
    read();
    OFOCUSEDFILTERCONTROL = filter;
}

void VAVIZUZEZEZITOLVARIN::enableMenuItems() {
    // Change and delete need an appointment, in the menu as on the buttons.
    if (MENU)
        enableItems(MENU, {"EDITBUTTON", "DELETEBUTTON"}, AREANYDATAINLIST());
}

void VAVIZUZEZEZITOLVARIN::enablePopupItems() {
    enableItems(m_popup->items(), {"EDITASTHEN", "EDITBUTTON", "DELETEBUTTON"}, AREANYDATAINLIST());
}
