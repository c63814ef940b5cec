/*
 * Expands one macro over the header's function list for libxlsxwriter.
 */
#include "platform/office/XlsxLibrary.h"

namespace xlsxapi {

LOADED_LIBRARY_TABLE(Functions, "libxlsxwriter.so.4", TOLVARIN_XLSX_FUNCTIONS)

} // namespace xlsxapi
