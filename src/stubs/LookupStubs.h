// Stand-ins for the lookup arrays of the code tables.
#pragma once

#include <QVariantList>

// {name, identifier} pairs of the doctors and of the document categories.
inline QVariantList AppDoctorsArray;
inline QVariantList AppDocCategArray;

void LOADARRAYS();
