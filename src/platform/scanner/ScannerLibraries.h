// SANE and libtiff, loaded when scanning first needs them (dlopen of
// libsane.so.1 and libtiff.so.6) rather than with the program: most runs never
// scan, and the two bring a dozen others (USB, XML, image codecs) whose loading
// and pages would cost every start-up time and memory. The scanner code uses
// the libraries only through these functions, which take and give the
// libraries' own types; a library that cannot be loaded makes each call fail
// as the library itself fails (an unsupported SANE status, no TIFF), with the
// reason in loadError().
#pragma once

#include <QString>
#include <cstdint>
#include <sane/sane.h>
#include <tiffio.h>

namespace saneapi {

QString loadError();

SANE_Status init(SANE_Int* version, SANE_Auth_Callback authorize);
void exit();
SANE_Status get_devices(const SANE_Device*** list, SANE_Bool localOnly);
SANE_Status open(SANE_String_Const name, SANE_Handle* handle);
void close(SANE_Handle handle);
const SANE_Option_Descriptor* get_option_descriptor(SANE_Handle handle, SANE_Int option);
SANE_Status control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info);
SANE_Status get_parameters(SANE_Handle handle, SANE_Parameters* parameters);
SANE_Status start(SANE_Handle handle);
SANE_Status read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length);
void cancel(SANE_Handle handle);
SANE_String_Const strstatus(SANE_Status status);

} // namespace saneapi

namespace tiffapi {

QString loadError();

TIFFOpenOptions* OpenOptionsAlloc();
void OpenOptionsFree(TIFFOpenOptions* options);
void OpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* options, TIFFErrorHandlerExtR handler, void* data);
TIFF* OpenExt(const char* path, const char* mode, TIFFOpenOptions* options);
void Close(TIFF* tiff);
int SetField(TIFF* tiff, uint32_t tag, ...);
uint32_t DefaultStripSize(TIFF* tiff, uint32_t request);
int WriteScanline(TIFF* tiff, void* buffer, uint32_t row, uint16_t sample);
int WriteDirectory(TIFF* tiff);

} // namespace tiffapi
