/*
 * Turns what the dialect finds out about the role's rights and about objects of other roles into
 * messages with ready SQL statements for the database owner. The statements are only shown, never
 * run here. The two start-up checks return their text and leave showing it to the caller, with an
 * empty text meaning no objection. The check for a running program shows its message itself, but
 * waits until no transaction is held, because it has to query the catalogue first.
 */
#include "sql/SqlRights.h"

#include <sqlext.h>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

namespace {

// Each entry becomes a line of its own: the verb GRANT, the entry SELECT ON T, the word TO and the
// role clerk give "GRANT SELECT ON T TO clerk;". The line break stands before each statement and
// not after it, so the text can be put straight behind a heading, and an empty list adds nothing.
QString statements(const char* verb, const QStringList& lines, const char* toOrFrom, const QString& role)
{
    QString text;
    for (const QString& line : lines)
        text += CR + QLatin1String(verb) + QLatin1Char(' ') + line + QLatin1Char(' ') + QLatin1String(toOrFrom) +
                QLatin1Char(' ') + role + QLatin1Char(';');
    return text;
}

// The CR added here and the one that opens the first statement together leave a blank line below
// the heading.
QString grantsText(const QString& role, const QStringList& lacking)
{
    return GLT({QStringLiteral("Ο ιδιοκτήτης της βάσης τα δίνει με:"),
                QStringLiteral("The owner of the database grants them with:"),
                QStringLiteral("Veritabanının sahibi bunları şöyle verir:")}) +
           CR + statements("GRANT", lacking, "TO", role);
}

// Asked from the driver and not taken from the login settings: SQL_USER_NAME is the name used
// inside the database, which may differ from the login name, and GRANT and REVOKE need the former.
QString roleName(odbc::Connection& connection)
{
    return connection.infoText(SQL_USER_NAME).trimmed();
}

// Closes the start-up refusals only. The message for a right refused later leaves it out, as the
// program goes on running then.
QString cannotStart()
{
    return GLT({QStringLiteral("Το πρόγραμμα δεν μπορεί να ξεκινήσει."), QStringLiteral("The application cannot start."),
                QStringLiteral("Uygulama başlatılamaz.")});
}

} // namespace

// A role can lack some rights and hold others it must not have, so both lists are read before
// anything is decided and one message can report both. The owner can then correct everything in
// one go and not meet the second complaint at the next start.
QString roleRightsRefusal(odbc::Connection& connection)
{
    const SqlDialect& dialect = SqlDialect::forConnection(connection);
    const QStringList lacking = dialect.missingRights(connection);
    const QStringList excess = dialect.excessRights(connection);
    if (lacking.isEmpty() && excess.isEmpty())
        return {};
    const QString role = roleName(connection);
    QString text;
    // The pieces are joined with + and not with arg(), so a percent sign followed by a digit in a
    // role or database name stays as it is. Each language is put together separately because the
    // names stand at different places in the sentence. The part ends with a blank line, so either
    // the REVOKE part or the closing sentence can follow it.
    if (!lacking.isEmpty())
        text += GLT({QStringLiteral("Ο ρόλος «") + role +
                         QStringLiteral("» της σύνδεσης δεν έχει όλα τα δικαιώματα που χρειάζεται το πρόγραμμα στη "
                                        "βάση δεδομένων ") +
                         AppSqlDatabaseName + QStringLiteral("."),
                     QStringLiteral("The connection's role \"") + role +
                         QStringLiteral("\" lacks rights the program needs in the database ") + AppSqlDatabaseName +
                         QStringLiteral("."),
                     QStringLiteral("Bağlantının rolü \"") + role + QStringLiteral("\" programın ") +
                         AppSqlDatabaseName + QStringLiteral(" veritabanında gereksindiği haklardan yoksun.")}) +
                QLatin1Char(' ') + grantsText(role, lacking) + CR + CR;
    // Can stand alone or below the first part. Here the lines run the other way, as REVOKE ...
    // FROM the same role.
    if (!excess.isEmpty())
        text += GLT({QStringLiteral("Ο ρόλος «") + role +
                         QStringLiteral("» της σύνδεσης μπορεί να δημιουργεί αντικείμενα στο σχήμα της βάσης "
                                        "δεδομένων ") +
                         AppSqlDatabaseName +
                         QStringLiteral(", που ανήκει στον ιδιοκτήτη της: ό,τι δημιουργεί θα μπορούσε να εκτελεστεί "
                                        "με τα δικαιώματα του ιδιοκτήτη. Ο ιδιοκτήτης της βάσης το αφαιρεί με:"),
                     QStringLiteral("The connection's role \"") + role +
                         QStringLiteral("\" may create objects in the schema of the database ") + AppSqlDatabaseName +
                         QStringLiteral(", which belongs to its owner: what it creates could run with the owner's "
                                        "rights. The owner of the database takes that right back with:"),
                     QStringLiteral("Bağlantının rolü \"") + role + QStringLiteral("\" ") + AppSqlDatabaseName +
                         QStringLiteral(" veritabanının sahibine ait şemada nesne oluşturabiliyor: oluşturduğu şey "
                                        "sahibin haklarıyla çalışabilir. Veritabanının sahibi bu hakkı şöyle geri "
                                        "alır:")}) +
                CR + statements("REVOKE", excess, "FROM", role) + CR + CR;
    // At least one part has been added by now, since two empty lists returned earlier.
    return text + cannotStart();
}

// There are three outcomes: a catalogue that could not be read gives a refusal with the server's
// answer, an empty list of drops gives the empty text, and anything else gives a refusal that
// lists the drops.
QString foreignObjectsRefusal(odbc::Connection& connection)
{
    QStringList drops;
    QString why;
    const QString schema = connection.sessionSchema();
    // The result has to be tested before the list. After a failed check the list may be empty
    // simply because nothing was read, and testing it first would let the start go on.
    if (!SqlDialect::forConnection(connection).foreignObjects(connection, &drops, &why))
        return GLT({QStringLiteral("Δεν ήταν δυνατό να ελεγχθεί αν το σχήμα «") + schema +
                        QStringLiteral("» της βάσης δεδομένων ") + AppSqlDatabaseName +
                        QStringLiteral(" έχει αντικείμενα άλλου ρόλου, που θα μπορούσαν να εκτελεστούν στη θέση "
                                       "αυτών του προγράμματος. Ο server απάντησε:"),
                    QStringLiteral("Whether the schema \"") + schema + QStringLiteral("\" of the database ") +
                        AppSqlDatabaseName +
                        QStringLiteral(" holds objects of another role, which could run in place of the program's "
                                       "own, could not be checked. The server answered:"),
                    AppSqlDatabaseName + QStringLiteral(" veritabanının \"") + schema +
                        QStringLiteral("\" şemasının, programınkilerin yerine çalışabilecek başka bir role ait "
                                       "nesneler içerip içermediği denetlenemedi. Sunucunun yanıtı:")}) +
               CR + why + CR + CR + cannotStart();
    if (drops.isEmpty())
        return {};
    QString text =
        GLT({QStringLiteral("Το σχήμα «") + schema + QStringLiteral("» της βάσης δεδομένων ") + AppSqlDatabaseName +
                 QStringLiteral(" έχει αντικείμενα που ανήκουν σε άλλον ρόλο και όχι στον ιδιοκτήτη του σχήματος. "
                                "Μια συνάρτηση ή ένας τελεστής τους μπορεί να εκτελεστεί στη θέση αυτών του "
                                "προγράμματος, με τα δικαιώματα του ρόλου που συνδέεται· σε έναν πίνακά τους "
                                "δικαιώματα δίνει μόνο ο ρόλος στον οποίο ανήκει. Ο ιδιοκτήτης της βάσης (ή ένας "
                                "υπερχρήστης) τα αφαιρεί με:"),
             QStringLiteral("The schema \"") + schema + QStringLiteral("\" of the database ") + AppSqlDatabaseName +
                 QStringLiteral(" holds objects that belong to another role, not to the schema's owner. A function "
                                "or operator of theirs can run in place of the program's own, with the rights of the "
                                "role that connects; on a table of theirs only the role it belongs to grants rights. "
                                "The owner of the database (or a superuser) removes them with:"),
             AppSqlDatabaseName + QStringLiteral(" veritabanının \"") + schema +
                 QStringLiteral("\" şeması, şemanın sahibine değil başka bir role ait nesneler içeriyor. Bunların "
                                "bir fonksiyonu veya operatörü, bağlanan rolün haklarıyla programınkilerin yerine "
                                "çalışabilir; bunların bir tablosunda hakları yalnızca ait olduğu rol verir. "
                                "Veritabanının sahibi (veya bir süper kullanıcı) bunları şöyle kaldırır:")});
    // The dialect gives whole DROP statements without their end, so only the semicolon is added,
    // unlike the GRANT and REVOKE entries, which still need verb and role.
    for (const QString& drop : drops)
        text += CR + drop + QLatin1Char(';');
    return text + CR + CR + cannotStart();
}

// True means that the message has been taken over, not that it has already been shown: the text is
// built in a function handed to whenNoWorkHeld. A caller that gets true need not report the error
// again.
bool tellRefusedRight(const odbc::Error& error)
{
    // The connection is tested first because the dialect of the application connection is asked
    // right after it.
    if (!appSqlConnection() || !appSqlDialect().isPermissionDenied(error.state()))
        return false;
    // Copied as text because the error is only a reference and may be gone when the function below
    // runs; the capture by value keeps the copy alive.
    const QString serverWords = error.message().trimmed();
    // Read once the refused work is rolled back: a failed transaction reads nothing.
    odbc::whenNoWorkHeld([serverWords] {
        // Fetched again and not captured, since the connection may have been closed between the
        // refusal and this moment.
        odbc::Connection* connection = appSqlConnection();
        if (!connection)
            return;
        const QString role = roleName(*connection);
        // Holds all the rights missing now, not just the one that was refused. If two were taken
        // away and the statement ran into one of them, the message gives the GRANT lines for both.
        const QStringList lacking = SqlDialect::forConnection(*connection).missingRights(*connection);
        // Says that nothing was saved, which fits because this runs after the refused work has
        // ended. The two line breaks at its end set off the GRANT lines or the server's words that
        // follow.
        QString text =
            GLT({QStringLiteral("Ο ρόλος «") + role +
                     QStringLiteral("» της σύνδεσης δεν έχει πια δικαίωμα για αυτή την ενέργεια στη βάση δεδομένων ") +
                     AppSqlDatabaseName + QStringLiteral(": δεν αποθηκεύτηκε τίποτα από αυτήν."),
                 QStringLiteral("The connection's role \"") + role +
                     QStringLiteral("\" no longer has the right to do this in the database ") + AppSqlDatabaseName +
                     QStringLiteral(": nothing of it was saved."),
                 QStringLiteral("Bağlantının rolü \"") + role + QStringLiteral("\" artık ") + AppSqlDatabaseName +
                     QStringLiteral(" veritabanında bunu yapma hakkına sahip değil: bundan hiçbir şey kaydedilmedi.")}) +
            CR + CR;
        // A right the catalogue does not list (a column's, a row policy's): the server's words.
        text += lacking.isEmpty() ? serverWords : grantsText(role, lacking);
        MSGBOX(cautionHeading(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    });
    return true;
}
