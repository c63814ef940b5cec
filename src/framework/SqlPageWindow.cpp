#include "framework/SqlPageWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/OrderByList.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordWindow.h"
#include "framework/SqlRowsModel.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

VELTOSQLPAGEWINDOW::VELTOSQLPAGEWINDOW(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("PageBrowser"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new SqlRowsModel(this);
    m_view->setModel(m_model);
    layout->addWidget(m_view, 1);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char* name, const QStringList& caption, auto slot) {
        auto* b = new QPushButton(GLT(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_new = button("PageNewButton", {QStringLiteral("Νέα"), QStringLiteral("New"), QStringLiteral("Yeni")},
                   [this] { NEWBUTTON(); });
    m_save = button("PageSaveButton", {QStringLiteral("Αποθήκευση"), QStringLiteral("Save"), QStringLiteral("Kaydet")},
                    [this] { SAVEBUTTON(); });
    m_delete = button("PageDeleteButton", {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")},
                      [this] { DELETEBUTTON(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { showRow(now.row()); });
}

void VELTOSQLPAGEWINDOW::POSTINIT(const QList<ControlSpec>& controls)
{
    m_controls.build(controls, this, m_form);
}

QVariant VELTOSQLPAGEWINDOW::masterValue() const
{
    return m_owner ? m_owner->row().value(CRELATIONMASTERFIELDNAME) : QVariant();
}

QString VELTOSQLPAGEWINDOW::orderBy() const
{
    return sqlOrderByFrom(AORDERBY, ALISTCOLUMNS);
}

void VELTOSQLPAGEWINDOW::MAKERELATIONS()
{
    m_pendingNew = false;
    const QVariant master = masterValue();
    if (master.isNull() || master.toString().trimmed().isEmpty() ||
        (master.typeId() != QMetaType::QString && master.toLongLong() == 0)) {
        m_model->clear(); // a master without a link value has no detail rows
        showRow(-1);
        return;
    }
    QString sql = QStringLiteral("SELECT ") + ALISTCOLUMNS.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  CTABLE + QStringLiteral(" WHERE ") + CRELATIONDETAILFIELDNAME + QStringLiteral(" = ?");
    const QString order = orderBy();
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    m_model->select(sql, {master}, ALISTCAPTIONS, CKEYFIELDNAME);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    else
        showRow(-1);
}

void VELTOSQLPAGEWINDOW::showRow(int row)
{
    const QVariant key = m_model->keyAt(row);
    m_current = RecordRow(CTABLE, CKEYFIELDNAME);
    if (key.isValid() && m_current.read(key))
        m_controls.load(m_current.values());
    else
        m_controls.load({});
}

void VELTOSQLPAGEWINDOW::ENABLEDISABLECONTROLS()
{
    LDATAFOUND = m_model->rowCount() > 0;
    const bool writable = m_owner && m_owner->NUSERACTION != 3;
    m_new->setEnabled(writable);
    m_save->setEnabled(writable);
    m_delete->setEnabled(writable && LDATAFOUND);
    for (const ControlSpec& spec : m_controls.specs())
        if (QWidget* w = m_controls.widget(spec.name))
            w->setEnabled(writable);
}

void VELTOSQLPAGEWINDOW::NEWBUTTON()
{
    if (!mayLeavePage())
        return;
    m_pendingNew = true; // stored only by Save
    m_view->clearSelection();
    m_controls.load({});
    if (!m_controls.specs().isEmpty())
        if (QWidget* first = m_controls.widget(m_controls.specs().first().name))
            first->setFocus();
}

bool VELTOSQLPAGEWINDOW::insertRow()
{
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    QStringList columns{CRELATIONDETAILFIELDNAME};
    QVariantList values{masterValue()};
    QStringList marks{QStringLiteral("?")};
    for (const ControlSpec& spec : m_controls.specs())
        if (!spec.column.isEmpty()) {
            columns << spec.column;
            values << m_controls.value(spec);
            marks << QStringLiteral("?");
        }
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    const QString insert = QStringLiteral("INSERT INTO ") + CTABLE + QStringLiteral(" (") +
                           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    const QString sql = dialect.insertKeyStatement(insert, CKEYFIELDNAME);
    // The key comes from this insert on this connection, never from MAX(ID).
    db->beginTransaction();
    odbc::Statement st(*db);
    qint64 key = 0;
    bool ok = st.execute(sql, values);
    if (ok && dialect.keyReturnedByInsert()) {
        ok = st.next();
        key = ok ? st.getInt64(0) : 0;
        st.closeCursor();
    } else if (ok) {
        st.closeCursor();
        odbc::Statement identity(*db);
        ok = identity.execute(dialect.identityQuery()) && identity.next();
        key = ok ? identity.getInt64(0) : 0;
        identity.closeCursor();
    }
    if (ok)
        ok = recordActivityLog(LOG_NEW_RECORD, CTABLE, key, QString());
    if (ok && db->commit()) {
        NNEWKEYVALUE = key;
        return true;
    }
    const odbc::Error error = st.lastError().isEmpty() ? db->lastError() : st.lastError();
    if (db->inTransaction())
        db->rollback();
    reportSqlFailure(error, sql, false);
    return false;
}

bool VELTOSQLPAGEWINDOW::SAVEBUTTON()
{
    if (!m_controls.validate() || !DATAVALIDATION())
        return false;
    QVariant goTo;
    if (m_pendingNew) {
        if (!insertRow())
            return false;
        m_pendingNew = false;
        goTo = NNEWKEYVALUE;
    } else {
        if (m_current.isEmpty())
            return true;
        const QHash<QString, QVariant> changes = m_controls.changedValues();
        const auto result = m_current.write(changes);
        if (result == RecordRow::WriteResult::Failed)
            return false;
        if (result == RecordRow::WriteResult::Conflict && m_owner && !m_owner->MSGOTHERUSERHASCHANGED())
            return false;
        goTo = m_current.key();
    }
    MAKERELATIONS();
    const int row = m_model->rowOfKey(goTo);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
    ENABLEDISABLECONTROLS();
    return true;
}

bool VELTOSQLPAGEWINDOW::DELETEBUTTON()
{
    if (m_current.isEmpty())
        return false;
    const QVariant yes = MSGBOX(
        GLT({QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
        GLT({QStringLiteral("Θέλετε Να Προχωρήσουμε ;"),
             QStringLiteral("This record is about to be deleted\rAre you sure ?"),
             QStringLiteral("This record is about to be deleted\rAre you sure ?")}),
        QStringLiteral("?"), QStringLiteral("YN"), 2, true);
    if (!yes.toBool())
        return false;
    if (deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, m_current.key(), {}, LOG_DELETE) != DeleteResult::Deleted)
        return false;
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    return true;
}

bool VELTOSQLPAGEWINDOW::mayLeavePage()
{
    if (!m_pendingNew && m_controls.changedColumns().isEmpty())
        return true;
    return m_controls.validate() && DATAVALIDATION();
}
