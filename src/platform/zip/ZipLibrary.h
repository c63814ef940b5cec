// libzip, loaded when the first archive or Office file is made or read
// (dlopen of libzip.so.4) rather than with the program: most runs never touch
// one, and libzip brings libcrypto (for its AES), bzip2 and zlib, whose
// loading and pages would cost every start-up time and memory. The program
// calls libzip only through this table; the types and constants are libzip's own.
#pragma once

#include <zip.h>

#include "platform/system/LoadedLibrary.h"

#define TOLVARIN_ZIP_FUNCTIONS(F)                                                                   \
    F(zip_close) F(zip_discard) F(zip_encryption_method_supported) F(zip_error_code_zip)            \
    F(zip_error_fini) F(zip_error_init) F(zip_error_init_with_code) F(zip_error_strerror)          \
    F(zip_fclose) F(zip_file_add) F(zip_file_get_external_attributes) F(zip_file_replace)          \
    F(zip_file_set_comment)                                                                        \
    F(zip_file_set_encryption) F(zip_fopen) F(zip_fopen_index) F(zip_fopen_index_encrypted)        \
    F(zip_fread) F(zip_get_error) F(zip_get_name) F(zip_get_num_entries) F(zip_open)               \
    F(zip_open_from_source) F(zip_register_progress_callback_with_state)                          \
    F(zip_set_archive_comment) F(zip_set_file_compression) F(zip_source_buffer)                   \
    F(zip_source_buffer_create) F(zip_source_close) F(zip_source_file) F(zip_source_free)          \
    F(zip_source_keep) F(zip_source_open) F(zip_source_read) F(zip_source_stat) F(zip_stat)        \
    F(zip_stat_index) F(zip_stat_init) F(zip_strerror)

namespace zipapi {

struct Functions {
    TOLVARIN_ZIP_FUNCTIONS(LOADED_LIBRARY_POINTER)
};

const Functions* load();
const Functions& fn();
QString loadError();

} // namespace zipapi
