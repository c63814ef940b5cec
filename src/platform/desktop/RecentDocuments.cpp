/*
 * Reads an XBEL list in one streaming pass and gives back its usable entries sorted by time. A
 * bookmark's start tag resets the working entry and fills in path and time, a mime-type element
 * inside it adds the type, and the end tag decides whether the entry is kept. A list that cannot
 * be opened gives the same empty result as a list without entries.
 */
#include "platform/desktop/RecentDocuments.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

namespace desktop {

QString recentDocumentsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

QList<RecentDocument> recentDocuments(const QString& file) {
    QList<RecentDocument> found;
    QFile list(file.isEmpty() ? recentDocumentsFile() : file);
    if (!list.open(QIODevice::ReadOnly))
        return found;
    QXmlStreamReader xml(&list);
    RecentDocument current;
    bool inBookmark = false;
    // atEnd() is also true after a parse error, so a damaged list still yields the bookmarks
    // completed before the damage.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("bookmark")) {
            inBookmark = true;
            current = RecentDocument();
            const QUrl url(xml.attributes().value(QLatin1String("href")).toString());
            if (url.isLocalFile())
                current.path = url.toLocalFile();
            QString stamp = xml.attributes().value(QLatin1String("modified")).toString();
            if (stamp.isEmpty())
                stamp = xml.attributes().value(QLatin1String("visited")).toString();
            current.used = QDateTime::fromString(stamp, Qt::ISODateWithMs);
            if (!current.used.isValid())
                current.used = QDateTime::fromString(stamp, Qt::ISODate);
        } else if (inBookmark && xml.isStartElement() && xml.name() == QLatin1String("mime-type")) {
            current.mimeType = xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("bookmark")) {
            inBookmark = false;
            // isFile() looks through a link at its target, so links need their own test. An href
            // that is no local file left the path empty.
            const QFileInfo info(current.path);
            if (!current.path.isEmpty() && info.isFile() && !info.isSymLink())
                found << current;
        }
    }
    // Stable, so entries with equal times keep their order in the list.
    std::stable_sort(found.begin(), found.end(),
                     [](const RecentDocument& a, const RecentDocument& b) { return a.used > b.used; });
    return found;
}

} // namespace desktop
