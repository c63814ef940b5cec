/* greek_upper(text) for SQLite: a loadable extension that the SQLite ODBC
 * driver loads through the data source's LoadExt attribute. It gives the text
 * in capitals without Greek accents or final sigma, character by character, as
 * FULLGREEKUPPER does in the program, so both sides of a search compare alike.
 * A text of blanks gives the empty text; NULL gives NULL. */
#include <sqlite3ext.h>
#include <stdlib.h>
SQLITE_EXTENSION_INIT1

static unsigned int upper_code(unsigned int c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c >= 0x03B1 && c <= 0x03C9) /* α..ω; ς (03C2) becomes Σ */
        return c == 0x03C2 ? 0x03A3 : c - 0x20;
    switch (c) {
    case 0x03AC:
    case 0x0386:
        return 0x0391; /* ά Ά -> Α */
    case 0x03AD:
    case 0x0388:
        return 0x0395; /* έ Έ -> Ε */
    case 0x03AE:
    case 0x0389:
        return 0x0397; /* ή Ή -> Η */
    case 0x03AF:
    case 0x038A:
    case 0x03CA:
    case 0x03AA:
    case 0x0390:
        return 0x0399; /* ί Ί ϊ Ϊ ΐ -> Ι */
    case 0x03CC:
    case 0x038C:
        return 0x039F; /* ό Ό -> Ο */
    case 0x03CD:
    case 0x038E:
    case 0x03CB:
    case 0x03AB:
    case 0x03B0:
        return 0x03A5; /* ύ Ύ ϋ Ϋ ΰ -> Υ */
    case 0x03CE:
    case 0x038F:
        return 0x03A9; /* ώ Ώ -> Ω */
    default:
        return c;
    }
}

/* Reads one UTF-8 sequence; a malformed byte is taken as it stands. */
static unsigned int next_code(const unsigned char** p, const unsigned char* end) {
    const unsigned char* s = *p;
    unsigned int c = *s++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) {
        c &= 0x3F >> more;
        while (more-- && s < end && (*s & 0xC0) == 0x80)
            c = (c << 6) | (*s++ & 0x3F);
    }
    *p = s;
    return c;
}

static unsigned char* put_code(unsigned char* out, unsigned int c) {
    if (c < 0x80) {
        *out++ = (unsigned char)c;
    } else if (c < 0x800) {
        *out++ = (unsigned char)(0xC0 | (c >> 6));
        *out++ = (unsigned char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = (unsigned char)(0xE0 | (c >> 12));
        *out++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (unsigned char)(0x80 | (c & 0x3F));
    } else {
        *out++ = (unsigned char)(0xF0 | (c >> 18));
        *out++ = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
        *out++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (unsigned char)(0x80 | (c & 0x3F));
    }
    return out;
}

static void refuse_loading(sqlite3_context* context, int argc, sqlite3_value** argv) {
    (void)argc;
    (void)argv;
    sqlite3_result_error(context, "not authorized: loading extensions is switched off", -1);
}

static void refuse_files(sqlite3_context* context, int argc, sqlite3_value** argv) {
    (void)argc;
    (void)argv;
    sqlite3_result_error(context, "not authorized: reading and writing files is switched off", -1);
}

static void greek_upper(sqlite3_context* context, int argc, sqlite3_value** argv) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const int length = sqlite3_value_bytes(argv[0]);
    const unsigned char* end = text + length;
    int blank = 1;
    for (const unsigned char* p = text; p < end; ++p)
        if (*p != ' ')
            blank = 0;
    if (blank) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    /* A mapped character never needs more bytes than the one it replaces,
     * except a malformed byte re-encoded: four bytes each is always enough. */
    unsigned char* out = sqlite3_malloc64((sqlite3_uint64)length * 4 + 1);
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    unsigned char* o = out;
    for (const unsigned char* p = text; p < end;)
        o = put_code(o, upper_code(next_code(&p, end)));
    sqlite3_result_text(context, (const char*)out, (int)(o - out), sqlite3_free);
}

#ifdef _WIN32
__declspec(dllexport)
#endif
    int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    int rc = sqlite3_create_function(db, "greek_upper", 1,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, NULL,
                                     greek_upper, NULL, NULL);
    /* The data source loads this extension when the connection opens, which
     * leaves loading switched on for the connection: load_extension() is
     * replaced here by a refusal, so no statement can load native code. */
    for (int arguments = 1; rc == SQLITE_OK && arguments <= 2; ++arguments)
        rc = sqlite3_create_function(db, "load_extension", arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY, NULL,
                                     refuse_loading, NULL, NULL);
    /* The ODBC driver gives every connection blob_import(file) and
     * blob_export(data, file), which read and write any file of the user's.
     * Nothing of the program calls them, and a trigger, view, constraint,
     * default or index expression of a database someone else made could:
     * the extension is loaded after the driver made them, and replaces them. */
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "blob_import", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, NULL, refuse_files, NULL,
                                     NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "blob_export", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, NULL, refuse_files, NULL,
                                     NULL);
    return rc;
}
