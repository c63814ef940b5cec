#include "gsync/GoogleSyncConfig.h"

#include "core/InternetAccess.h"
#include "core/RegistrySettings.h"

namespace googlesync {

namespace {

QString setting(const char* name) {
    return VELTOGETSTRREGISTRYVALUE(QLatin1String(name)).trimmed();
}

void override(QUrl& url, const char* name) {
    const QString value = setting(name);
    if (!value.isEmpty())
        url = QUrl(value);
}

} // namespace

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
    if (VELTOGETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE)).trimmed().isEmpty())
        return true;
    return VELTOISINTERNETACCESSEXIST();
}

} // namespace googlesync
