// The value-range list: one program-wide entry per measured field of the
// examinations and clinical-picture pages, {section, label, field name,
// permitted from, permitted up to, normal from, normal up to}. Built from its
// 45 defaults at start-up and filled from FiValues; a value outside the
// permitted range is refused, inside it is coloured against the normal range.
#pragma once

#include <QList>
#include <QString>

#include "model/ClinicalRules.h"

class QWidget;

void SETVALUECONTROLINDEXES();
void PREPAREVALIDVALUESARRAY();
// Builds the list again from the defaults and every FiValues row; a failed
// read (told) keeps the list as it was.
void LOADVALUESARRAY();
// Appends to FiValues a default row for every entry it lacks (when it has
// fewer rows than the list has entries).
void SETBASICDATATOVALUESDBF();
// The list as it stands (the defaults with the stored limits).
QList<ValueRangeEntry> valueRangeList();
// 1-based position of the entry whose field name is exactly `fieldName`; 0 when none.
int FINDVALUERANGE(const QString& fieldName);
// Tests one edit's value against its entry (by the control's object name;
// EXOUROKAL, EXOURIKO, EXXOLIST and EXCA by the entries' own names) and
// colours it; an empty edit is not tested, a typed 0 is; with `report` a value outside the permitted range is told and the
// focus put on the control. False only when it told.
bool CHECKVALUERANGE(QWidget* control, bool report);
