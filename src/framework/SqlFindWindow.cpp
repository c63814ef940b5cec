#include "framework/SqlFindWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/OrderByList.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLFINDWINDOW, VELTOWINDOW)

namespace {

// English when the language is English (or forced), then Greek, then Turkish.
QString findWindowText(const QString& english, const QString& greek, const QString& turkish = {})
{
    if (AppEnglish || AppLanguage == LANGUAGE_ENGLISH)
        return english;
    if (AppLanguage == LANGUAGE_GREEK)
        return greek;
    return turkish.isEmpty() ? english : turkish;
}

QString filterControlText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QString();
    return {};
}

void setFilterControlText(QWidget* w, const QVariant& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value.toString());
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(value.toString());
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value.toBool());
}

} // namespace

void FindCondition::add(const QString& condition, const QVariantList& values)
{
    if (condition.isEmpty())
        return;
    text += (text.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
    params += values;
}

VELTOSQLFINDWINDOW::VELTOSQLFINDWINDOW(QWidget* owner) : VELTOWINDOW(owner)
{
    m_view = new QTableView(m_body);
    m_view->setObjectName(QStringLiteral("FindBrowser"));
    m_model = new SqlRowsModel(this);
}

void VELTOSQLFINDWINDOW::setBrowser(QTableView* view)
{
    delete m_view;
    m_view = view;
}

void VELTOSQLFINDWINDOW::POSTINIT(const QList<ControlSpec>& controls)
{
    declareControls(controls);
    m_searchButton = new QPushButton(m_body);
    m_searchButton->setObjectName(QStringLiteral("SearchButton"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { SEARCHBUTTON(); });
    m_form->addRow(m_searchButton);
    m_view->setParent(m_body);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_view, &QTableView::doubleClicked, this, [this] { EDITBUTTON(); });
    m_bodyLayout->insertWidget(1, m_view, 1);

    addButton(QStringLiteral("NewButton"), {QStringLiteral("Νέα"), QStringLiteral("New"), QStringLiteral("Yeni")},
              [this] { NEWBUTTON(); });
    m_dynamic << addButton(QStringLiteral("EditButton"),
                           {QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değiştir")},
                           [this] { EDITBUTTON(); });
    m_dynamic << addButton(QStringLiteral("ViewButton"),
                           {QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("Göster")},
                           [this] { VIEWBUTTON(); });
    m_dynamic << addButton(QStringLiteral("DeleteButton"),
                           {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")},
                           [this] { DELETEBUTTON(); });
    addButton(QStringLiteral("CancelButton"), {QStringLiteral("Έξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")},
              [this] { CANCELBUTTON(); });

    for (const SearchDefinition& definition : ASEARCHING)
        for (const SearchRow& row : definition.rows)
            if (row.initial.isValid())
                setFilterControlText(control(row.control), row.initial);
    if (LSEARCHATOPEN) {
        const bool mute = LMUTENOTFOUNDMESSAGE;
        LMUTENOTFOUNDMESSAGE = true;
        SEARCHBUTTON();
        LMUTENOTFOUNDMESSAGE = mute;
    }
    ENABLEDISABLECONTROLS();
    SETINDEXPROPERTIES();
}

void VELTOSQLFINDWINDOW::SETINDEXPROPERTIES()
{
    if (m_searchButton && NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size())
        m_searchButton->setText(GLT(ASEARCHING[NLOOPINDEX - 1].caption));
    else if (m_searchButton)
        m_searchButton->setText(GLT({QStringLiteral("Αναζήτηση"), QStringLiteral("Search"), QStringLiteral("Ara")}));
}

void VELTOSQLFINDWINDOW::CHANGEINDEX()
{
    ++NLOOPINDEX;
    if (NLOOPINDEX == 1)
        NLOOPINDEX = int(ASEARCHING.size());
    else if (NLOOPINDEX > ASEARCHING.size())
        NLOOPINDEX = 1;
    SETINDEXPROPERTIES();
}

bool VELTOSQLFINDWINDOW::buildCondition(FindCondition* condition)
{
    FindCondition where;
    where.add(CBASEWHERE);
    if (LUSECUSTOMFILTERING) {
        const FindCondition custom = CREATEWHERE();
        where.add(custom.text.isEmpty() ? QString() : QLatin1Char('(') + custom.text + QLatin1Char(')'),
                  custom.params);
    }
    if (NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size()) {
        for (const SearchRow& row : ASEARCHING[NLOOPINDEX - 1].rows) {
            QString value = filterControlText(control(row.control)).trimmed();
            if (row.column.isEmpty() || value.isEmpty())
                continue;
            const QString like = QStringLiteral(" LIKE ? ESCAPE '") + QLatin1Char(SQL_LIKE_ESCAPE_CHAR) +
                                 QLatin1Char('\'');
            if (row.type == QLatin1String("C")) {
                if (row.length > 0)
                    value = value.left(row.length);
                where.add(row.column + like, {sqlLikeEscaped(value) + QLatin1Char('%')});
            } else if (row.type == QLatin1String("C%")) {
                where.add(row.column + like, {QLatin1Char('%') + sqlLikeEscaped(value) + QLatin1Char('%')});
            } else if (row.type == QLatin1String("N")) {
                bool ok = false;
                const qint64 number = QString(value).remove(QLatin1Char('.')).toLongLong(&ok);
                if (!ok) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("Invalid number : "), QStringLiteral("Μη αποδεκτός αριθμός : ")) +
                                    value);
                    return false;
                }
                if (number == 0)
                    continue;
                if (row.length == 0) {
                    where.add(row.column + QStringLiteral(" = ?"), {number});
                    continue;
                }
                const QString digits = QString::number(number);
                if (digits.size() > row.length) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("The number %1 has more than %2 digits"),
                                             QStringLiteral("Ο αριθμός %1 έχει περισσότερα από %2 ψηφία"))
                                        .arg(digits)
                                        .arg(row.length));
                    return false;
                }
                where.add(row.column + QStringLiteral(" = ?"), {digits.rightJustified(row.length)});
            } else if (row.type == QLatin1String("D")) {
                bool ok = true;
                const QDate date = ControlTable::parseDate(value, &ok);
                if (!ok) {
                    VELTOWARNINGBOX(findWindowText(QStringLiteral("Invalid date : "), QStringLiteral("Μη αποδεκτή ημερομηνία : ")) +
                                    value);
                    return false;
                }
                if (date.isValid())
                    where.add(row.column + (LJUSTTHEDATE ? QStringLiteral(" = ?") : QStringLiteral(" >= ?")),
                              {DATE2SQL(date)});
            }
        }
    }
    *condition = where;
    return true;
}

bool VELTOSQLFINDWINDOW::SEARCHBUTTON()
{
    FindCondition where;
    if (!buildCondition(&where))
        return false;
    QStringList order = CCUSTOMORDERBY;
    if (order.isEmpty() && NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size())
        order = ASEARCHING[NLOOPINDEX - 1].orderBy;
    QString orderBy;
    if (order.size() > 5) {
        VELTOWARNINGBOX(QStringLiteral("Number Of Order Columns > 5 !!!"));
    } else {
        QString refused;
        orderBy = sqlOrderByFrom(order, ACOLUMNS, &refused);
        if (!refused.isEmpty())
            VELTOWARNINGBOX(findWindowText(QStringLiteral("Unknown order column : "), QStringLiteral("Άγνωστη στήλη ταξινόμησης : ")) +
                            refused);
    }
    CSQLWHERE = where.text;
    CSQLPARAMS = where.params;
    CSQLORDERBY = orderBy;

    QString sql = QStringLiteral("SELECT ") + ACOLUMNS.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + CTABLE;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_model->select(sql, where.params, ACAPTIONS, CKEYFIELDNAME);
    QApplication::restoreOverrideCursor();
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    else if (ok && !LMUTENOTFOUNDMESSAGE && !where.isEmpty())
        VELTOWARNINGBOX(findWindowText(QStringLiteral("No data found"), QStringLiteral("Δεν βρέθηκαν στοιχεία")));
    ENABLEDISABLECONTROLS();
    return ok;
}

bool VELTOSQLFINDWINDOW::AREANYDATAINLIST() const
{
    return m_model->rowCount() > 0;
}

void VELTOSQLFINDWINDOW::ENABLEDISABLECONTROLS()
{
    for (QPushButton* button : m_dynamic)
        button->setEnabled(AREANYDATAINLIST());
}

QVariant VELTOSQLFINDWINDOW::selectedKey() const
{
    return m_model->keyAt(m_view->currentIndex().row());
}

bool VELTOSQLFINDWINDOW::AREDATATOMODIFY(int mode)
{
    if (mode > 1 && (!AREANYDATAINLIST() || !m_view->currentIndex().isValid())) {
        const bool greek = AppLanguage == LANGUAGE_GREEK;
        MSGBOX(greek ? QStringLiteral("Προσοχή") : QStringLiteral("Caution"),
               greek ? QStringLiteral("Δεν υπάρχουν δεδομένα") : QStringLiteral("There are no data"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    return true;
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::SHOWMAINWINDOW(RecordOpening opening)
{
    if (SMAINWINDOWNAME.isEmpty() || !AREDATATOMODIFY(opening.mode))
        return nullptr;
    opening.extra += AEXTRAPARAMETERS;
    auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(ClassRegistry::create(SMAINWINDOWNAME, nullptr));
    if (!window)
        return nullptr;
    window->LOPENASMODAL = LOPENASMODAL;
    // The row is read before the window shows: a modal window's SHOW returns
    // only when the window is gone.
    QPointer<VELTOSQLMAINWINDOW> opened(window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool open = window->OPEN(opening);
    QApplication::restoreOverrideCursor();
    if (!open) {
        if (opened)
            opened->deleteLater();
        return nullptr;
    }
    QPointer<VELTOSQLFINDWINDOW> self(this);
    connect(window, &VELTOSQLMAINWINDOW::recordClosed, this, [self](bool saved, const QVariant& key) {
        if (self && saved)
            self->searchAndGoTo(key);
    });
    showDataWindow(window, this);
    return opened.data(); // none once a modal window has closed
}

void VELTOSQLFINDWINDOW::searchAndGoTo(const QVariant& key)
{
    const bool mute = LMUTENOTFOUNDMESSAGE;
    LMUTENOTFOUNDMESSAGE = true;
    SEARCHBUTTON();
    LMUTENOTFOUNDMESSAGE = mute;
    const int row = m_model->rowOfKey(key);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::NEWBUTTON()
{
    RecordOpening opening;
    opening.mode = 1;
    opening.browser = m_view;
    VELTOSQLMAINWINDOW* window = SHOWMAINWINDOW(opening);
    ENABLEDISABLECONTROLS();
    return window;
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::EDITBUTTON()
{
    if (SMAINWINDOWNAME.isEmpty())
        return nullptr;
    const QVariant key = selectedKey();
    if (key.isValid())
        if (QWidget* open = CHECKREGISTERWINDOW(tableClass(), key)) {
            ACTIVATEREGISTERWINDOW(open);
            return nullptr;
        }
    RecordOpening opening;
    opening.mode = 2;
    opening.browser = m_view;
    opening.recno = m_view->currentIndex().row() + 1;
    opening.key = key;
    return SHOWMAINWINDOW(opening);
}

VELTOSQLMAINWINDOW* VELTOSQLFINDWINDOW::VIEWBUTTON()
{
    RecordOpening opening;
    opening.mode = 3;
    opening.browser = m_view;
    opening.recno = m_view->currentIndex().row() + 1;
    opening.key = selectedKey();
    return SHOWMAINWINDOW(opening);
}

void VELTOSQLFINDWINDOW::SHOWCANNOTBEDELETEDMESSAGE()
{
    VELTOWARNINGBOX(findWindowText(QStringLiteral("This record cannot be deleted\rConnected information were found"),
                             QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\rΥπάρχουν συνδεδεμένες πληροφορίες")));
}

bool VELTOSQLFINDWINDOW::DELETEBUTTON()
{
    if (!AREDATATOMODIFY(2))
        return false;
    const QVariant key = selectedKey();
    if (!key.isValid() || key.isNull()) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    if (CHECKFORSQLDETAILS(key, ADETAILINFORMATION)) {
        if (!LCUSTOMCANNOTBEDELETEDMESSAGE)
            SHOWCANNOTBEDELETEDMESSAGE();
        return false;
    }
    if (!LDONOTSHOW_DELETE_CONFIRM_MESSAGE) {
        const QVariant yes =
            MSGBOX(findWindowText(QStringLiteral("Caution"), QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί")),
                   findWindowText(QStringLiteral("This record is about to be deleted\rAre you sure ?"),
                            QStringLiteral("Θέλετε Να Προχωρήσουμε ;")),
                   QStringLiteral("?"), QStringLiteral("YN"), 2, true);
        if (!yes.toBool())
            return false;
    }
    const DeleteResult result = deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, key, {}, LOG_DELETE, CLOGDESCRIPTION,
                                                        [this] {
                                                            DELETEDETAILRECORDS();
                                                            return true;
                                                        });
    if (result == DeleteResult::Failed)
        return false;
    const bool mute = LMUTENOTFOUNDMESSAGE;
    LMUTENOTFOUNDMESSAGE = true;
    SEARCHBUTTON();
    LMUTENOTFOUNDMESSAGE = mute;
    if (result == DeleteResult::Missing) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    return true;
}
