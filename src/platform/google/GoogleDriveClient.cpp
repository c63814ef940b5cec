/*
 * Each operation becomes one or more googleapi::call requests, and the GoogleReply goes back to
 * the caller with the id or the list in an out-parameter. A local file is opened and measured
 * first: up to 5 MiB it is read whole and sent as one multipart body, above that it goes in 2 MiB
 * pieces to a session address the service names. An answer to a creation that is ok but carries no
 * id is turned into a failure, so ok means there is an id. The endpoints and the token are only
 * read here; a different time-out or reply bound is set on a copy.
 */
#include "platform/google/GoogleDriveClient.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "platform/files/RegularFile.h"

namespace {

// The type is outside input too: only a plain "type/subtype" goes into a header.
QByteArray partTypeOf(const QString& mimeType) {
    // toLatin1() puts '?' for a character outside Latin-1, and '?' is not in the set below, so
    // such a type falls back as well. "image/svg+xml" passes; "text/plain; charset=utf-8" does
    // not, for its ';' and space, and a line break can never reach a header.
    const QByteArray type = mimeType.toLatin1();
    const bool plainType = !type.isEmpty() && type.count('/') == 1 &&
                           std::all_of(type.begin(), type.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                      QByteArray("/.+-_").contains(c);
                           });
    return plainType ? type : QByteArray("application/octet-stream");
}

QJsonObject fileMetadata(const QString& name, const QByteArray& type, const QStringList& parents) {
    QJsonObject metadata{{QStringLiteral("name"), name}, {QStringLiteral("mimeType"), QString::fromLatin1(type)}};
    // Without parents the key is left out, not sent as an empty list: the folder is then the root.
    if (!parents.isEmpty())
        metadata.insert(QStringLiteral("parents"), QJsonArray::fromStringList(parents));
    return metadata;
}

// libcurl waits a second for a "100 Continue" before a large body: none is asked.
const QPair<QByteArray, QByteArray> kNoExpect{"Expect", ""};

// The slowest line an upload's time-out allows for: 16 KiB a second.
constexpr qint64 kSlowestBytesPerSecond = 16 * 1024;

} // namespace

GoogleDriveClient::GoogleDriveClient(GoogleEndpoints endpoints, QString accessToken)
    : m_endpoints(std::move(endpoints)), m_token(std::move(accessToken)) {}

GoogleReply GoogleDriveClient::listResources(QList<DriveResource>* resources) {
    resources->clear();
    QString pageToken;
    // The trail sees each page twice: take() with the number of its files before they are added,
    // follow() with the token before it is used. Either one can end the listing, and the list is
    // then emptied so that no part of it passes for the whole.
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
        // An empty token marks the last page. The reply returned is that page's alone; the files
        // of all pages are in the list.
        if (pageToken.isEmpty())
            return reply;
        if (QString why; !trail.follow(pageToken, &why)) {
            resources->clear();
            return googleapi::refused(why);
        }
    }
}

// A path "/drive/v3/" loses its last slash and becomes "/upload/drive/v3" before "files" and the
// upload type are added. The host stays that of the Drive API, which uploadSession() relies on
// when it compares addresses.
QUrl GoogleDriveClient::uploadAddress(const QString& uploadType) const {
    QUrl address = m_endpoints.driveApi.adjusted(QUrl::StripTrailingSlash);
    address.setPath(QStringLiteral("/upload") + address.path());
    return googleapi::address(address, {QStringLiteral("files")},
                              QUrlQuery{{QStringLiteral("uploadType"), uploadType}});
}

GoogleEndpoints GoogleDriveClient::sending(qint64 bytes) const {
    GoogleEndpoints e = m_endpoints;
    e.maxReplyBytes = 64 * 1024; // the new file's description
    // The extra time is the bytes at the slowest line: a 2 MiB piece adds 2097152 * 1000 / 16384 =
    // 128000 ms, a 5 MiB file 320000 ms. The sum is reckoned in 64 bits and capped at an hour, so
    // it fits the int.
    e.timeoutMs = int(qMin<qint64>(m_endpoints.timeoutMs + bytes * 1000 / kSlowestBytesPerSecond, 3600 * 1000));
    return e;
}

// A folder is a file of the type kFolderType without content, so this goes to the plain files
// address and not to the upload one. Only the id is asked for, which is why a small reply bound is
// enough.
GoogleReply GoogleDriveClient::createFolder(const QString& title, const QStringList& parents, QString* id) {
    id->clear();
    GoogleEndpoints small = m_endpoints;
    small.maxReplyBytes = 64 * 1024;
    GoogleReply reply = googleapi::call(small, "POST",
                                        googleapi::address(m_endpoints.driveApi, {QStringLiteral("files")},
                                                           {{QStringLiteral("fields"), QStringLiteral("id")}}),
                                        m_token, fileMetadata(title, kFolderType, parents));
    if (reply.ok) {
        *id = reply.json.value(QStringLiteral("id")).toString();
        if (id->isEmpty()) {
            reply.ok = false;
            reply.error = QStringLiteral("the new folder has no id");
        }
    }
    return reply;
}

GoogleReply GoogleDriveClient::uploadLocalFile(const QString& path, const QString& name, const QString& mimeType,
                                               const QStringList& parents, QString* id, const Progress& progress) {
    id->clear();
    QFile file(path);
    if (!regularfile::open(file))
        return googleapi::refused(QStringLiteral("the file cannot be read: ") + path);
    // The size is taken once, and both ways of sending hold the file to it. Exactly 5 MiB still
    // goes as one request; a byte more opens a session.
    const qint64 size = file.size();
    const QByteArray type = partTypeOf(mimeType);
    if (size > kMaxMultipartUpload)
        return uploadSession(file, size, fileMetadata(name, type, parents), type, id, progress);
    // One byte past the limit is asked for so that growth shows even in a file of exactly 5 MiB:
    // it would give 5242881 bytes against a size of 5242880. A file that shrank gives fewer.
    const QByteArray content = file.read(kMaxMultipartUpload + 1);
    if (content.size() != size)
        return googleapi::refused(QStringLiteral("the file changed while it was read: ") + path);
    GoogleReply reply = uploadFile(name, QString::fromLatin1(type), content, id, nullptr, parents);
    // One request has no steps between, so progress is told once, at the end.
    if (reply.ok && progress)
        progress(size, size);
    return reply;
}

GoogleReply GoogleDriveClient::uploadSession(QFile& file, qint64 size, const QJsonObject& metadata,
                                             const QByteArray& type, QString* id, const Progress& progress) {
    HttpResponse raw;
    const QUrl start = uploadAddress(QStringLiteral("resumable"));
    // This request opens the session and carries the metadata alone, hence sending(0); the type
    // and length of the bytes to come are announced in the headers. The raw answer is kept because
    // the session's address is in its Location header.
    GoogleReply reply = googleapi::call(sending(0), "POST", start, m_token,
                                        QJsonDocument(metadata).toJson(QJsonDocument::Compact),
                                        "application/json; charset=UTF-8", &raw,
                                        {{"X-Upload-Content-Type", type},
                                         {"X-Upload-Content-Length", QByteArray::number(size)}});
    if (!reply.ok)
        return reply;
    // The session's address carries the bearer token from here on: only to
    // the host the session was asked of, over https.
    const QUrl session = QUrl::fromEncoded(raw.header("Location"), QUrl::StrictMode);
    // A missing Location gives an invalid address and is refused here too. port(443) fills in the
    // default, so an address that writes ":443" matches one that does not.
    if (!session.isValid() || session.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        session.host().compare(start.host(), Qt::CaseInsensitive) != 0 || session.port(443) != start.port(443))
        return googleapi::refused(QStringLiteral("the upload session's address is not on the service's host"));
    // What the service has confirmed, not what was sent. Each turn starts from here, so the rest
    // of a piece taken in part is sent again.
    qint64 held = 0;
    int stalled = 0;
    for (;;) {
        // A file of 5242881 bytes goes as two pieces of 2097152 and one of 1048577; the last is
        // "bytes 4194304-5242880/5242881", its end being the last byte sent, not one past it.
        const qint64 length = qMin(kUploadPiece, size - held);
        QByteArray piece;
        if (length > 0) {
            // The seek is needed because the service may hold less than was read. A short read
            // means that the file no longer has the size announced.
            if (!file.seek(held) || (piece = file.read(length)).size() != length)
                return googleapi::refused(QStringLiteral("the file could not be read whole"));
        }
        // With every byte sent, an empty piece asks the service to end the upload.
        const QByteArray range = length > 0 ? "bytes " + QByteArray::number(held) + '-' +
                                                  QByteArray::number(held + length - 1) + '/' +
                                                  QByteArray::number(size)
                                            : "bytes */" + QByteArray::number(size);
        reply = googleapi::call(sending(length), "PUT", session, m_token, piece, type, &raw,
                                {{"Content-Range", range}, kNoExpect});
        if (reply.ok) {
            *id = reply.json.value(QStringLiteral("id")).toString();
            if (id->isEmpty()) {
                reply.ok = false;
                reply.error = QStringLiteral("the uploaded file has no id");
            } else if (progress) {
                progress(size, size);
            }
            return reply;
        }
        // 308 means that the session is open and wants more. Any other failure ends the upload
        // with the service's reply; nothing is tried again.
        if (raw.status != 308)
            return reply;
        // "Range: bytes=0-N": the first N + 1 bytes are the service's; none without it.
        const QByteArray taken = raw.header("Range");
        qint64 next = 0;
        if (!taken.isEmpty()) {
            bool number = false;
            // "bytes=0-2097151" gives 2097152, the offset of the next byte. Another form leaves
            // `number` false and is refused, as is an offset past the file's end.
            next = taken.startsWith("bytes=0-") ? taken.mid(8).toLongLong(&number) + 1 : 0;
            if (!number || next > size)
                return googleapi::refused(QStringLiteral("the service names a part of the file it cannot hold: ") +
                                          QString::fromLatin1(taken.left(80)));
        }
        // A service that takes nothing more, time after time, ends the upload.
        stalled = next > held ? 0 : stalled + 1;
        // Three answers in a row without gain end the loop; any gain starts the count anew. This
        // also bounds the empty pieces sent once the service holds every byte but does not finish.
        if (stalled == 3)
            return googleapi::refused(QStringLiteral("the service took no more of the file"));
        held = next;
        if (progress)
            progress(held, size);
    }
}

// Four 64-bit numbers in base 36 take at most 13 characters each, so with the prefix the boundary
// has at most 61, within the 70 that multipart allows. Digits and letters need no quotes in the
// header.
QByteArray GoogleDriveClient::boundaryFor(const QByteArray& content) {
    for (;;) {
        QByteArray boundary = "tolvarin-";
        for (int i = 0; i < 4; ++i)
            boundary += QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        if (!content.contains(boundary))
            return boundary;
    }
}

// The line break before each delimiter belongs to the delimiter, so the content arrives byte for
// byte. `mimeType` is written into a header as it is and must have come through partTypeOf().
QByteArray GoogleDriveClient::multipartBody(const QByteArray& boundary, const QJsonObject& metadata,
                                            const QByteArray& mimeType, const QByteArray& content) {
    return "--" + boundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n" +
           QJsonDocument(metadata).toJson(QJsonDocument::Compact) + "\r\n--" + boundary +
           "\r\nContent-Type: " + mimeType + "\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
}

GoogleReply GoogleDriveClient::uploadFile(const QString& name, const QString& mimeType, const QByteArray& content,
                                          QString* id, HttpResponse* raw, const QStringList& parents) {
    id->clear();
    if (content.size() > kMaxMultipartUpload)
        return googleapi::refused(QStringLiteral("the file is larger than %1 bytes").arg(kMaxMultipartUpload));
    // The same checked type goes into the metadata and the part's header, so the two agree. A type
    // that uploadLocalFile() has already checked passes unchanged.
    const QByteArray partType = partTypeOf(mimeType);
    const QByteArray boundary = boundaryFor(content);
    GoogleReply reply = googleapi::call(sending(content.size()), "POST", uploadAddress(), m_token,
                                        multipartBody(boundary, fileMetadata(name, partType, parents), partType,
                                                      content),
                                        "multipart/related; boundary=" + boundary, raw, {kNoExpect});
    if (reply.ok) {
        *id = reply.json.value(QStringLiteral("id")).toString();
        if (id->isEmpty()) {
            reply.ok = false;
            reply.error = QStringLiteral("the uploaded file has no id");
        }
    }
    return reply;
}
