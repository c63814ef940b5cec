// The practice's clock, for every floor (platform/system/PracticeTime.h).
#pragma once

#include "platform/system/PracticeTime.h"
