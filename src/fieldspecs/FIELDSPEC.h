// Field specification: the label (name, caption, help context) and the type,
// length and decimals that edit controls and grid columns of a field follow.
// Only what the table classes declare is here: no picture, range or validation.
#pragma once

#include <QChar>
#include <QString>

struct HyperLabel {
    QString name;
    QString caption;
    QString description;
    QString helpContext;
};

class FIELDSPEC {
public:
    FIELDSPEC(HyperLabel label, QChar type, int length, int decimals)
        : m_label(std::move(label)), m_type(type), m_length(length), m_decimals(decimals) {}
    virtual ~FIELDSPEC() = default;

    const HyperLabel& label() const { return m_label; }
    QString name() const { return m_label.name; }
    QChar type() const { return m_type; }
    int length() const { return m_length; }
    int decimals() const { return m_decimals; }

private:
    HyperLabel m_label;
    QChar m_type;
    int m_length;
    int m_decimals;
};
