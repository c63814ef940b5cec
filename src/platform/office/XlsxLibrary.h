// libxlsxwriter, loaded when the first workbook is written (dlopen of
// libxlsxwriter.so.4) rather than with the program: most runs write none, and
// the library brings libcrypto and minizip, whose loading and pages would cost
// every start-up time and memory. The program calls libxlsxwriter only through
// this table; the types and constants are the library's own.
#pragma once

#include <xlsxwriter.h>

#include "platform/system/LoadedLibrary.h"

#define TOLVARIN_XLSX_FUNCTIONS(F)                                                                  \
    F(format_set_align) F(format_set_bg_color) F(format_set_bold) F(format_set_font_color)           \
    F(format_set_font_name) F(format_set_font_size) F(format_set_italic) F(format_set_num_format)    \
    F(format_set_pattern) F(format_set_rotation) F(format_set_text_wrap) F(format_set_underline)     \
    F(lxw_strerror) F(workbook_add_format) F(workbook_add_worksheet) F(workbook_close)               \
    F(workbook_new_opt) F(workbook_set_properties) F(worksheet_gridlines)                            \
    F(worksheet_insert_image_opt) F(worksheet_merge_range) F(worksheet_set_column)                   \
    F(worksheet_set_landscape) F(worksheet_set_row) F(worksheet_write_blank)                         \
    F(worksheet_write_boolean) F(worksheet_write_datetime) F(worksheet_write_number)                 \
    F(worksheet_write_string) F(format_set_top) F(format_set_right) F(format_set_bottom)             \
    F(format_set_left) F(format_set_top_color) F(format_set_right_color) F(format_set_bottom_color)  \
    F(format_set_left_color)

namespace xlsxapi {

struct Functions {
    TOLVARIN_XLSX_FUNCTIONS(LOADED_LIBRARY_POINTER)
};

const Functions* load();
const Functions& fn();
QString loadError();

} // namespace xlsxapi
