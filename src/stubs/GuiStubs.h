// Stand-ins for the GUI framework's application helpers.
#pragma once

#include <QString>

// The application name up to its first blank.
QString EXTRACTAPPID();
