/*
 * Lets the user settle the coordinates of an address and hands them back to the caller.
 * openMapSelectDialog packs seven values into a list; the constructor builds the controls, and
 * POSTINIT spreads the list over the members and the fields. From then on the address search and
 * the clipboard write into the fields, and the fields hold the current state. OKBUTTON copies the
 * two coordinates back into NLONGITUDE and NLATITUDE, which are read once the modal run has ended.
 * The map view takes a coordinate of 0 as no point.
 */
#include "maps/MapSelectDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "controls/EscControls.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "maps/AddressButtons.h"
#include "maps/GeocodingClient.h"
#include "maps/MapLinks.h"

namespace {

// The wait pointer over a window for the life of the object.
class MapWaitPointer {
public:
    // The window must outlive this object, as the destructor uses the pointer again. Tying the
    // pointer shape to a scope means that an early return also gives the normal pointer back.
    explicit MapWaitPointer(QWidget* window) : m_window(window) { m_window->setCursor(Qt::WaitCursor); }
    ~MapWaitPointer() { m_window->unsetCursor(); }
    // A copy would take the wait pointer off when it dies, while the first object still needs it.
    MapWaitPointer(const MapWaitPointer&) = delete;
    MapWaitPointer& operator=(const MapWaitPointer&) = delete;

private:
    QWidget* m_window;
};

} // namespace

// The order matters: the controls must exist before they are looked up by name, and m_info must be
// filled before POSTINIT reads it. As POSTINIT ends by opening the map, the browser can start
// before the dialog itself is shown.
VELTOMAPSELECTDIALOG::VELTOMAPSELECTDIALOG(QWidget* owner, const QVariantList& info)
    : VELTODIALOG(owner), m_info(info)
{
    setObjectName(QStringLiteral("VELTOMAPSELECTDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoMapSelectDialog"));
    // Both coordinate fields take the shared coordinate definition, so they hold 8 decimals.
    for (const char* name : {"LATITUDE", "LONGITUDE"}) {
        RIGHTSLE* edit = number(name);
        edit->setFieldSpec(mapPointSpec());
        edit->OverWrite = 2;
    }
    button("REFRESHBUTTON")->hide();
    QFont bold(QStringLiteral("Microsoft Sans Serif"), 8);
    bold.setBold(true);
    button("REFRESHBUTTON")->setFont(bold);
    // Each entry pairs a control's name in the dialog resource with the method its click runs. A
    // new button needs a line here as well as a control of that name in the resource.
    const std::pair<const char*, void (VELTOMAPSELECTDIALOG::*)()> handlers[] = {
        {"SEARCHBUTTON", &VELTOMAPSELECTDIALOG::SEARCHBUTTON},
        {"SEARCHADDRESSBUTTON", &VELTOMAPSELECTDIALOG::SEARCHADDRESSBUTTON},
        {"CLEARADDRESSBUTTON", &VELTOMAPSELECTDIALOG::CLEARADDRESSBUTTON},
        {"CLIPBOARDBUTTON", &VELTOMAPSELECTDIALOG::CLIPBOARDBUTTON},
        {"REFRESHBUTTON", &VELTOMAPSELECTDIALOG::REFRESHBUTTON},
        {"VIEWMAPBUTTON", &VELTOMAPSELECTDIALOG::VIEWMAPBUTTON},
        {"OKBUTTON", &VELTOMAPSELECTDIALOG::OKBUTTON},
        {"CANCELBUTTON", &VELTOMAPSELECTDIALOG::CANCELBUTTON},
    };
    for (const auto& [name, handler] : handlers)
        connect(button(name), &QPushButton::clicked, this, handler);
    button("OKBUTTON")->setDefault(true);
    POSTINIT();
}

QLineEdit* VELTOMAPSELECTDIALOG::edit(const char* name) const
{
    // The three lookups are const so that the const getters can use them; the cast is there
    // because the resource lookup is handed the dialog as a non-const object.
    return DialogResource::control<QLineEdit>(const_cast<VELTOMAPSELECTDIALOG*>(this), QString::fromLatin1(name));
}

RIGHTSLE* VELTOMAPSELECTDIALOG::number(const char* name) const
{
    return DialogResource::control<RIGHTSLE>(const_cast<VELTOMAPSELECTDIALOG*>(this), QString::fromLatin1(name));
}

QPushButton* VELTOMAPSELECTDIALOG::button(const char* name) const
{
    return DialogResource::control<QPushButton>(const_cast<VELTOMAPSELECTDIALOG*>(this),
                                                QString::fromLatin1(name));
}

void VELTOMAPSELECTDIALOG::POSTINIT()
{
    VELTODIALOG::POSTINIT();
    VELTOTRANSLATE();
    // The positions follow the list built in openMapSelectDialog, with the zip code before the
    // town. A list that is too short does no harm here: value() gives an empty variant, so a
    // missing number becomes 0 and a missing text becomes empty.
    NMODE = m_info.value(0).toInt();
    NLONGITUDE = m_info.value(1).toDouble();
    NLATITUDE = m_info.value(2).toDouble();
    CADDRESS = m_info.value(3).toString();
    CZIPCODE = m_info.value(4).toString();
    CTOWN = m_info.value(5).toString();
    CCOUNTRY = m_info.value(6).toString();
    SETDIALOGCAPTION();
    SETBUTTONTOOLTIPS();
    // The fields must be filled before VIEWMAPBUTTON runs below, since it reads the coordinates
    // from them and not from the members.
    setLONGITUDE(NLONGITUDE);
    setLATITUDE(NLATITUDE);
    setADDRESS(CADDRESS);
    setTOWN(CTOWN);
    setZIPCODE(CZIPCODE);
    setCOUNTRY(CCOUNTRY);
    edit("ADDRESS")->setFocus();
    VIEWMAPBUTTON();
}

void VELTOMAPSELECTDIALOG::SETDIALOGCAPTION()
{
    setWindowTitle(greekOrEnglish(QStringLiteral("Διαχείριση Συντεταγμένων Χάρτη"),
                                  QStringLiteral("Map Coordinates Management")));
}

void VELTOMAPSELECTDIALOG::SETBUTTONTOOLTIPS()
{
    button("SEARCHBUTTON")
        ->setToolTip(greekOrEnglish(
            QStringLiteral("Αναζητεί στα Google Maps τα δεδομένα της διεύθυνσης που έχετε πληκτρολογήσει ") +
                QStringLiteral("και αν βρει αποτελέσματα, εμφανίζει λίστα επιλογής"),
            QStringLiteral("Searches in Google Maps using the address information you typed in ") +
                QStringLiteral("and shows an options list, if results found")));
    button("CLIPBOARDBUTTON")
        ->setToolTip(greekOrEnglish(
            QStringLiteral("Αντιγράφει από το clipboard το στίγμα που έχετε αντιγράψει από τα Google Maps ") +
                QStringLiteral("( Πχ. \"38.048361,23.806686\" ) και εμφανίζει το σημείο στον χάρτη"),
            QStringLiteral("Copies from clipboard the map point you have copied from Google Maps ") +
                QStringLiteral("( eg. \"38.048361,23.806686\" ) and shows the map point")));
    button("REFRESHBUTTON")
        ->setToolTip(greekOrEnglish(QStringLiteral("Εμφανίζει τον χάρτη με βάση το στίγμα"),
                                    QStringLiteral("Shows the map, based on the map point")));
    button("VIEWMAPBUTTON")
        ->setToolTip(greekOrEnglish(QStringLiteral("Εκκινεί τα Google Maps με την προεπιλεγμένη εφαρμογή ") +
                                        QStringLiteral("και εμφανίζει τον χάρτη με βάση το στίγμα"),
                                    QStringLiteral("Starts Google Maps using the default application ") +
                                        QStringLiteral("and shows the map based on the map point")));
}

void VELTOMAPSELECTDIALOG::VELTOTRANSLATE()
{
    // Without forced English the captions stay as the dialog resource gave them; tooltips and the
    // window title choose their language separately through greekOrEnglish.
    if (!GLFORCEENGLISH)
        return;
    DialogResource::control<QLabel>(this, QStringLiteral("TXTLONGITUDE"))->setText(QStringLiteral("Longitude"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTLATITUDE"))->setText(QStringLiteral("Latitude"));
    button("VIEWMAPBUTTON")->setText(QStringLiteral("View Google Maps in full screen >>>"));
    button("SEARCHBUTTON")->setText(QStringLiteral("Point from address"));
    button("CLIPBOARDBUTTON")->setText(QStringLiteral("Point from clipboard"));
}

// Sends the trimmed address fields to the geocoding search and, when it succeeds, replaces both
// the coordinates and the typed address with what was found. When the search returns false, the
// fields keep what the user typed.
void VELTOMAPSELECTDIALOG::SEARCHBUTTON()
{
    MapWaitPointer wait(this);
    const QString address = ADDRESS().trimmed();
    const QString zipCode = ZIPCODE().trimmed();
    const QString town = TOWN().trimmed();
    const QString country = COUNTRY().trimmed();
    // One filled field is enough to search, even the country alone; blanks do not count because
    // the texts are already trimmed.
    if (address.isEmpty() && zipCode.isEmpty() && town.isEmpty() && country.isEmpty()) {
        noAddressToSearchMessage();
        return;
    }
    QString foundAddress, foundZipCode, foundTown, foundCountry, latitude, longitude;
    if (!VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(address, zipCode, town, country, foundAddress, foundZipCode,
                                              foundTown, foundCountry, latitude, longitude))
        return;
    // The coordinates arrive as text with a decimal point, so they are read in the C locale; a
    // Greek system locale would expect a decimal comma. Text that cannot be read gives 0, which
    // the map view takes as no point.
    setLATITUDE(QLocale::c().toDouble(latitude));
    setLONGITUDE(QLocale::c().toDouble(longitude));
    setADDRESS(foundAddress.trimmed());
    setZIPCODE(foundZipCode.trimmed());
    setTOWN(foundTown.trimmed());
    setCOUNTRY(foundCountry.trimmed());
    REFRESHBUTTON();
}

// Empties the address fields only; the coordinates stay, so a point already found is not lost.
void VELTOMAPSELECTDIALOG::CLEARADDRESSBUTTON()
{
    setADDRESS({});
    setZIPCODE({});
    setTOWN({});
    setCOUNTRY({});
}

// Reduces the text to digits, points, commas and minus signs, then splits it at the comma. For
// "(38.048361, 23.806686)" the kept text is "38.048361,23.806686", the comma is at index 9, and
// the parts become latitude 38.048361 and longitude 23.806686. The latitude comes first in the
// text, although the longitude is the first output parameter. On false both outputs are left
// untouched.
bool VELTOMAPSELECTDIALOG::PROCESSMAPPOINTTEXT(const QString& text, double& longitude, double& latitude)
{
    if (text.trimmed().isEmpty())
        return false;
    QString kept;
    for (const QChar c : text.trimmed())
        if (QStringLiteral("0123456789.,-").contains(c))
            kept += c;
    // Two points and one comma are required, so whole degrees such as "38,23" are refused, and so
    // is "38,04,23,80" with decimal commas.
    if (kept.count(QLatin1Char('.')) != 2 || kept.count(QLatin1Char(',')) != 1)
        return false;
    const qsizetype comma = kept.indexOf(QLatin1Char(','));
    bool latitudeOk = false;
    bool longitudeOk = false;
    // The counts alone do not make a number: "3-8.0" passes them but fails here, which is why both
    // conversions report success separately.
    const double lat = QLocale::c().toDouble(kept.left(comma), &latitudeOk);
    const double lng = QLocale::c().toDouble(kept.mid(comma + 1), &longitudeOk);
    if (!latitudeOk || !longitudeOk)
        return false;
    // Written only after both parts have been read, so a caller never gets half a point.
    latitude = lat;
    longitude = lng;
    return true;
}

void VELTOMAPSELECTDIALOG::CLIPBOARDBUTTON()
{
    // Only the first 50 characters are looked at, which keeps a long clipboard text from being
    // scanned; leading blanks count towards the 50 because the trim comes after the cut.
    const QString text = QApplication::clipboard()->text().left(50).trimmed();
    double longitude = 0;
    double latitude = 0;
    if (!PROCESSMAPPOINTTEXT(text, longitude, latitude)) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("To Clipboard, δεν περιέχει πληροφορία στίγματος χάρτη"),
                              QStringLiteral("Clipboard does not contain map point information")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return;
    }
    // Set after the message above, so that the message is not shown under the wait pointer.
    MapWaitPointer wait(this);
    setLONGITUDE(longitude);
    setLATITUDE(latitude);
    REFRESHBUTTON();
}

// Opens the map in the browser according to NMODE; any other mode does nothing. In point mode the
// current field values are used, so a point just searched or pasted is the one shown. In address
// mode the members filled by POSTINIT are used.
void VELTOMAPSELECTDIALOG::VIEWMAPBUTTON()
{
    const double longitude = LONGITUDE();
    const double latitude = LATITUDE();
    if (NMODE == MAP_MODE_POINT) {
        // Both coordinates must differ from 0: longitude 23.8 with latitude 0 opens nothing.
        if (longitude != 0 && latitude != 0) {
            MapWaitPointer wait(this);
            VELTOGOOGLEMAPS_OPENMAP_POINT(longitude, latitude);
        }
    } else if (NMODE == MAP_MODE_ADDRESS) {
        // The country is not tested because the address map does not use it; a country alone opens
        // nothing.
        if (!CADDRESS.isEmpty() || !CTOWN.isEmpty() || !CZIPCODE.isEmpty()) {
            MapWaitPointer wait(this);
            VELTOGOOGLEMAPS_OPENMAP_ADDRESS(CADDRESS, CZIPCODE, CTOWN);
        }
    }
}

// The only place where the fields flow back into NLONGITUDE and NLATITUDE. After a cancel these
// still hold the opening values and LOKPRESSED is still false.
void VELTOMAPSELECTDIALOG::OKBUTTON()
{
    LOKPRESSED = true;
    NLONGITUDE = LONGITUDE();
    NLATITUDE = LATITUDE();
    accept();
}

void VELTOMAPSELECTDIALOG::CANCELBUTTON()
{
    reject();
}

void VELTOMAPSELECTDIALOG::___CLEARBUTTON()
{
    // Setting 0 is how a point is removed, since there is no separate flag for it in the dialog.
    setLONGITUDE(0);
    setLATITUDE(0);
}

QString VELTOMAPSELECTDIALOG::ADDRESS() const { return edit("ADDRESS")->text(); }
void VELTOMAPSELECTDIALOG::setADDRESS(const QString& value) { edit("ADDRESS")->setText(value); }
QString VELTOMAPSELECTDIALOG::TOWN() const { return edit("TOWN")->text(); }
void VELTOMAPSELECTDIALOG::setTOWN(const QString& value) { edit("TOWN")->setText(value); }
QString VELTOMAPSELECTDIALOG::ZIPCODE() const { return edit("ZIPCODE")->text(); }
void VELTOMAPSELECTDIALOG::setZIPCODE(const QString& value) { edit("ZIPCODE")->setText(value); }
QString VELTOMAPSELECTDIALOG::COUNTRY() const { return edit("COUNTRY")->text(); }
void VELTOMAPSELECTDIALOG::setCOUNTRY(const QString& value) { edit("COUNTRY")->setText(value); }
double VELTOMAPSELECTDIALOG::LATITUDE() const { return number("LATITUDE")->controlValue().toDouble(); }
void VELTOMAPSELECTDIALOG::setLATITUDE(double value) { number("LATITUDE")->setControlValue(value); }
double VELTOMAPSELECTDIALOG::LONGITUDE() const { return number("LONGITUDE")->controlValue().toDouble(); }
void VELTOMAPSELECTDIALOG::setLONGITUDE(double value) { number("LONGITUDE")->setControlValue(value); }

MapDialogResult openMapSelectDialog(int mode, double longitude, double latitude, const QString& address,
                                    const QString& zipCode, const QString& town, const QString& country)
{
    // The order of this list is the contract with POSTINIT, which reads it by index. The message
    // box owner steps in as parent while there is no main window.
    VELTOMAPSELECTDIALOG dialog(GOMAINWINDOW ? GOMAINWINDOW : messageBoxOwner(),
                                {mode, longitude, latitude, address, zipCode, town, country});
    runModal(dialog);
    // The dialog is a local object, so its members can still be read after it has closed. Only the
    // coordinates go back; changes to the address fields end with the dialog.
    return {dialog.LOKPRESSED, dialog.NLONGITUDE, dialog.NLATITUDE};
}
