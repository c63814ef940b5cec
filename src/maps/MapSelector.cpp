/*
 * Holds one point and one address on behalf of a window and passes them to the coordinates dialog.
 * Every change of the point goes on to SETHASPOINT and then SETICON, in that order, because the
 * icon is chosen from the flag. The address is only stored, and is used at the next EDIT.
 */
#include "maps/MapSelector.h"

#include <QWidget>

#include "maps/AddressButtons.h"
#include "maps/MapLinks.h"
#include "maps/MapSelectDialog.h"

void VELTOMAPSELECTOR::SETUP(QWidget* owner, MapFixedIcon* icon, double longitude, double latitude)
{
    OOWNER = owner;
    OFIXEDICON = icon;
    SETMAPPOINT(longitude, latitude);
}

void VELTOMAPSELECTOR::SETMAPPOINT(double longitude, double latitude)
{
    NLONGITUDE = longitude;
    NLATITUDE = latitude;
    SETHASPOINT();
    SETICON();
}

void VELTOMAPSELECTOR::SETHASPOINT()
{
    // Longitude 23.7 with latitude 0 counts as no point and gives the gray icon.
    LHASPOINT = NLONGITUDE != 0 && NLATITUDE != 0;
}

void VELTOMAPSELECTOR::SETICON()
{
    // The guarded pointer turns null when the icon is destroyed, so a selector may outlive it or
    // have none.
    if (OFIXEDICON)
        OFIXEDICON->setIconClass(LHASPOINT ? QStringLiteral("ICON_MAP_32_256")
                                           : QStringLiteral("ICON_MAP_32_256_GRAY"));
}

void VELTOMAPSELECTOR::SETADDRESSINFO(const QString& address, const QString& zipCode, const QString& town,
                                      const QString& country)
{
    CADDRESS = address.trimmed();
    CZIPCODE = zipCode.trimmed();
    CTOWN = town.trimmed();
    CCOUNTRY = country.trimmed();
}

bool VELTOMAPSELECTOR::SHOWADDRESS(const QString& address, const QString& zipCode, const QString& town,
                                   const QString& country)
{
    // The address stays stored, so a later EDIT starts with it too.
    SETADDRESSINFO(address, zipCode, town, country);
    return EDIT(MAP_MODE_ADDRESS);
}

bool VELTOMAPSELECTOR::EDIT(int mode)
{
    if (OOWNER)
        OOWNER->setCursor(Qt::WaitCursor);
    const MapDialogResult result =
        openMapSelectDialog(mode, NLONGITUDE, NLATITUDE, CADDRESS, CZIPCODE, CTOWN, CCOUNTRY);
    // Without confirmation the point, flag and icon stay as they were.
    if (result.ok) {
        NLONGITUDE = result.longitude;
        NLATITUDE = result.latitude;
        SETHASPOINT();
        SETICON();
    }
    // Tested again because the owner may have been destroyed while the dialog ran its own event
    // loop.
    if (OOWNER)
        OOWNER->unsetCursor();
    return result.ok;
}

bool VELTOGOOGLEMAPS_SHOWADDRESS_DIALOG(double longitude, double latitude, const QString& address,
                                        const QString& zipCode, const QString& town, const QString& country)
{
    openMapSelectDialog(MAP_MODE_ADDRESS, longitude, latitude, address, zipCode, town, country);
    return false;
}
