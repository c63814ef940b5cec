/*
 * Binds libcurl at run time. The first wrapper that needs the library opens it, looks up its
 * functions and runs the global set-up, and the outcome, good or bad, is kept for the process. The
 * wrappers ask load() before they use a function pointer; without the library they do nothing or
 * give back a null handle, CURLE_FAILED_INIT or the unchanged list, and loadError() tells the
 * reason.
 */
#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace curlapi {

namespace {

// The pointers may be called only when loaded is true: after a failed look-up some can be set and
// others null.
struct Library {
    QString error;
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    SetOptFunction setOpt = nullptr;
    GetInfoFunction getInfo = nullptr;
    bool loaded = false;
};

template <class F> bool find(void* handle, const char* name, F& function, QString& error)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    // Only the first miss is recorded; later ones leave its name in the message.
    if (!function && error.isEmpty())
        error = QStringLiteral("libcurl has no %1").arg(QLatin1String(name));
    return function != nullptr;
}

const Library& library()
{
    static Library lib;
    static std::once_flag once;
    // Threads that arrive during the first run wait for its end, so none sees a half-filled table.
    // A failed attempt returns normally and so counts as done: it is not tried again.
    std::call_once(once, [] {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            lib.error = QStringLiteral("libcurl could not be loaded: ") + QString::fromLocal8Bit(dlerror());
            return;
        }
        QString& e = lib.error;
        // The single & runs find() for all the names even after a miss, where && would stop.
        const bool all = find(handle, "curl_global_init", lib.globalInit, e)
                         & find(handle, "curl_easy_init", lib.easyInit, e)
                         & find(handle, "curl_easy_cleanup", lib.easyCleanup, e)
                         & find(handle, "curl_easy_reset", lib.easyReset, e)
                         & find(handle, "curl_easy_perform", lib.easyPerform, e)
                         & find(handle, "curl_easy_strerror", lib.easyStrerror, e)
                         & find(handle, "curl_slist_append", lib.slistAppend, e)
                         & find(handle, "curl_slist_free_all", lib.slistFreeAll, e)
                         & find(handle, "curl_easy_setopt", lib.setOpt, e)
                         & find(handle, "curl_easy_getinfo", lib.getInfo, e);
        // The library stays loaded for the rest of the process.
        if (!all)
            return;
        if (lib.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            lib.error = QStringLiteral("libcurl could not be initialised");
            return;
        }
        lib.loaded = true;
    });
    return lib;
}

} // namespace

bool load()
{
    return library().loaded;
}

QString loadError()
{
    return library().error;
}

CURL* easy_init()
{
    return load() ? library().easyInit() : nullptr;
}

void easy_cleanup(CURL* handle)
{
    if (handle && load())
        library().easyCleanup(handle);
}

void easy_reset(CURL* handle)
{
    if (handle && load())
        library().easyReset(handle);
}

CURLcode easy_perform(CURL* handle)
{
    return load() ? library().easyPerform(handle) : CURLE_FAILED_INIT;
}

const char* easy_strerror(CURLcode code)
{
    return load() ? library().easyStrerror(code) : "libcurl is not loaded";
}

curl_slist* slist_append(curl_slist* list, const char* item)
{
    return load() ? library().slistAppend(list, item) : list;
}

void slist_free_all(curl_slist* list)
{
    if (list && load())
        library().slistFreeAll(list);
}

// A variadic function cannot hand its arguments on to another one, so the pointer itself goes out
// and the easy_setopt template calls it with the typed value.
SetOptFunction setOptFunction()
{
    return load() ? library().setOpt : nullptr;
}

GetInfoFunction getInfoFunction()
{
    return load() ? library().getInfo : nullptr;
}

} // namespace curlapi
