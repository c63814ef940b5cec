// libcurl, loaded when the first transfer needs it (dlopen of libcurl.so.4)
// rather than with the program: most runs make no transfer, and the library
// brings some twenty-five others (TLS, LDAP, SSH, Kerberos) whose loading and
// pages would cost every start-up time and memory. The program uses libcurl
// only through these functions; the types and constants are libcurl's own.
#pragma once

#include <QString>
#include <curl/curl.h>

namespace curlapi {

// Loads the library and its global set-up once; false (with the reason in
// loadError()) when it cannot be loaded.
bool load();
QString loadError();

CURL* easy_init();
void easy_cleanup(CURL* handle);
void easy_reset(CURL* handle);
CURLcode easy_perform(CURL* handle);
const char* easy_strerror(CURLcode code);
curl_slist* slist_append(curl_slist* list, const char* item);
void slist_free_all(curl_slist* list);

using SetOptFunction = CURLcode (*)(CURL*, CURLoption, ...);
using GetInfoFunction = CURLcode (*)(CURL*, CURLINFO, ...);
SetOptFunction setOptFunction();
GetInfoFunction getInfoFunction();

// curl_easy_setopt and curl_easy_getinfo, with the value as libcurl takes it
// (long, pointer, curl_off_t or callback).
template <class T> CURLcode easy_setopt(CURL* handle, CURLoption option, T value)
{
    const SetOptFunction set = setOptFunction();
    return set ? set(handle, option, value) : CURLE_FAILED_INIT;
}
template <class T> CURLcode easy_getinfo(CURL* handle, CURLINFO info, T value)
{
    const GetInfoFunction get = getInfoFunction();
    return get ? get(handle, info, value) : CURLE_FAILED_INIT;
}

} // namespace curlapi
