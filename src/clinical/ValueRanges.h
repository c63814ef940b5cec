// The value-range list: one program-wide entry per measured field of the
// examinations and clinical-picture pages, {section, label, field name,
// permitted from, permitted up to, normal from, normal up to}. Built from its
// 45 defaults at start-up and filled from FiValues; a value outside the
// permitted range is refused, inside it is coloured against the normal range.
#pragma once

#include <QString>

class QWidget;

void SETVALUECONTROLINDEXES();
void PREPAREVALIDVALUESARRAY();
void LOADVALUESARRAY();
void SETBASICDATATOVALUESDBF();
// 1-based position of the entry whose field name is exactly `fieldName`; 0 when none.
int FINDVALUERANGE(const QString& fieldName);
// Tests one edit's value against its entry (by the control's object name) and
// colours it; with `report` a value outside the permitted range is told and the
// focus put on the control. False only when it told.
bool CHECKVALUERANGE(QWidget* control, bool report);
