// The short name of the running program, which names its single-instance lock.
#pragma once

#include <QString>

// The application name up to its first blank (empty when the name begins with one).
QString EXTRACTAPPID();
