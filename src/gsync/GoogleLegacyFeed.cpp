/*
 * Answers for the old Google services without calling them: one function checks the connection and
 * tells the user when it is missing, one reports the ended service in Greek or English, and one
 * cuts the key out of a log-in reply.
 */
#include "gsync/GoogleLegacyFeed.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gsync/GoogleSyncConfig.h"

namespace googlesync {

bool legacyInternetFound() {
    if (internetReachable())
        return true;
    VELTONOINTERNETACCESSMESSAGE();
    return false;
}

bool legacyServiceGone(const QString& greekService, const QString& englishService) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QStringLiteral("Η παλιά υπηρεσία της Google που χρειάζεται αυτή η λειτουργία (") +
                              greekService + QStringLiteral(") δεν υπάρχει πια. Δεν στάλθηκε τίποτα."),
                          QStringLiteral("The old Google service this operation needs (") + englishService +
                              QStringLiteral(") no longer exists. Nothing was sent.")),
           QStringLiteral("*"));
    // The constant false lets a caller return this call directly as its own failure.
    return false;
}

QString authorizationKeyOf(const QString& reply) {
    const qsizetype at = reply.indexOf(QLatin1String("AUTH="), 0, Qt::CaseInsensitive);
    // The 5 is the length of "AUTH=". In "SID=x", a line feed and "Auth=abc" the match is at 6, so
    // the key starts at 11 and is "abc".
    return at < 0 ? QString() : reply.mid(at + 5);
}

} // namespace googlesync
