// The rows of a SELECT in a data browser (VELTODATABROWSE): the browser's
// model (GRANULARITYDATABROWSER) reads them from the server a step of the
// buffer granularity at a time, each step one statement with LIMIT and OFFSET
// in a fixed order, and holds at most the buffer maximum in memory. Find
// windows and pages use it for their list in its data-browser form.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class GRANULARITYDATABROWSER;
class QTableView;
class VELTODATABROWSE;

class SqlBrowseRows : public QObject {
    Q_OBJECT
public:
    // Puts a new model on the list's browser.
    SqlBrowseRows(VELTODATABROWSE* list, QObject* parent);

    void setBuffer(int granularity, int maximum);
    GRANULARITYDATABROWSER* model() const { return m_model; }
    QTableView* view() const;

    // Lists the rows of `select` (a SELECT of columns FROM a table, with its
    // own WHERE and bound values) in `orderBy`, then by `key`; false (after
    // the statement layer's report) when the statement failed.
    bool select(const QString& select, const QVariantList& params, const QString& orderBy, const QString& key,
                const QStringList& captions);
    // Rows known so far; with `all` read to the end first.
    int rowCount(bool all = false) const;
    // A column of a row (read from the server when the buffer no longer holds it).
    QVariant value(int row, const QString& column) const;
    int currentRow() const;
    // Makes a row current, reading on until it is known; false when there is no such row.
    bool setCurrentRow(int row);

private:
    QList<QVariantList> fetch(int first, int count);

    VELTODATABROWSE* m_list;
    GRANULARITYDATABROWSER* m_model;
    QString m_statement;
    QVariantList m_params;
    QStringList m_columns;
    bool m_failed = false;
};
