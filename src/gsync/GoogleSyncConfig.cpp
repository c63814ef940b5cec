/*
 * Reads from the registry settings which addresses, OAuth client and certificate file to use for
 * Google, and which scopes to ask for. Every read goes back to the settings, so nothing is cached
 * here. endpoints() applies the addresses without checking them; endpointsSecure is the separate
 * check to pass before they are used.
 */
#include "gsync/GoogleSyncConfig.h"

#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"

namespace googlesync {

namespace {

QString setting(const char* name) {
    return VELTOGETSTRREGISTRYVALUE(QLatin1String(name)).trimmed();
}

void override(QUrl& url, const char* name) {
    const QString value = setting(name);
    // A blank setting leaves the default address already in the structure.
    if (!value.isEmpty())
        url = QUrl(value);
}

// Must name every address that endpoints() overrides; one missing here would escape the https
// check.
const char* const kAddressSettings[] = {"GoogleAuthUrl", "GoogleTokenUrl", "GoogleUserInfoUrl", "GoogleCalendarUrl",
                                        "GoogleDriveUrl"};

} // namespace

bool endpointsSecure(QString* message) {
    for (const char* name : kAddressSettings) {
        const QString value = setting(name);
        const QUrl url(value);
        if (value.isEmpty() ||
            (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
             !url.host().isEmpty()))
            continue;
        // User information and the query are cut off so that credentials in them do not appear in
        // the message.
        const QString shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString();
        *message = greekOrEnglish(
            QString::fromUtf8("Η ρύθμιση \"%1\" δεν είναι διεύθυνση https: %2").arg(QLatin1String(name), shown) + CR +
                QString::fromUtf8("Η σύνδεση με τη Google γίνεται μόνο κρυπτογραφημένα (https) και τίποτα δεν "
                                  "στάλθηκε. Ο διαχειριστής πρέπει να διορθώσει τη ρύθμιση."),
            QStringLiteral("The setting \"%1\" is not an https address: %2").arg(QLatin1String(name), shown) + CR +
                QStringLiteral("Google is reached only encrypted (https) and nothing was sent. The administrator "
                               "must correct the setting."));
        return false;
    }
    return true;
}

GoogleEndpoints endpoints() {
    GoogleEndpoints e;
    override(e.authorizationUrl, "GoogleAuthUrl");
    override(e.tokenUrl, "GoogleTokenUrl");
    override(e.userInfoUrl, "GoogleUserInfoUrl");
    override(e.calendarApi, "GoogleCalendarUrl");
    override(e.driveApi, "GoogleDriveUrl");
    e.caFile = setting("GoogleCaFile");
    return e;
}

OAuthClient oauthClient() {
    return {setting("GoogleClientId"), setting("GoogleClientSecret")};
}

QStringList scopesFor(int scopeId) {
    // The identity scopes stand for every id; an id other than 0, 1 or 2 gets these two alone.
    QStringList scopes{QStringLiteral("openid"), QStringLiteral("email")};
    const QString calendar = QStringLiteral("https://www.googleapis.com/auth/calendar.events");
    const QString drive = QStringLiteral("https://www.googleapis.com/auth/drive.file");
    if (scopeId == 1 || scopeId == 0)
        scopes << calendar;
    if (scopeId == 2 || scopeId == 0)
        scopes << drive;
    return scopes;
}

bool internetReachable() {
    // With no check address set up there is nothing to test, so the answer is yes without touching
    // the network.
    if (VELTOGETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE)).trimmed().isEmpty())
        return true;
    return VELTOISINTERNETACCESSEXIST();
}

} // namespace googlesync
