// Field descriptor: the label (name, caption, help context), the type,
// length and decimals, and the optional picture, minimum length, range,
// validation and required check that edit controls and grid columns follow.
#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Name, caption, description and help context of a field, a table or a message.
// A null description means "none given"; an empty one is an empty text.
struct HyperLabel {
    QString name;
    QString caption;
    QString description;
    QString helpContext;
};
using HYPERLABEL = HyperLabel;

class FIELDSPEC {
public:
    using Validation = std::function<bool(const QVariant&)>;

    FIELDSPEC(HyperLabel label, QChar type, int length, int decimals)
        : m_label(std::move(label)), m_type(type), m_length(length), m_decimals(decimals) {}
    virtual ~FIELDSPEC() = default;

    const HyperLabel& label() const { return m_label; }
    QString name() const { return m_label.name; }
    QChar type() const { return m_type; }
    QChar VALTYPE() const { return m_type; }
    int length() const { return m_length; }
    int decimals() const { return m_decimals; }

    // Picture: unset until assigned (an assignment of an empty text still counts).
    void setPicture(const QString& picture) { m_picture = picture; }
    bool hasPicture() const { return m_picture.has_value(); }
    QString picture() const { return m_picture.value_or(QString()); }

    void SETMINLENGTH(int minLength, std::optional<HyperLabel> message = std::nullopt);
    void SETRANGE(std::optional<double> min, std::optional<double> max,
                  std::optional<HyperLabel> message = std::nullopt);
    void SETVALIDATION(Validation test, std::optional<HyperLabel> message = std::nullopt);
    void SETREQUIRED(bool required, std::optional<HyperLabel> message = std::nullopt);

    int minLength() const { return m_minLength; }
    std::optional<double> rangeMin() const { return m_rangeMin; }
    std::optional<double> rangeMax() const { return m_rangeMax; }
    const std::optional<HyperLabel>& rangeMessage() const { return m_rangeMessage; }
    bool hasValidation() const { return bool(m_validation); }
    const std::optional<HyperLabel>& validationMessage() const { return m_validationMessage; }
    bool required() const { return m_required; }

    // Extra diagnostics the initialiser may store (message hyper-labels).
    std::optional<HyperLabel> diagnostic1;
    std::optional<HyperLabel> diagnostic2;
    std::optional<HyperLabel> validationDiagnostic;

    // Whether a value passes the required, minimum-length, range and validation
    // checks; on failure `message` receives the description of the failing check.
    bool PERFORMVALIDATIONS(const QVariant& value, QString* message = nullptr) const;
    // The value as this field shows it, through its picture.
    QString TRANSFORM(const QVariant& value) const;

private:
    HyperLabel m_label;
    QChar m_type;
    int m_length;
    int m_decimals;
    std::optional<QString> m_picture;
    int m_minLength = -1;
    std::optional<HyperLabel> m_minLengthMessage;
    std::optional<double> m_rangeMin;
    std::optional<double> m_rangeMax;
    std::optional<HyperLabel> m_rangeMessage;
    Validation m_validation;
    std::optional<HyperLabel> m_validationMessage;
    bool m_required = false;
    std::optional<HyperLabel> m_requiredMessage;
};
