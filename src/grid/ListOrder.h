// The order of a listed statement as terms, and the conditions that take the
// rows beyond a row of it (after it, or before it), written so that the index
// serving the order serves them: a list is read from any row it knows the
// order values of, not by stepping over every row before it.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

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
    Condition beyond(const QVariantList& values, bool forward, bool inclusive = false) const { return beyondFrom(0, values, forward, inclusive); }
    // The same on the terms after the first alone (for the rows whose first
    // term equals the row's): always true or false when the order has one term.
    Condition beyondOnTheRest(const QVariantList& values, bool forward, bool inclusive = false) const { return beyondFrom(1, values, forward, inclusive); }
    // The first term past `value` (or reaching it) in the direction read, and
    // equal to it (as a closed range): conditions the index range holds alone,
    // so that the server walks the index without computing the term again for
    // each row it steps over (SQLite before 3.41 computes an indexed
    // expression again wherever a condition repeats it).
    Condition firstTermBeyond(const QVariant& value, bool forward, bool inclusive = false) const;
    Condition firstTermEqual(const QVariant& value) const;
    // The rows strictly between the rows of `from` and `to` (`from` first in the order).
    QList<Condition> between(const QVariantList& from, const QVariantList& to) const;
    // The rows before the row, counted term by term so that the index serves
    // each count: the sum of these counts' conditions is the row's place. The
    // rows whose first term is NULL are among them where NULL stands first.
    QList<Condition> countsBefore(const QVariantList& values) const;

    // Where the row of `a` stands against the row of `b` in the order (below
    // zero: before it), for values a server compares as the embedded database
    // does by default: numbers by value, texts in byte order. Nothing where a
    // value is NULL, the two differ in kind, or one is neither a number nor a
    // text: the server is asked then.
    // `ofServerTypes`: values a server's columns gave, whatever their types:
    // two texts are compared only where a type that pads with blanks (CHAR,
    // whose trailing blanks do not count) orders them as a text type does
    // (neither holds a character below the blank, and they do not differ by
    // trailing blanks alone), and two numbers with a fraction only where they
    // differ as read (a decimal finer than a double may differ where they
    // are equal).
    std::optional<int> compareInByteOrder(const QVariantList& a, const QVariantList& b,
                                          bool ofServerTypes = false) const;

private:
    Condition beyondFrom(qsizetype first, const QVariantList& values, bool forward, bool inclusive) const;

    QList<Term> m_terms;
    bool m_nullsSmallest = true;
};
