/*
 * Forwards SANE and libtiff calls to functions looked up by name in one shared library object per
 * library, made at the first call that needs it. Each wrapper keeps its looked-up pointer in a
 * static of its own, so the lookup runs once and its result, found or null, holds for the rest of
 * the run. With a null pointer a wrapper returns a failure value of the library's own kind or does
 * nothing, so callers go through their usual error path.
 */
#include "platform/scanner/ScannerLibraries.h"

#include <cstdarg>

#include "platform/system/LoadedLibrary.h"

namespace {

LoadedLibrary& saneLibrary()
{
    static LoadedLibrary library("libsane.so.1");
    return library;
}

LoadedLibrary& tiffLibrary()
{
    static LoadedLibrary library("libtiff.so.6");
    return library;
}

} // namespace

// The library's function `name`, of the type the library's header declares.
#define LIBRARY_FUNCTION(library, name) \
    static const auto function = reinterpret_cast<decltype(&::name)>(library().symbol(#name))

namespace saneapi {

QString loadError()
{
    return saneLibrary().error();
}

SANE_Status init(SANE_Int* version, SANE_Auth_Callback authorize)
{
    // The macro declares `function` with the type from the SANE header, so a call that doesn't fit
    // it won't compile. An unsupported status here leaves the Session not ok, and acquire()
    // returns before it opens a device.
    LIBRARY_FUNCTION(saneLibrary, sane_init);
    return function ? function(version, authorize) : SANE_STATUS_UNSUPPORTED;
}

void exit()
{
    LIBRARY_FUNCTION(saneLibrary, sane_exit);
    if (function)
        function();
}

SANE_Status get_devices(const SANE_Device*** list, SANE_Bool localOnly)
{
    LIBRARY_FUNCTION(saneLibrary, sane_get_devices);
    return function ? function(list, localOnly) : SANE_STATUS_UNSUPPORTED;
}

SANE_Status open(SANE_String_Const name, SANE_Handle* handle)
{
    LIBRARY_FUNCTION(saneLibrary, sane_open);
    return function ? function(name, handle) : SANE_STATUS_UNSUPPORTED;
}

void close(SANE_Handle handle)
{
    LIBRARY_FUNCTION(saneLibrary, sane_close);
    if (function)
        function(handle);
}

const SANE_Option_Descriptor* get_option_descriptor(SANE_Handle handle, SANE_Int option)
{
    LIBRARY_FUNCTION(saneLibrary, sane_get_option_descriptor);
    // Null is also SANE's answer for an option number it doesn't have, so the callers' null test
    // covers both cases.
    return function ? function(handle, option) : nullptr;
}

SANE_Status control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info)
{
    LIBRARY_FUNCTION(saneLibrary, sane_control_option);
    return function ? function(handle, option, action, value, info) : SANE_STATUS_UNSUPPORTED;
}

SANE_Status get_parameters(SANE_Handle handle, SANE_Parameters* parameters)
{
    LIBRARY_FUNCTION(saneLibrary, sane_get_parameters);
    return function ? function(handle, parameters) : SANE_STATUS_UNSUPPORTED;
}

SANE_Status start(SANE_Handle handle)
{
    LIBRARY_FUNCTION(saneLibrary, sane_start);
    return function ? function(handle) : SANE_STATUS_UNSUPPORTED;
}

SANE_Status read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length)
{
    LIBRARY_FUNCTION(saneLibrary, sane_read);
    return function ? function(handle, data, maxLength, length) : SANE_STATUS_UNSUPPORTED;
}

void cancel(SANE_Handle handle)
{
    // CancelPoint::request() comes here without the SANE lock, perhaps while another thread is in
    // read(). The lookup stays sound because C++ initialises a local static once, even with
    // threads racing.
    LIBRARY_FUNCTION(saneLibrary, sane_cancel);
    if (function)
        function(handle);
}

SANE_String_Const strstatus(SANE_Status status)
{
    LIBRARY_FUNCTION(saneLibrary, sane_strstatus);
    if (function)
        return function(status);
    // Without the library every status is its failure to load.
    static const QByteArray reason = saneLibrary().error().toLocal8Bit();
    // The caller gets a bare pointer, so the bytes must outlive this call; the static keeps them.
    return reason.constData();
}

} // namespace saneapi

namespace tiffapi {

QString loadError()
{
    return tiffLibrary().error();
}

TIFFOpenOptions* OpenOptionsAlloc()
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFOpenOptionsAlloc);
    return function ? function() : nullptr;
}

void OpenOptionsFree(TIFFOpenOptions* options)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFOpenOptionsFree);
    if (function && options)
        function(options);
}

void OpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* options, TIFFErrorHandlerExtR handler, void* data)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFOpenOptionsSetErrorHandlerExtR);
    if (function && options)
        function(options, handler, data);
}

TIFF* OpenExt(const char* path, const char* mode, TIFFOpenOptions* options)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFOpenExt);
    return function ? function(path, mode, options) : nullptr;
}

void Close(TIFF* file)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFClose);
    if (function && file)
        function(file);
}

int SetField(TIFF* file, uint32_t tag, ...)
{
    // Variable arguments can't be passed on to another `...` function, so the lookup takes the
    // variant with a va_list.
    LIBRARY_FUNCTION(tiffLibrary, TIFFVSetField);
    if (!function)
        return 0;
    va_list arguments;
    va_start(arguments, tag);
    const int done = function(file, tag, arguments);
    va_end(arguments);
    return done;
}

uint32_t DefaultStripSize(TIFF* file, uint32_t request)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFDefaultStripSize);
    return function ? function(file, request) : request;
}

int WriteScanline(TIFF* file, void* buffer, uint32_t row, uint16_t sample)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFWriteScanline);
    // Failure is -1 here, but 0 in SetField and WriteDirectory, as in libtiff; test each result
    // accordingly.
    return function ? function(file, buffer, row, sample) : -1;
}

int WriteDirectory(TIFF* file)
{
    LIBRARY_FUNCTION(tiffLibrary, TIFFWriteDirectory);
    return function ? function(file) : 0;
}

} // namespace tiffapi
