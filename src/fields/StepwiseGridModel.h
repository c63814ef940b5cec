// A grid model that reads its rows from a row source in steps (the buffer
// granularity) and keeps at most a bounded number of rows in memory (the
// buffer maximum), so that a large table is never loaded whole.
#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Where the browser's rows come from: `fetch(first, count)` gives up to `count`
// rows starting at row `first` (0-based); fewer than asked means the end.
struct BrowserRowSource {
    QStringList headers;
    std::function<QList<QVariantList>(int first, int count)> fetch;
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

private:
    // Reads the step that holds `row` into the buffer, dropping the rows
    // farthest from it when the buffer would pass its maximum.
    void load(int row) const;
    // Drops the rows farthest from `around` while the buffer is over its maximum.
    void trimBuffer(int around) const;

    BrowserRowSource m_source;
    int m_granularity = 20;
    int m_maximum = 160;
    int m_known = 0;       // rows the view knows of
    bool m_atEnd = true;   // the source has no rows beyond m_known
    bool m_fetching = false;
    mutable QMap<int, QVariantList> m_buffer;
    mutable int m_fetches = 0;
};
