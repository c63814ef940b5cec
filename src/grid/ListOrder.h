// The order of a listed statement as terms, and the conditions that take the
// rows beyond a row of it (after it, or before it), written so that the index
// serving the order serves them: a list is read from any row it knows the
// order values of, not by stepping over every row before it.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class ListOrder {
public:
    struct Term {
        QString expression; // the program's own (a column or an index's expression)
        bool descending = false;
    };
    struct Condition {
        QString text;
        QVariantList params;
    };

    ListOrder() = default;
    // `nullsSmallest`: the server takes NULL as smaller than every value
    // (SQLite) rather than larger (PostgreSQL).
    ListOrder(QList<Term> terms, bool nullsSmallest) : m_terms(std::move(terms)), m_nullsSmallest(nullsSmallest) {}
    // The terms of a checked, expanded ORDER BY list ("a, b DESC").
    static QList<Term> termsOf(const QString& orderBy);

    const QList<Term>& terms() const { return m_terms; }
    bool isEmpty() const { return m_terms.isEmpty(); }
    // The ORDER BY list, or the list that reads the same rows from the other end.
    QString orderBy(bool reversed = false) const;
    // Whether a NULL of this term stands before every value in the order.
    bool nullsFirst(const Term& term) const { return m_nullsSmallest != term.descending; }

    // The rows after (`forward`) or before the row whose order values are
    // `values` (one per term, none NULL); `inclusive` takes that row too.
    // Rows whose first term is NULL are left out whichever end they stand
    // at (an "IS NULL OR" there would keep the index from serving the range):
    // a read that reaches them comes back short, and is read again from that
    // end of the list.
    Condition beyond(const QVariantList& values, bool forward, bool inclusive = false) const;
    // The rows before the row, counted term by term so that the index serves
    // each count: the sum of these counts' conditions is the row's place. The
    // rows whose first term is NULL are among them where NULL stands first.
    QList<Condition> countsBefore(const QVariantList& values) const;

private:
    QList<Term> m_terms;
    bool m_nullsSmallest = true;
};
