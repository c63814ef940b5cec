// One libcurl easy handle with what every transfer of the program shares: the
// global set-up done first, an error buffer, no signals (handles run on worker
// threads) and TLS certificate and host checks on.
#pragma once

#include <QString>
#include "platform/http/CurlLibrary.h"

class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // Null when libcurl could not make a handle.
    CURL* get() const { return m_handle; }
    // Forgets the options of the last transfer (back to the shared set-up)
    // and keeps the handle's open connections for the next one.
    void reset();
    // Appends to the handle's string list (headers or recipients), freed with the handle.
    curl_slist* append(const QByteArray& item);
    // libcurl's words for a failed transfer: the error buffer, else the code's text.
    QString errorText(CURLcode code) const;

private:
    void applySharedOptions();

    CURL* m_handle = nullptr;
    curl_slist* m_list = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};
