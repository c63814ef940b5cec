#include "platform/google/GoogleDriveClient.h"

#include <QJsonArray>
#include <QUrlQuery>

GoogleDriveClient::GoogleDriveClient(GoogleEndpoints endpoints, QString accessToken)
    : m_endpoints(std::move(endpoints)), m_token(std::move(accessToken)) {}

GoogleReply GoogleDriveClient::listResources(QList<DriveResource>* resources) {
    resources->clear();
    QString pageToken;
    googleapi::PageTrail trail(m_endpoints);
    for (;;) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("q"), QStringLiteral("trashed = false"));
        query.addQueryItem(QStringLiteral("fields"), QStringLiteral("nextPageToken, files(id, name)"));
        query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("1000"));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        const GoogleReply reply = googleapi::call(
            m_endpoints, "GET", googleapi::address(m_endpoints.driveApi, {QStringLiteral("files")}, query),
            m_token);
        if (!reply.ok)
            return reply;
        const QJsonArray files = reply.json.value(QStringLiteral("files")).toArray();
        if (QString why; !trail.take(reply, files.size(), &why)) {
            resources->clear();
            return googleapi::refused(why);
        }
        for (const QJsonValue& value : files) {
            const QJsonObject file = value.toObject();
            resources->append({file.value(QStringLiteral("id")).toString(),
                               file.value(QStringLiteral("name")).toString()});
        }
        pageToken = reply.json.value(QStringLiteral("nextPageToken")).toString();
        if (pageToken.isEmpty())
            return reply;
        if (QString why; !trail.follow(pageToken, &why)) {
            resources->clear();
            return googleapi::refused(why);
        }
    }
}
