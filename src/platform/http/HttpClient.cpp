/*
 * Turns an HttpRequest into libcurl options, runs the transfer and gathers the outcome in an
 * HttpResponse. While easy_perform blocks, libcurl hands the reply piece by piece to collectHeader
 * and appendTo, which write through one ReplySink into the response and stop the transfer when a
 * bound is passed. The result code then decides between a completed reply, one that is too large
 * and another failure; the last two are logged. Failures come back in the response's fields, so
 * callers check ok() or completed before they use the body.
 */
#include "platform/http/HttpClient.h"

#include <QLoggingCategory>

#include "platform/http/CurlHandle.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/ResponsiveWait.h"

Q_LOGGING_CATEGORY(lcHttp, "tolvarin.http")

void ensureCurlInitialised() {
    // The result is not needed here: after a failed load easy_init gives null, which perform()
    // reports.
    curlapi::load();
}

namespace {

// Where the reply goes, with its bounds: a write past one fails the transfer
// at once (libcurl ends it with a write error).
struct ReplySink {
    HttpResponse* response;
    qint64 maxBody;
    // Counts over all responses of one transfer: a new status line clears the kept headers but not
    // this sum.
    qint64 headerBytes = 0;
};

// Checks the bound before it appends, so the body never grows past maxBody. With a bound of 10 and
// 8 bytes held, a piece of 2 is taken and a piece of 3 is refused; the 0 returned differs from the
// size offered, which libcurl treats as a write error.
size_t appendTo(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<ReplySink*>(target);
    const qint64 bytes = qint64(size * count);
    if (sink->response->body.size() + bytes > sink->maxBody) {
        sink->response->tooLarge = true;
        return 0;
    }
    sink->response->body.append(data, qsizetype(bytes));
    return size * count;
}

// Header lines arrive one by one; a new status line starts the headers of the
// next response (after a redirect or a 100 Continue), so only the last set stays.
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<ReplySink*>(target);
    QByteArray& headers = sink->response->headerText;
    const QByteArray line(data, qsizetype(size * count));
    sink->headerBytes += line.size();
    if (sink->headerBytes > HttpRequest::kMaxHeaderBytes) {
        sink->response->tooLarge = true;
        return 0;
    }
    if (line.startsWith("HTTP/"))
        headers.clear();
    headers.append(line);
    return size * count;
}

} // namespace

// The colon is part of the search text, so "Content" does not match a "Content-Type:" line. A
// missing header and one with an empty value both give an empty result.
QByteArray HttpResponse::header(const QByteArray& name) const {
    const QByteArray wanted = name.toLower() + ':';
    for (const QByteArray& line : headerText.split('\n'))
        if (line.toLower().startsWith(wanted))
            return line.mid(wanted.size()).trimmed();
    return {};
}

QString HttpClient::addressForLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    CurlHandle curl;
    return perform(curl, request);
}

HttpResponse HttpClient::perform(CurlHandle& curl, const HttpRequest& request) {
    HttpResponse response;
    // The handle may still point at the sink and body of an earlier call, which are gone by now;
    // the reset drops those pointers before anything else is set.
    curl.reset();
    CURL* h = curl.get();
    if (!h) {
        response.error = curlapi::loadError().isEmpty() ? QStringLiteral("libcurl could not be initialised")
                                                        : curlapi::loadError();
        return response;
    }
    const QByteArray url = request.encodedUrl.isEmpty() ? request.url.toEncoded() : request.encodedUrl;
    curlapi::easy_setopt(h, CURLOPT_URL, url.constData());
    curlapi::easy_setopt(h, CURLOPT_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https,ftp,ftps");
    curlapi::easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https");
    // libcurl reads 0 as its default and not as "at once", hence the minimum of 1. The connection
    // gets no more than the whole: a timeoutMs of 5000 with a connectTimeoutMs of 10000 gives 5000
    // for both.
    curlapi::easy_setopt(h, CURLOPT_TIMEOUT_MS, long(qMax(1, request.timeoutMs)));
    curlapi::easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     long(qMax(1, qMin(request.connectTimeoutMs, request.timeoutMs))));
    curlapi::easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curlapi::easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    const QByteArray caFile = request.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curlapi::easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (!request.userAgent.isEmpty())
        curlapi::easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.constData());

    const QByteArray method = request.method.toUpper();
    if (method == "HEAD") {
        curlapi::easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || !request.body.isEmpty()) {
        // With the size given, a body that contains zero bytes goes out whole. libcurl does not
        // copy POSTFIELDS, so request.body must stay unchanged until easy_perform returns. These
        // options make the request a POST; any other method text, also a GET with a body, replaces
        // the word below.
        curlapi::easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curlapi::easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        if (method != "POST")
            curlapi::easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    curl_slist* headers = nullptr;
    // An empty value ("Name:") keeps libcurl from sending its own header of that name.
    for (const auto& [name, value] : request.headers)
        headers = curl.append(value.isEmpty() ? name + ':' : name + ": " + value);
    if (headers)
        curlapi::easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    // A negative bound becomes 0, which lets no body byte through appendTo.
    ReplySink sink{&response, qMax<qint64>(0, request.maxBodyBytes)};
    // A length announced past the bound ends the transfer before the body.
    curlapi::easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxBody));
    curlapi::easy_setopt(h, CURLOPT_WRITEFUNCTION, appendTo);
    curlapi::easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curlapi::easy_setopt(h, CURLOPT_HEADERFUNCTION, collectHeader);
    curlapi::easy_setopt(h, CURLOPT_HEADERDATA, &sink);

    const CURLcode code = curlapi::easy_perform(h);
    response.curlCode = int(code);
    // Read after failures too: a reply cut off for its size can carry status 200, yet ok() is
    // false because completed stays false.
    curlapi::easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    if (code == CURLE_FILESIZE_EXCEEDED)
        response.tooLarge = true;
    if (code == CURLE_OK) {
        response.completed = true;
    } else if (response.tooLarge) {
        // Tested before the general failure, since a stop by a callback reaches here as a mere
        // write error. Only this branch empties the body; after other failures the part already
        // received stays.
        response.body.clear();
        response.error = QStringLiteral("the reply is larger than %1 bytes").arg(sink.maxBody);
        qCWarning(lcHttp).noquote() << method << addressForLog(request.url) << "refused:" << response.error;
    } else {
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.error = curl.errorText(code);
        qCWarning(lcHttp).noquote()
            << method << addressForLog(request.url) << "failed:" << response.error;
    }
    return response;
}

HttpResponse HttpClient::performResponsive(const HttpRequest& request) {
    // The lambda holds its own copy of the request, so the worker does not depend on the caller's
    // object.
    return runWithResponsiveWait<HttpResponse>([request] { return perform(request); });
}
