// The program's pick-many dialogs behind the wide AND/OR/NOT dialog's add
// buttons. Its creator hands them their parameters in the form they take: the
// first element of the picker parameters (SETMULTISELECT) holds a
// SqlMultiSelectParams in SQL mode, a DbfMultiSelectParams in DBF mode. The
// entries listed now become the dialog's existing selection; its result
// comes back as {text, value} pairs.
#pragma once

#include <QMetaType>

#include "dialogs/DbfMultiSelectDialog.h"
#include "dialogs/SqlMultiSelectDialog.h"
#include "printing/filters/AndOrNotDialogEx.h"

Q_DECLARE_METATYPE(SqlMultiSelectParams)
Q_DECLARE_METATYPE(DbfMultiSelectParams)

AndOrNotMultiSelectPicker sqlPickManyPicker();
AndOrNotMultiSelectPicker dbfPickManyPicker();
