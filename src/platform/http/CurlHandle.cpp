/*
 * Owns one easy handle, its string list and the error buffer libcurl writes into, and brings all
 * three back to a fresh state between transfers.
 */
#include "platform/http/CurlHandle.h"

#include "platform/http/HttpClient.h"

CurlHandle::CurlHandle() {
    ensureCurlInitialised();
    m_handle = curlapi::easy_init();
    applySharedOptions();
}

void CurlHandle::applySharedOptions() {
    if (!m_handle)
        return;
    curlapi::easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curlapi::easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curlapi::easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curlapi::easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
}

CurlHandle::~CurlHandle() {
    curlapi::slist_free_all(m_list);
    if (m_handle)
        curlapi::easy_cleanup(m_handle);
}

void CurlHandle::reset() {
    curlapi::slist_free_all(m_list);
    m_list = nullptr;
    // A message left from the last transfer would otherwise be taken by errorText() for the next
    // failure.
    m_errorBuffer[0] = 0;
    if (m_handle)
        curlapi::easy_reset(m_handle);
    // easy_reset drops the shared options too, the error buffer among them, so they are set again.
    applySharedOptions();
}

curl_slist* CurlHandle::append(const QByteArray& item) {
    m_list = curlapi::slist_append(m_list, item.constData());
    return m_list;
}

QString CurlHandle::errorText(CURLcode code) const {
    return QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curlapi::easy_strerror(code));
}
