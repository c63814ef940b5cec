// The rows of a SELECT for a list: column captions, the values of each row and
// the key of a row. The selection is the window's; it holds what it shows.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SqlRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Runs the SELECT on the application connection; false after the report.
    bool select(const QString& sql, const QVariantList& params, const QStringList& captions,
                const QString& keyColumn);
    void clear();

    QVariant keyAt(int row) const;
    int rowOfKey(const QVariant& key) const;
    QVariant value(int row, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_columns; // upper case, as selected
    QStringList m_captions;
    QVector<QVector<QVariant>> m_rows;
    int m_keyColumn = -1;
};
