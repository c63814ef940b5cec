// The code lists the synchronisation's windows name codes by, as arrays of
// {name, code} rows (FHN): the users (the doctors), the kinds of runs (who
// started them), the run modes, the results and the kinds of entries.
// Names follow the force-English switch; the users' list is read anew each
// time it is asked for, so renamed and added doctors show.
#pragma once

#include <QVariantList>

namespace googlesync {

QVariantList usersList();
QVariantList kindsList();
QVariantList typesList();
QVariantList resultsList();
QVariantList syncModesList();

// The engine's two switches of a user's kind of entries: appointments only
// (0) or every kind (1). This edition's agenda holds appointments alone, with
// or without hours, so each of its rows is synchronised either way.
void switchesForMode(qint64 mode, bool& appointments, bool& allDay);

} // namespace googlesync
