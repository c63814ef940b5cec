/*
 * Builds web map links from a coordinate pair or a postal address and hands them to VELTOOPENFILE.
 * An empty URL stands for "nothing to show", and the opening functions then do nothing.
 */
#include "maps/MapLinks.h"

#include "core/FileFunctions.h"
#include "core/RegistrySettings.h"

// Width 13 with 8 decimals just holds the longest longitude: -180.12345678 has 13 characters.
VELTO_FS_MAP_POINT::VELTO_FS_MAP_POINT()
    : FIELDSPEC(HyperLabel{QStringLiteral("VELTO_FS_MAP_POINT"), {}, {}, {}}, QLatin1Char('N'), 13, 8)
{
}

std::shared_ptr<FIELDSPEC> mapPointSpec()
{
    return std::make_shared<VELTO_FS_MAP_POINT>();
}

// Writes a decimal point whatever the locale, so 37.98381 gives "37.98381000" and the comma stays
// free to separate the pair.
QString VELTOREAL8TOSTRINGCOORDINATES(double coordinate)
{
    return QString::number(coordinate, 'f', 8);
}

QString mapWebHost()
{
    const QUrl host(VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(MAP_WEB_HOST_VALUE),
                                             QString::fromLatin1(MAP_WEB_HOST_DEFAULT))
                        .trimmed());
    // Anything but an https address with a host falls back to the default.
    if (host.scheme() != QLatin1String("https") || host.host().isEmpty())
        return QString::fromLatin1(MAP_WEB_HOST_DEFAULT);
    // Keeps scheme, host and port only, because the callers append their own path.
    return host.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                         QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
}

QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl mapPointUrl(double longitude, double latitude)
{
    // A zero in either value counts as "no point set".
    if (longitude == 0 || latitude == 0)
        return {};
    // The link wants latitude first, the reverse of the parameter order.
    return QUrl::fromEncoded((mapWebHost() + QStringLiteral("/maps?q=") +
                              VELTOREAL8TOSTRINGCOORDINATES(latitude) + QLatin1Char(',') +
                              VELTOREAL8TOSTRINGCOORDINATES(longitude))
                                 .toLatin1(),
                             QUrl::StrictMode);
}

QUrl mapAddressUrl(const QString& address, const QString& zipCode, const QString& town)
{
    if (address.isEmpty() && zipCode.isEmpty() && town.isEmpty())
        return {};
    // Encoded as one text, so an & in a street name cannot start a new parameter.
    const QString search = address + QStringLiteral(", ") + town + QStringLiteral(", ") + zipCode;
    return QUrl::fromEncoded((mapWebHost() + QStringLiteral("/maps?f=q&iwd=1&geocode=&q=") +
                              percentEncoded(search))
                                 .toLatin1(),
                             QUrl::StrictMode);
}

void VELTOGOOGLEMAPS_OPENMAP_POINT(double longitude, double latitude)
{
    const QUrl url = mapPointUrl(longitude, latitude);
    if (!url.isEmpty())
        VELTOOPENFILE(url.toString(QUrl::FullyEncoded));
}

void VELTOGOOGLEMAPS_OPENMAP_ADDRESS(const QString& address, const QString& zipCode, const QString& town)
{
    const QUrl url = mapAddressUrl(address, zipCode, town);
    if (!url.isEmpty())
        VELTOOPENFILE(url.toString(QUrl::FullyEncoded));
}
