// A grid model that reads its rows from a row source in steps (the buffer
// granularity) and keeps at most a bounded number of rows in memory (the
// buffer maximum), so that a large table is never loaded whole. A source that
// can count its rows gives the view every row at once, each read when shown;
// otherwise the view learns of the rows step by step as it scrolls.
#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Where the browser's rows come from: `fetch(first, count)` gives up to `count`
// rows starting at row `first` (0-based); fewer than asked means the end.
// `count()`, where given, tells how many rows there are (-1: it cannot tell).
struct BrowserRowSource {
    QStringList headers;
    std::function<QList<QVariantList>(int first, int count)> fetch;
    std::function<int()> count;
};

class GRANULARITYDATABROWSER : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GRANULARITYDATABROWSER(QObject* owner = nullptr);

    void setRowSource(BrowserRowSource source);

    int IVELTOBUFFERGRANULARITY() const { return m_granularity; }
    void IVELTOBUFFERGRANULARITY(const QVariant& value);
    int IVELTOBUFFERMAXIMUM() const { return m_maximum; }
    void IVELTOBUFFERMAXIMUM(const QVariant& value);

    // Rows held in the buffer now, and how many fetches the source has served.
    int bufferedRows() const { return int(m_buffer.size()); }
    int fetchCount() const { return m_fetches; }

    // Shows another value in a buffered cell until the row is read again
    // (an entry not stored yet); false when the row is not in the buffer.
    bool setBufferedValue(int row, int column, const QVariant& value);
    // The row was written where it stands: read again from the source when
    // the buffer holds it (else it is read when shown), the rest kept.
    void rereadRow(int row);
    // A row was inserted at `row` of a counted source: the rows from there
    // stand one place on, those held kept, and the new one is read alone.
    void rowInserted(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Makes the rows up to `row` known to the view without reading the rows
    // before it (they are read when shown), for a row the source is known to
    // hold; false when the source has ended before it.
    bool knowRowsUpTo(int row);
    // Reads the rows from `first` to `last` that the buffer lacks in one
    // step (the rows a view is about to paint), within the buffer maximum.
    void readRows(int first, int last);
    // Whether every row is known (the source counted them).
    bool rowsCounted() const { return m_counted; }

private:
    // Reads the step that holds `row` into the buffer, dropping the rows
    // farthest from it when the buffer would pass its maximum.
    void load(int row) const;
    void store(int first, const QList<QVariantList>& rows, int around) const;
    // Drops the rows farthest from `around` while the buffer is over its maximum.
    void trimBuffer(int around) const;

    BrowserRowSource m_source;
    int m_granularity = 20;
    int m_maximum = 160;
    int m_known = 0;       // rows the view knows of
    bool m_atEnd = true;   // the source has no rows beyond m_known
    bool m_fetching = false;
    bool m_counted = false; // every row known from the source's count
    mutable QMap<int, QVariantList> m_buffer;
    mutable int m_fetches = 0;
};
