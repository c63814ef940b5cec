// Stand-ins for the GUI framework's application helpers.
#pragma once

#include <QString>
#include <QVariantList>

// Open windows by class and key; the start-up creates it empty.
inline QVariantList AppOpenWindowsRegistry;
