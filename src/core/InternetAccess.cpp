/*
 * Takes the internet as reachable only after a completed reply with non-blank text; an unset
 * address gives false.
 */
#include "core/InternetAccess.h"

#include "core/InternetTime.h"

bool VELTOISINTERNETACCESSEXIST() {
    const std::optional<HttpResponse> response =
        fetchConfiguredAddress(INTERNET_CHECK_ADDRESS_VALUE, "Check Internet Connection");
    return response && response->completed && !response->body.trimmed().isEmpty();
}
