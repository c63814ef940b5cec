/*
 * Holds the process-wide defaults that tables consult when they open, and maps a driver name to
 * its file format.
 */
#include "platform/dbf/DbfTypes.h"

// Layer-wide switches, read and changed on the GUI thread only.
namespace {
bool g_ansi = true;
bool g_exclusive = false;
QString g_defaultDriver = DBF_DRIVER_CDX;
bool g_autoOpenIndex = true;
} // namespace

namespace dbfsettings {

bool ansi() {
    return g_ansi;
}

void setAnsi(bool on) {
    g_ansi = on;
}

bool exclusive() {
    return g_exclusive;
}

void setExclusive(bool on) {
    g_exclusive = on;
}

QString defaultDriver() {
    return g_defaultDriver;
}

void setDefaultDriver(const QString& driver) {
    g_defaultDriver = driver;
}

// A name other than the NTX driver, an unknown or empty one included, gives FoxPro.
DbfFormat formatOfDriver(const QString& driver) {
    return driver.compare(DBF_DRIVER_NTX, Qt::CaseInsensitive) == 0 ? DbfFormat::DBase3
                                                                    : DbfFormat::FoxPro;
}

bool autoOpenIndex() {
    return g_autoOpenIndex;
}

void setAutoOpenIndex(bool on) {
    g_autoOpenIndex = on;
}

// Follows the ANSI switch at the moment of the call; a table keeps the code page it settled on
// when it opened.
DbfCodePage currentCodePage() {
    return g_ansi ? DbfCodePage::Cp1253 : DbfCodePage::Cp737;
}

} // namespace dbfsettings
