/*
 * Ties the table of libzip functions to the library libzip.so.4.
 */
#include "platform/zip/ZipLibrary.h"

namespace zipapi {

LOADED_LIBRARY_TABLE(Functions, "libzip.so.4", TOLVARIN_ZIP_FUNCTIONS)

} // namespace zipapi
