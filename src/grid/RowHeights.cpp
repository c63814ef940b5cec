/*
 * A helper object owned by the view listens to its model and its horizontal header, and on a
 * change that can alter the wrapped text goes over the rows again, setting their heights on the
 * vertical header. The column is asked through a function at each change, never stored as a
 * number. The view needs its model before the helper is made, since the signals are connected
 * once, in the constructor.
 */
#include "grid/RowHeights.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>

namespace {

class RowHeights : public QObject {
public:
    static constexpr const char* kName = "RowHeights";

    RowHeights(QTableView* view, std::function<int()> column, int maxHeight)
        : QObject(view), m_view(view), m_column(std::move(column)), m_maxHeight(maxHeight)
    {
        // Without Q_OBJECT, findChild cannot tell this class from another QObject child, so the
        // name alone identifies it.
        setObjectName(QString::fromLatin1(kName));
        m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        QAbstractItemModel* model = m_view->model();
        connect(model, &QAbstractItemModel::modelReset, this, &RowHeights::fit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &RowHeights::fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowHeights::fit);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    // With the text in column 3, a change to columns 2 to 5 refits the rows and
                    // one to columns 4 to 5 does not.
                    if (from.column() <= m_column() && to.column() >= m_column())
                        fit();
                });
        connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
            if (logical == m_column())
                fit();
        });
        fit();
    }

    void set(std::function<int()> column, int maxHeight)
    {
        m_column = std::move(column);
        m_maxHeight = maxHeight;
        fit();
    }

private:
    void fit()
    {
        QAbstractItemModel* model = m_view->model();
        QHeaderView* rows = m_view->verticalHeader();
        const int column = m_column();
        // Heights stay as they were when the function gives no usable column, such as -1.
        if (!model || column < 0 || column >= model->columnCount() || m_view->isColumnHidden(column))
            return;
        const int line = rows->defaultSectionSize();
        // The text's room in its cell, as the item's text is laid out.
        const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        const int room = m_view->columnWidth(column) - margin;
        const QFontMetrics metrics = m_view->fontMetrics();
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.widget = m_view;
        option.font = m_view->font();
        option.features |= QStyleOptionViewItem::WrapText;
        // The full column width, not the room: the standard delegate's style takes the margins off
        // itself when it wraps.
        option.rect = QRect(0, 0, m_view->columnWidth(column), line);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            int height = line;
            // With a line of 24 and a limit of 90, a hint of 130 gives 90 and one of 18 gives 24;
            // a limit below 24 counts as 24, so the bounds never cross.
            if (!text.isEmpty() && (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) > room))
                height = qBound(line, m_view->itemDelegateForIndex(index)->sizeHint(option, index).height(),
                                qMax(line, m_maxHeight));
            if (rows->sectionSize(row) != height)
                rows->resizeSection(row, height);
        }
    }

    QPointer<QTableView> m_view;
    std::function<int()> m_column;
    int m_maxHeight;
};

} // namespace

void fitRowsToColumnText(QTableView* view, std::function<int()> column, int maxHeight)
{
    if (!view || !view->model())
        return;
    // Once a view: a later call changes the column or the height.
    if (auto* fitted = view->findChild<RowHeights*>(QString::fromLatin1(RowHeights::kName), Qt::FindDirectChildrenOnly))
        fitted->set(std::move(column), maxHeight);
    else
        new RowHeights(view, std::move(column), maxHeight);
}
