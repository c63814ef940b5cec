// Files the program writes for the user to look at and then hands to another
// program (an exported PDF, a merged e-mail): each under a name of its own in
// the per-user 0700 temporary folder, readable by the user alone, and removed
// when the program ends (their viewer may still be reading them until then).
#pragma once

#include <QString>

// A new empty file "<stem>-XXXXXX.<extension>"; empty when none can be made.
QString newTemporaryOutput(const QString& stem, const QString& extension);
// Removes the files made so far; how many went. The program's end calls it.
int removeTemporaryOutputs();
