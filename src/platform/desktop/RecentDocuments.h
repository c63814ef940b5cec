// The desktop's list of recently used documents (the freedesktop
// recently-used.xbel file in the user's data folder), newest first. Linux has
// no interface that lists the documents another program has open; this list
// is what the desktop offers in its place.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace desktop {

struct RecentDocument {
    QString path;     // local file only
    QString mimeType;
    QDateTime used;   // last change of the entry
};

// Entries of local files that exist as regular files, newest first; links,
// other schemes and vanished files are left out. `file` overrides the list's place.
QList<RecentDocument> recentDocuments(const QString& file = QString());
// The list's place: $XDG_DATA_HOME/recently-used.xbel.
QString recentDocumentsFile();

} // namespace desktop
