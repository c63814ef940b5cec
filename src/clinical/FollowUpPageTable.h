// The definitions of the follow-up pages, one function per page (each in its
// own FollowUpPage<Name>.cpp), registered by the one table of pages in
// FollowUpPageTable.cpp.
#pragma once

#include "clinical/FollowUpControls.h"

const FollowUpPageDef& exetasPageDef();
