// What every data control offers the window framework, which binds controls
// by name: the value as a QVariant (property "value", notify signal
// "changed()") and the field descriptor that shapes it.
#pragma once

#include <QVariant>
#include <memory>

#include "fields/FieldBase.h"

class FieldControl {
public:
    virtual ~FieldControl() = default;
    virtual QVariant controlValue() const = 0;
    virtual void setControlValue(const QVariant& value) = 0;
    virtual void setFieldSpec(std::shared_ptr<FIELDSPEC> spec) { m_fieldSpec = std::move(spec); }
    FIELDSPEC* fieldSpec() const { return m_fieldSpec.get(); }

protected:
    std::shared_ptr<FIELDSPEC> m_fieldSpec;
};
