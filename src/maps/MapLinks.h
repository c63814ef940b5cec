// The small shared pieces of the map windows: the field definition of a
// coordinate, its text for web addresses, and the full-screen web map of a
// point or of an address, opened in the desktop's browser through the safe
// opener. Every address is https on the web map's host (setting "MapWebHost")
// and every value in it is percent-encoded as UTF-8.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "fields/FieldBase.h"

// Settings value with the web map's address (scheme and host).
inline const char* const MAP_WEB_HOST_VALUE = "MapWebHost";
inline const char* const MAP_WEB_HOST_DEFAULT = "https://maps.google.com";

// What a map window shows: a point, or an address.
inline constexpr int MAP_MODE_POINT = 1;
inline constexpr int MAP_MODE_ADDRESS = 2;

// A coordinate in degrees: numeric, 13 long with 8 decimals.
class VELTO_FS_MAP_POINT : public FIELDSPEC {
public:
    VELTO_FS_MAP_POINT();
};
std::shared_ptr<FIELDSPEC> mapPointSpec();

// The coordinate with 8 decimals and a decimal point ("37.98380960").
QString VELTOREAL8TOSTRINGCOORDINATES(double coordinate);

// The web map's host address (https only; the default when the setting holds
// anything else).
QString mapWebHost();
// Percent-encodes every character but the unreserved ones, as UTF-8.
QString percentEncoded(const QString& text);

// The addresses the two functions below open; empty when there is no point
// (a coordinate of 0) or no address.
QUrl mapPointUrl(double longitude, double latitude);
QUrl mapAddressUrl(const QString& address, const QString& zipCode, const QString& town);

// Opens the map centred on the point; nothing when a coordinate is 0.
void VELTOGOOGLEMAPS_OPENMAP_POINT(double longitude, double latitude);
// Opens the map's search for "address, town, postal code"; nothing when all
// three are empty. The country takes no part.
void VELTOGOOGLEMAPS_OPENMAP_ADDRESS(const QString& address, const QString& zipCode, const QString& town);
