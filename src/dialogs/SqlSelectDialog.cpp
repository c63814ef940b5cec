#include "dialogs/SqlSelectDialog.h"

#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlTable.h"

namespace {

constexpr int KeyRole = Qt::UserRole + 1;

bool englishTexts()
{
    return AppEnglish || AppLanguage != LANGUAGE_GREEK;
}

} // namespace

bool isEmptySelectValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() == 0;
    default:
        return false;
    }
}

VELTOSQLSELECTDIALOG::VELTOSQLSELECTDIALOG(QWidget* owner, const SqlSelectDialogParams& params)
    : QDialog(owner), m_p(params)
{
    DialogResource::build(this, QStringLiteral("VeltoSQLSelectDialog"));
    setObjectName(QStringLiteral("VELTOSQLSELECTDIALOG"));
    m_list = DialogResource::control<QTreeWidget>(this, QStringLiteral("LIST"));
    m_ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, &VELTOSQLSELECTDIALOG::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &VELTOSQLSELECTDIALOG::CANCELBUTTON);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OKBUTTON(); });
    if (englishTexts()) {
        m_cancel->setText(QStringLiteral("Cancel"));
        setWindowTitle(QStringLiteral("Selection Of ") + m_p.caption);
    } else {
        setWindowTitle(QStringLiteral("Επιλογή ") + m_p.caption);
    }
    SETLISTIMAGEANDSTYLE();
    CREATELISTCOLUMNS();
    LOAD();
}

void VELTOSQLSELECTDIALOG::SETLISTIMAGEANDSTYLE()
{
    m_list->setUniformRowHeights(true);
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { height: 16px; border-right: 1px solid #dcdcdc; "
                                         "border-bottom: 1px solid #dcdcdc; }"));
}

void VELTOSQLSELECTDIALOG::CREATELISTCOLUMNS()
{
    m_list->setColumnCount(int(m_p.columns.size()));
    m_list->setHeaderLabels(m_p.headers.mid(0, m_p.columns.size()));
    // List-view width units are characters of the dialog font.
    const int unit = m_list->fontMetrics().averageCharWidth();
    for (int i = 0; i < m_p.columns.size(); ++i) {
        const int width = m_p.widths.value(i);
        m_list->setColumnHidden(i, width == 0);
        m_list->setColumnWidth(i, width * unit);
    }
}

SqlCondition VELTOSQLSELECTDIALOG::condition() const
{
    SqlCondition keyCondition;
    const QVariant& key = m_p.key;
    if (!isEmptySelectValue(key)) {
        switch (key.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::QDate:
            keyCondition = SqlCondition::atLeast(m_p.orderExpr, key);
            break;
        case QMetaType::QString:
            keyCondition = SqlCondition::startsWith(m_p.orderExpr, key.toString().trimmed());
            break;
        default:
            break;
        }
    }
    return m_p.baseWhere.andAlso(keyCondition);
}

QString VELTOSQLSELECTDIALOG::statement() const
{
    QString sql;
    if (m_p.table) {
        const QStringList columns = m_p.table->columnList();
        sql = QStringLiteral("SELECT %1 FROM %2")
                  .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")),
                       m_p.table->tableName());
    } else {
        sql = m_p.select;
    }
    const SqlCondition where = condition();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text();
    const QString order = checkedOrderBy(m_p.orderBy);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

void VELTOSQLSELECTDIALOG::LOAD()
{
    AppContinue = true;
    m_list->clear();
    setCursor(Qt::WaitCursor);
    LATLEASTONERECORD = false;
    odbc::Connection* connection = m_p.connection ? m_p.connection
                                   : m_p.table       ? m_p.table->connection()
                                                     : appSqlConnection();
    const SqlCondition where = condition();
    const bool badOrder = !m_p.orderBy.trimmed().isEmpty() && checkedOrderBy(m_p.orderBy).isEmpty();
    if (connection && where.isValid() && !badOrder) {
        const QString sql = SqlDialect::forConnection(*connection).normalize(statement());
        odbc::Statement query(*connection);
        const bool ok = query.execute(sql, where.params());
        if (!ok) {
            if (!connection->isLost())
                connection->finishImplicit(false);
            reportSqlFailure(query.lastError(), sql, true);
        } else {
            const QStringList names = query.columnNames();
            while (AppContinue && query.next()) {
                const QVector<QVariant>& raw = query.row();
                const QVariantList values(raw.begin(), raw.end());
                const GridRecord record(&names, &values);
                LATLEASTONERECORD = true;
                auto* item = new QTreeWidgetItem;
                for (int i = 0; i < m_p.columns.size(); ++i) {
                    const QString& column = m_p.columns.at(i);
                    if (i == 0)
                        item->setData(0, KeyRole, record.value(m_p.keyField));
                    const SelectColumnBlock block = m_p.codeBlocks.value(i);
                    QVariant text;
                    if (!block)
                        text = column.isEmpty() ? QVariant(QString()) : record.value(column);
                    else
                        text = block(record, column.startsWith(QLatin1Char('_')) ? QVariant() : record.value(column));
                    item->setText(i, text.toString());
                }
                m_list->addTopLevelItem(item);
            }
            if (!connection->isLost())
                connection->finishImplicit(true);
        }
    }
    unsetCursor();
    m_ok->setEnabled(LATLEASTONERECORD);
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->setFocus();
    }
}

void VELTOSQLSELECTDIALOG::RESIZEWINDOW(int height, int width)
{
    setFixedSize(width, height);
    const int listBottom = height - 40;
    m_list->setGeometry(m_list->x(), listBottom - (height - 80), width - 30, height - 80);
    for (QPushButton* button : {m_ok, m_cancel})
        button->move(button->x(), height - 10 - button->height());
}

int VELTOSQLSELECTDIALOG::SHOW(int)
{
    if (!AppContinue) {
        reject();
        return result();
    }
    return runModal(*this);
}

void VELTOSQLSELECTDIALOG::OKBUTTON()
{
    if (!LATLEASTONERECORD)
        return;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    XRETURNKEY = selected.first()->data(0, KeyRole);
    accept();
}

void VELTOSQLSELECTDIALOG::CANCELBUTTON()
{
    XRETURNKEY = QVariant();
    reject();
}
