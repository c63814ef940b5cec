// The treatment page's declaration: its control rows and its five drug
// sub-pages (tabs of the page's own tab control TABCONTROLSUBCURE).
#pragma once

#include <QList>

#include "clinical/FollowUpControls.h"

const FollowUpPageDef& treatmentPageDef();

// One drug sub-page: its tab (named after the sub-page), the control that
// takes the focus after New and the group's leading check box.
struct TreatmentSubPage {
    const char* tab;
    const char* firstControl;
    const char* leadingCheck;
};
const QList<TreatmentSubPage>& treatmentSubPages();
