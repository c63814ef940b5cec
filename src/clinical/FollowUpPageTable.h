// The definitions of the follow-up pages, one function per page (each in its
// own FollowUpPage<Name>.cpp), registered by the one table of pages in
// FollowUpPageTable.cpp.
#pragma once

#include <QObject>

#include "clinical/FollowUpControls.h"

class FollowUpPage;

const FollowUpPageDef& exetasPageDef();
const FollowUpPageDef& klinEikPageDef();
// The clinical-picture page, with its BMI.
FollowUpPage* makeKlinEikPage(const FollowUpPageDef& def, QObject* owner);
