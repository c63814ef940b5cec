// The footer row of a grid: one text per column, drawn under the rows in the
// columns' places (following moves, widths and horizontal scrolling), right
// aligned in bold 8-point black.
#pragma once

#include <QHash>
#include <QWidget>

class QTableView;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 20;

    explicit GridFooter(QTableView* view);

    void setText(int modelColumn, const QString& text);
    QString text(int modelColumn) const { return m_texts.value(modelColumn); }
    // The footer's place under the view's rows.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_view;
    QHash<int, QString> m_texts;
};
