/*
 * Builds a SELECT of code and description from stored parts and shows the result in a read-only,
 * single-row table view. Setting a condition or an order changes nothing on screen until refresh()
 * runs the query. Moves of the current row and each refresh() are announced by the same signal, so
 * a listener needs only one connection. Codes are compared and returned trimmed.
 */
#include "framework/CategoryBrowser.h"

#include <QHeaderView>

#include "framework/SqlRowsModel.h"
#include "sql/SqlLiterals.h"

CategoryBrowser::CategoryBrowser(const QString& table, const QString& codeColumn,
                                 const QString& descrColumn, QWidget* parent)
    : QTableView(parent), m_table(table), m_code(codeColumn), m_descr(descrColumn),
      m_orderBy(codeColumn), m_model(new SqlRowsModel(this)) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Q_EMIT currentRowMoved(); });
}

void CategoryBrowser::setCondition(const QString& condition, const QVariantList& params) {
    m_condition = condition;
    m_params = params;
}

// The query still runs but matches nothing, provided that no row has the code "-1". Clearing the
// condition would do the opposite and show every row.
void CategoryBrowser::setNoRows() {
    setCondition(m_code + QStringLiteral(" = ?"), {QStringLiteral("-1")});
}

void CategoryBrowser::setChildrenOf(const QString& code) {
    setCondition(m_code + QStringLiteral(" LIKE ? ESCAPE '!'"),
                 {sqlLikeEscaped(code) + QLatin1Char('%')});
}

bool CategoryBrowser::refresh() {
    // Taken before the query, because reading the rows again can lose the current index.
    const QString current = currentCode();
    QString sql = QStringLiteral("SELECT ") + m_code + QStringLiteral(", ") + m_descr +
                  QStringLiteral(" FROM ") + m_table;
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_condition;
    sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    // Keeps the moves made by goKey() and goTop() silent. Listeners get the one signal below
    // instead, which is also sent when the list is empty or the query failed.
    const QSignalBlocker quiet(selectionModel());
    const bool ok = m_model->select(sql, m_params, {}, m_code);
    if (current.isEmpty() || !goKey(current))
        goTop();
    Q_EMIT currentRowMoved();
    return ok;
}

int CategoryBrowser::rowCountShown() const {
    return m_model->rowCount();
}

void CategoryBrowser::goTop() {
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

// Searches row by row and takes the first match. When the code isn't shown, the current row stays
// where it was.
bool CategoryBrowser::goKey(const QString& code) {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->value(row, m_code).toString().trimmed() == code.trimmed()) {
            setCurrentIndex(m_model->index(row, 0));
            return true;
        }
    }
    return false;
}

// Without a current row the model is asked for row -1. The window's delete operations take an
// empty code to mean that nothing is chosen.
QString CategoryBrowser::currentCode() const {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    return m_model->value(row, m_code).toString().trimmed();
}

QString CategoryBrowser::currentDescr() const {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    return m_model->value(row, m_descr).toString().trimmed();
}
