// The definitions of the four disease follow-up pages: eyes, kidneys, nerves
// and large vessels. Each is data only; the shared follow-up page builds it.
#pragma once

#include "clinical/FollowUpControls.h"

const FollowUpPageDef& oftalmPageDef();
const FollowUpPageDef& nefroPageDef();
const FollowUpPageDef& neuroPageDef();
const FollowUpPageDef& agiaPageDef();
