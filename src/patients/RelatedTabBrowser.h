// The history list of a follow-up page of the patient window: one row per
// visit of the patient in the page's table, newest first, with the visit date
// and the doctor's name. It reads only the key, date and doctor of the
// patient's rows, page by page as the list scrolls.
#pragma once

#include <QString>
#include <QVariant>

#include "grid/VeltoBBrowser.h"

// A follow-up page kind (1 to 7) and the table behind its list.
struct RelatedTabKind {
    int kind;
    const char* pageClass;
    const char* table;
    const char* dateColumn;
    const char* doctorColumn;
};
// The kind's description, or null for a number outside 1 to 7.
const RelatedTabKind* relatedTabKind(int kind);

// The grid class of the follow-up pages' history lists.
class RELATEDTABBROWSER : public VELTOBBROWSER {
    Q_OBJECT
public:
    using VELTOBBROWSER::VELTOBBROWSER;
};

// The two columns of a kind's list: "Ημερ/νία" (the date of the date column,
// width 8) and "Ιατρός" (the doctor's name in the doctors' lookup array, width
// 11); "" for no doctor, "<Διεγραμμένο>" for one the array does not hold.
GridProfile relatedTabProfile(int kind);

// Binds the grid to the patient's visits of the kind's table, newest first
// (the source holds the key "ID", "ACode", the date and the doctor);
// the doctor column takes the width that is left. False for an unknown kind.
bool RELATEDTABBROWSERSETUP(VELTOBBROWSER* grid, int kind, const QVariant& patientCode);
