// Conditions built from a user's choice, to put after WHERE.
#pragma once

#include <QString>

// A typed list of codes and ranges ("1,3-5,8", "1, 2. 4") as an IN / BETWEEN
// condition on a numeric column. The list is normalised first
// (VELTOCOMMASTRINGFIXRANGE); items that are not whole numbers or rising
// ranges are dropped; nothing left gives "".
QString VELTOSQLCREATEIDLISTWHERE(const QString& column, const QString& list);

// The condition that tells media files from documents by the extension in a
// stored path: kind 1 media, 2 everything else (a NULL path counts as a
// document), 3 images. The extension is matched ignoring case on every server.
QString VELTOMEDIAORDOCSWHERESTATEMENT(const QString& column, int kind);
