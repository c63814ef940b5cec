// The Drive REST service (v3) as the program uses it: the list of the files
// and folders the program may see (with the drive.file scope, those it made),
// every page of it, each with its id and title; and the upload of one small
// file with its name (files.create, a multipart request).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include "platform/google/GoogleApi.h"

struct DriveResource {
    QString id;
    QString title;
};

class GoogleDriveClient {
public:
    GoogleDriveClient(GoogleEndpoints endpoints, QString accessToken);

    // files.list of everything not in the trash, in the service's order.
    GoogleReply listResources(QList<DriveResource>* resources);

    // The most a file sent in one multipart request may hold (the service's
    // own limit for such uploads).
    static constexpr qint64 kMaxMultipartUpload = 5 * 1024 * 1024;
    // files.create with uploadType=multipart: the metadata (the name and the
    // type) and the bytes in one multipart/related body, with the bearer
    // token, on the upload address of the Drive API's host. The new file's id
    // in `id`; `raw`, when given, takes the answer as it came.
    GoogleReply uploadFile(const QString& name, const QString& mimeType, const QByteArray& content, QString* id,
                           HttpResponse* raw = nullptr);
    // "/upload" before the Drive API's path, on its host.
    QUrl uploadAddress() const;
    // A multipart/related body of the metadata and the content, each part
    // opened by the boundary's delimiter and the whole closed by its closing
    // delimiter; the boundary must not occur in the content.
    static QByteArray multipartBody(const QByteArray& boundary, const QJsonObject& metadata,
                                    const QByteArray& mimeType, const QByteArray& content);
    // A random boundary that the content does not hold.
    static QByteArray boundaryFor(const QByteArray& content);

private:
    GoogleEndpoints m_endpoints;
    QString m_token;
};
