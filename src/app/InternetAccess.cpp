/*
 * Tells whether the internet can be reached by requesting the address kept in the settings; a
 * blank address, a request that does not complete and a blank reply all count as no.
 */
#include "app/InternetAccess.h"

#include "app/InternetTime.h"
#include "app/RegistrySettings.h"
#include "platform/http/HttpClient.h"

bool VELTOISINTERNETACCESSEXIST() {
    const QString address = VELTOGETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE));
    if (address.trimmed().isEmpty())
        return false;
    HttpRequest request;
    request.url = QUrl::fromUserInput(address.trimmed());
    request.userAgent = "Check Internet Connection";
    request.timeoutMs = InternetRequestTimeoutMs;
    const HttpResponse response = HttpClient::performResponsive(request);
    return response.completed && !response.body.trimmed().isEmpty();
}
