// VELTOMAPSELECTDIALOG: the dialog in which the user fixes the map point of an
// address: the address in four fields, the point in two; the point of the
// typed address through the geocoding search, a point copied from the map web
// site through the clipboard, and the full-screen map of the point or of the
// address in the desktop's browser. OK hands the two coordinates back.
//
// Opened with {mode, longitude, latitude, address, zip code, town, country}.
#pragma once

#include <QVariantList>

#include "framework/VeltoDialog.h"

class QLineEdit;
class QPushButton;
class RIGHTSLE;

class VELTOMAPSELECTDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    VELTOMAPSELECTDIALOG(QWidget* owner, const QVariantList& info);

    // Reads the opening values into the fields and opens the full-screen map.
    void POSTINIT();
    void SETDIALOGCAPTION();
    void SETBUTTONTOOLTIPS();
    void VELTOTRANSLATE();
    void SETINFOTEXT() {}

    void SEARCHBUTTON();
    void SEARCHADDRESSBUTTON() { SEARCHBUTTON(); }
    void CLEARADDRESSBUTTON();
    void CLIPBOARDBUTTON();
    void REFRESHBUTTON() {}
    void VIEWMAPBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    void ___CLEARBUTTON();

    // A map point copied from the map web site: "lat,lng" with decimal
    // points, blanks and brackets allowed around; the signs are kept.
    static bool PROCESSMAPPOINTTEXT(const QString& text, double& longitude, double& latitude);

    QString ADDRESS() const;
    void setADDRESS(const QString& value);
    QString TOWN() const;
    void setTOWN(const QString& value);
    QString ZIPCODE() const;
    void setZIPCODE(const QString& value);
    QString COUNTRY() const;
    void setCOUNTRY(const QString& value);
    double LATITUDE() const;
    void setLATITUDE(double value);
    double LONGITUDE() const;
    void setLONGITUDE(double value);

    int NMODE = 0;
    double NLONGITUDE = 0;
    double NLATITUDE = 0;
    QString CADDRESS;
    QString CZIPCODE;
    QString CTOWN;
    QString CCOUNTRY;
    bool LOKPRESSED = false;

private:
    QLineEdit* edit(const char* name) const;
    RIGHTSLE* number(const char* name) const;
    QPushButton* button(const char* name) const;
    QVariantList m_info;
};

// Opens the dialog modally (main window as owner) with the seven values.
struct MapDialogResult {
    bool ok = false;
    double longitude = 0;
    double latitude = 0;
};
MapDialogResult openMapSelectDialog(int mode, double longitude, double latitude, const QString& address,
                                    const QString& zipCode, const QString& town, const QString& country);
