#include "platform/google/GoogleDriveClient.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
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

QUrl GoogleDriveClient::uploadAddress() const {
    QUrl address = m_endpoints.driveApi.adjusted(QUrl::StripTrailingSlash);
    address.setPath(QStringLiteral("/upload") + address.path());
    return googleapi::address(address, {QStringLiteral("files")},
                              QUrlQuery{{QStringLiteral("uploadType"), QStringLiteral("multipart")}});
}

QByteArray GoogleDriveClient::boundaryFor(const QByteArray& content) {
    for (;;) {
        QByteArray boundary = "tolvarin-";
        for (int i = 0; i < 4; ++i)
            boundary += QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        if (!content.contains(boundary))
            return boundary;
    }
}

QByteArray GoogleDriveClient::multipartBody(const QByteArray& boundary, const QJsonObject& metadata,
                                            const QByteArray& mimeType, const QByteArray& content) {
    return "--" + boundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n" +
           QJsonDocument(metadata).toJson(QJsonDocument::Compact) + "\r\n--" + boundary +
           "\r\nContent-Type: " + mimeType + "\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
}

GoogleReply GoogleDriveClient::uploadFile(const QString& name, const QString& mimeType, const QByteArray& content,
                                          QString* id, HttpResponse* raw) {
    id->clear();
    if (content.size() > kMaxMultipartUpload)
        return googleapi::refused(QStringLiteral("the file is larger than %1 bytes").arg(kMaxMultipartUpload));
    // The type is outside input too: only a plain "type/subtype" goes into the part's header.
    const QByteArray type = mimeType.toLatin1();
    const bool plainType = !type.isEmpty() && type.count('/') == 1 &&
                           std::all_of(type.begin(), type.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                      QByteArray("/.+-_").contains(c);
                           });
    const QByteArray partType = plainType ? type : QByteArray("application/octet-stream");
    const QByteArray boundary = boundaryFor(content);
    const QJsonObject metadata{{QStringLiteral("name"), name}, {QStringLiteral("mimeType"), QString::fromLatin1(partType)}};
    GoogleEndpoints small = m_endpoints;
    small.maxReplyBytes = 64 * 1024; // the new file's description
    GoogleReply reply = googleapi::call(small, "POST", uploadAddress(), m_token,
                                        multipartBody(boundary, metadata, partType, content),
                                        "multipart/related; boundary=" + boundary, raw);
    if (reply.ok) {
        *id = reply.json.value(QStringLiteral("id")).toString();
        if (id->isEmpty()) {
            reply.ok = false;
            reply.error = QStringLiteral("the uploaded file has no id");
        }
    }
    return reply;
}
