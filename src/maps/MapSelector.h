// The two ways of opening the map coordinates dialog from another window:
// VELTOGOOGLEMAPS_SHOWADDRESS_DIALOG shows an address and its point and takes
// nothing back; VELTOMAPSELECTOR keeps one point and one address for a window,
// shows on a fixed icon whether a point is set, and edits the point in the
// dialog.
#pragma once

#include <QPointer>
#include <QString>

class MapFixedIcon;
class QWidget;

class VELTOMAPSELECTOR {
public:
    void SETUP(QWidget* owner, MapFixedIcon* icon, double longitude, double latitude);
    void SETMAPPOINT(double longitude, double latitude);
    void SETHASPOINT();
    void SETICON();
    void SETADDRESSINFO(const QString& address, const QString& zipCode, const QString& town,
                        const QString& country);
    bool SHOWADDRESS(const QString& address, const QString& zipCode, const QString& town,
                     const QString& country);
    // Opens the dialog for the kept point and address; true (and the dialog's
    // point taken over) when the user confirmed it.
    bool EDIT(int mode);

    QPointer<QWidget> OOWNER;
    QPointer<MapFixedIcon> OFIXEDICON;
    double NLONGITUDE = 0;
    double NLATITUDE = 0;
    bool LHASPOINT = false;
    QString CADDRESS;
    QString CZIPCODE;
    QString CTOWN;
    QString CCOUNTRY;
};

// Opens the dialog by address with the six values as given; always false.
bool VELTOGOOGLEMAPS_SHOWADDRESS_DIALOG(double longitude, double latitude, const QString& address,
                                        const QString& zipCode, const QString& town, const QString& country);
