// The Drive REST service (v3) as the program uses it: the list of the files
// and folders the program may see (with the drive.file scope, those it made),
// every page of it, each with its id and title; a new folder; and the upload
// of a file with its name into the folders given (files.create: one
// multipart request for a small file, a resumable session taken piece by
// piece for a larger one).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "platform/google/GoogleApi.h"

class QFile;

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
    // files.create with uploadType=multipart: the metadata (the name, the
    // type and the parent folders, none: the root) and the bytes in one
    // multipart/related body, with the bearer token, on the upload address of
    // the Drive API's host. The new file's id in `id`; `raw`, when given,
    // takes the answer as it came.
    GoogleReply uploadFile(const QString& name, const QString& mimeType, const QByteArray& content, QString* id,
                           HttpResponse* raw = nullptr, const QStringList& parents = {});

    // The pieces of a resumable session: a multiple of the 256 KiB the
    // service counts in, small enough to go up within its time-out on a
    // slow line and to show progress as it goes.
    static constexpr qint64 kUploadPiece = 2 * 1024 * 1024;
    // Called after each piece the service took: the bytes it holds, of all.
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    // The file at `path` into the folders `parents` under `name`: up to
    // kMaxMultipartUpload bytes in one multipart request, a larger file in a
    // resumable session, a piece at a time from where the service says it
    // holds the file to (the session's address must be on the upload
    // address's host, over https). Only a regular file is read.
    GoogleReply uploadLocalFile(const QString& path, const QString& name, const QString& mimeType,
                                const QStringList& parents, QString* id, const Progress& progress = {});

    // files.create of a folder under `title` in the folders `parents` (none:
    // the root); its id in `id`.
    GoogleReply createFolder(const QString& title, const QStringList& parents, QString* id);
    static constexpr const char* kFolderType = "application/vnd.google-apps.folder";

    // "/upload" before the Drive API's path, on its host, for an upload of
    // that type ("multipart", "resumable").
    QUrl uploadAddress(const QString& uploadType = QStringLiteral("multipart")) const;
    // A multipart/related body of the metadata and the content, each part
    // opened by the boundary's delimiter and the whole closed by its closing
    // delimiter; the boundary must not occur in the content.
    static QByteArray multipartBody(const QByteArray& boundary, const QJsonObject& metadata,
                                    const QByteArray& mimeType, const QByteArray& content);
    // A random boundary that the content does not hold.
    static QByteArray boundaryFor(const QByteArray& content);

private:
    // The session's answers; `file` read from its start.
    GoogleReply uploadSession(QFile& file, qint64 size, const QJsonObject& metadata, const QByteArray& type,
                              QString* id, const Progress& progress);
    // A call that sends `bytes` up: the time-out grows with them.
    GoogleEndpoints sending(qint64 bytes) const;

    GoogleEndpoints m_endpoints;
    QString m_token;
};
