/*
 * Builds the name and code rows for the synchronisation windows and turns the chosen kind of
 * entries into the engine's two switches. The fixed lists choose Greek or English on each call,
 * and the users come from Doctor. Codes are stored and compared elsewhere, so names may change but
 * codes must stay.
 */
#include "gsync/GoogleSyncLists.h"

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "sql/SqlSelect.h"
#include "sql/SqlConnection.h"

namespace googlesync {

namespace {

QVariantList pairs(const QList<std::tuple<const char*, const char*, int>>& rows) {
    QVariantList list;
    for (const auto& [greek, english, code] : rows)
        list << QVariant(QVariantList{greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english)), code});
    return list;
}

} // namespace

QVariantList usersList() {
    QVariantList list;
    SQLSelect select(QStringLiteral("SELECT BaId, BaName FROM Doctor ORDER BY ") +
                     appNameOrderBy(QStringLiteral("BaName")));
    if (!select.VELTOSQLEXECUTE())
        return list;
    // The query gives id then name, while a row holds name then code, hence column 2 before column
    // 1. A failed query gives an empty list.
    for (; !select.Eof(); select.Skip())
        list << QVariant(QVariantList{select.GETSQLDATA(2, QString()).toString().trimmed(),
                                      select.GETSQLDATA(1, 0).toLongLong()});
    return list;
}

QVariantList kindsList() {
    return pairs({{"Χρονοδιακόπτης", "Timer", 1}, {"Χρήστης", "User", 2}});
}

QVariantList typesList() {
    return pairs({{"Sync", "Sync", 1}, {"Init", "Init", 2}, {"Clone", "Clone", 3}});
}

QVariantList resultsList() {
    // The same codes stand in the log's SQL: 1 is looked for as unfinished, 2 as completed, and 3
    // is written after a crash.
    return pairs({{"Σε εξέλιξη", "Running", 1}, {"Ολοκληρώθηκε", "Completed", 2}, {"Απέτυχε", "Failed", 3}});
}

QVariantList syncModesList() {
    return pairs({{"Μόνο Ραντεβού", "Appointments Only", 0},
                  {"Ολα τα είδη εργασιών (Ραντεβού - Τηλέφωνα - Ενέργειες)",
                   "All Activity (Appointments-Phones-Actions)", 1}});
}

void switchesForMode(qint64 mode, bool& appointments, bool& allDay) {
    // For this application id both switches go on whatever the mode.
    if (AppSettings.applicationId == 14) {
        appointments = allDay = true;
        return;
    }
    if (mode == 0) {
        appointments = true;
        allDay = false;
    } else if (mode == 1) {
        // A mode other than 0 or 1 leaves both switches as the caller set them.
        appointments = allDay = true;
    }
}

} // namespace googlesync
