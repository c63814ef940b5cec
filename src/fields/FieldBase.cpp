/*
 * Holds a field's input rules, each paired with an optional message, and checks a value against
 * them. The setters only store a rule; PERFORMVALIDATIONS applies them in a fixed order and stops
 * at the first failure.
 */
#include "fields/FieldBase.h"

#include "fields/Picture.h"

void FIELDSPEC::SETMINLENGTH(int minLength, std::optional<HyperLabel> message)
{
    m_minLength = minLength;
    m_minLengthMessage = std::move(message);
}

void FIELDSPEC::SETRANGE(std::optional<double> min, std::optional<double> max,
                         std::optional<HyperLabel> message)
{
    m_rangeMin = min;
    m_rangeMax = max;
    m_rangeMessage = std::move(message);
}

void FIELDSPEC::SETVALIDATION(Validation test, std::optional<HyperLabel> message)
{
    m_validation = std::move(test);
    m_validationMessage = std::move(message);
}

void FIELDSPEC::SETREQUIRED(bool required, std::optional<HyperLabel> message)
{
    m_required = required;
    m_requiredMessage = std::move(message);
}

bool FIELDSPEC::PERFORMVALIDATIONS(const QVariant& value, QString* message) const
{
    // A rule without a label still fails, but with an empty message, so callers must go by the
    // returned bool.
    const auto fail = [message](const std::optional<HyperLabel>& label) {
        if (message)
            *message = label ? label->description : QString();
        return false;
    };
    // Text of blanks alone counts as empty; a numeric 0 does not.
    const bool empty = !value.isValid() || value.isNull()
        || (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty());
    if (m_required && empty)
        return fail(m_requiredMessage);
    // A negative minimum turns this check off; with 3, " ab " fails because its trimmed size is 2.
    if (m_minLength >= 0 && !empty && value.toString().trimmed().size() < m_minLength)
        return fail(m_minLengthMessage);
    if ((m_rangeMin || m_rangeMax) && !empty) {
        const double number = value.toDouble();
        if ((m_rangeMin && number < *m_rangeMin) || (m_rangeMax && number > *m_rangeMax))
            return fail(m_rangeMessage);
    }
    // Unlike the length and range checks, the custom test also receives empty values.
    if (m_validation && !m_validation(value))
        return fail(m_validationMessage);
    return true;
}

QString FIELDSPEC::TRANSFORM(const QVariant& value) const
{
    return transformValue(value, m_type, m_length, m_decimals, picture());
}
