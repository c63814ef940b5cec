/*
 * Lets the user choose the telephone device and the outgoing prefix, try them with a test call and
 * save them to the registry. The settings dialog first obtains an event handler, either the one
 * passed to it or one of its own, because device names, the device list and the test call all go
 * through that handler's phone control. The device list and the number dialog are opened from it,
 * and each leaves its answer in public fields next to LOKPRESSED, which are read once the dialog
 * has closed. OK makes the values current before the device is activated. When GTAPIENABLED is
 * off, closing the settings also ends the handler.
 */
#include "telephony/TapiSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "fields/FieldCatalogue.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "gui/TextLimit.h"
#include "platform/report/ReportFunctions.h"
#include "platform/telephony/TapiControls.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"

TOLVARIN_REGISTER_CLASS(VELTOTAPISETTINGS, VELTODIALOG, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOTAPISETTINGSDEVICES, VELTODIALOG, QWidget)
TOLVARIN_REGISTER_CLASS(DDGETTYPEINPHONENUMBER, VELTODIALOG, QWidget)

namespace {

// The dialog is the context object of the connection, so Qt drops the connection when the dialog
// is destroyed and the operation cannot run on a dead dialog.
void connectTelephonyButton(QDialog* dialog, const char* name, std::function<void()> operation) {
    QObject::connect(DialogResource::control<QPushButton>(dialog, QLatin1String(name)), &QPushButton::clicked,
                     dialog, std::move(operation));
}

// The number dialog is one of the functions that may be called by name.
const bool typeInPhoneNumberRegistered = report::registerFunction(
    QStringLiteral("VELTOGETTYPEINPHONENUMBER"), 1,
    [](const QVariantList&) -> QVariant { return VELTOGETTYPEINPHONENUMBER(nullptr); });

} // namespace

// --- the settings dialog ----------------------------------------------------------

VELTOTAPISETTINGS::VELTOTAPISETTINGS(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    // Keeps EDITFOCUSCHANGE from looking up a device name while the controls are still being built
    // and filled. It is switched on near the end of the constructor, once the id and its name
    // agree.
    LUSEEDITFOCUSCHANGE = false;
    DialogResource::build(this, QStringLiteral("VeltoTapiSettings"));
    using DialogResource::control;
    m_deviceId = control<RIGHTSLE>(this, QStringLiteral("DEVICEID"));
    m_deviceId->setFieldSpec(std::shared_ptr<FIELDSPEC>(createVeltoFieldSpec(QStringLiteral("VELTO_FS_99999"))));
    m_deviceName = control<QLineEdit>(this, QStringLiteral("DEVICENAME"));
    m_usePrefix = control<QCheckBox>(this, QStringLiteral("CHECKUSELOCALPREFIX"));
    m_prefix = control<QLineEdit>(this, QStringLiteral("LOCALPREFIX"));
    m_prefixLabel = control<QLabel>(this, QStringLiteral("TXTLOCALPREFIX"));
    // The limit of four appears three times and must stay the same: here, in the validator's
    // pattern and in LOADFROMREGISTRY.
    limitTextLength(m_prefix, 4);
    // Only what a line may dial.
    m_prefix->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*#,+]{0,4}")), m_prefix));
    control<QLabel>(this, QStringLiteral("TXTUSELOCALPREFIX"))->setWordWrap(true);
    // textEdited fires for the user's typing only, not for a value set by the program, so
    // setDEVICEID does not mark the id as changed.
    connect(m_deviceId, &QLineEdit::textEdited, this, [this] { m_deviceIdChanged = true; });
    // clicked is not emitted by setChecked, which is why the constructor calls CONTROLPREFIX
    // itself after loading the saved values.
    connect(m_usePrefix, &QCheckBox::clicked, this, [this] { CONTROLPREFIX(); });
    connectTelephonyButton(this, "OKBUTTON", [this] { OKBUTTON(); });
    connectTelephonyButton(this, "CANCELBUTTON", [this] { CANCELBUTTON(); });
    connectTelephonyButton(this, "SELECTDEVICEBUTTON", [this] { SELECTDEVICEBUTTON(); });
    connectTelephonyButton(this, "CHECKTAPIBUTTON", [this] { CHECKTAPIBUTTON(); });
    setWindowTitle(QStringLiteral("Ρυθμίσεις Τηλεφωνικού Κέντρου"));
    // Modal to its owner only: calls ringing meanwhile are answered in their own windows.
    setWindowModality(Qt::WindowModal);
    POSTINIT();
    // Must come after the Greek title is set, since it replaces that title when English is forced.
    VELTOTRANSLATE();

    // A handler passed in is only borrowed. One made here becomes the program-wide handler, and
    // only if it started; otherwise GTAPIHANDLER is not set, and the operations that need it have
    // to do without.
    if (GTAPIENABLED && !extra.isEmpty()) {
        OTAPIOWNER = qobject_cast<VELTOTAPIEVENTHANDLER*>(extra.first().value<QObject*>());
    } else {
        auto* handler = new VELTOTAPIEVENTHANDLER(GOMAINWINDOW);
        if (handler->started()) {
            GTAPIHANDLER = handler;
            OTAPIOWNER = handler;
        }
    }
    SETREADONLY(m_deviceName, true);
    m_prefix->clear();
    // The order matters: the name lookup needs both the handler obtained above and the id just
    // loaded, and CONTROLPREFIX needs the state of the check box.
    LOADFROMREGISTRY();
    GETDEVICENAME();
    LUSEEDITFOCUSCHANGE = true;
    CONTROLPREFIX();
    m_deviceId->setFocus();
}

VELTOTAPISETTINGS::~VELTOTAPISETTINGS() {
    CLOSE();
}

QString VELTOTAPISETTINGS::testCallName() {
    return QStringLiteral("Δοκιμή");
}

// An id that does not convert to a number reads as 0, which is also the default when the registry
// holds none.
int VELTOTAPISETTINGS::DEVICEID() const {
    return m_deviceId->controlValue().toInt();
}

void VELTOTAPISETTINGS::setDEVICEID(int id) {
    m_deviceId->setControlValue(id);
}

QString VELTOTAPISETTINGS::DEVICENAME() const {
    return m_deviceName->text();
}

bool VELTOTAPISETTINGS::CHECKUSELOCALPREFIX() const {
    return m_usePrefix->isChecked();
}

QString VELTOTAPISETTINGS::LOCALPREFIX() const {
    return m_prefix->text();
}

// Without GLFORCEENGLISH the texts that came with the dialog resource stay as they are.
void VELTOTAPISETTINGS::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    using DialogResource::control;
    setWindowTitle(QStringLiteral("Call Center Settings"));
    control<QGroupBox>(this, QStringLiteral("GROUPBOX1"))->setTitle(QStringLiteral("TAPI Options"));
    control<QLabel>(this, QStringLiteral("TXTDEVICEID"))->setText(QStringLiteral("Device ID"));
    control<QLabel>(this, QStringLiteral("TXTDEVICENAME"))->setText(QStringLiteral("Device Name"));
}

void VELTOTAPISETTINGS::LOADFROMREGISTRY() {
    setDEVICEID(VELTOGETINTREGISTRYVALUE(kTapiDeviceIdValue, 0));
    // Only a stored 1 ticks the box; any other value counts as off.
    m_usePrefix->setChecked(VELTOGETINTREGISTRYVALUE(kTapiUseLocalPrefixValue, 0) == 1);
    // setText does not consult the validator, so the stored text is filtered here instead. "
    // 9-0,12345 " is trimmed, reduced to "90,12345" and cut to "90,1".
    m_prefix->setText(dialableText(VELTOGETSTRREGISTRYVALUE(kTapiLocalPrefixValue, QString()).trimmed()).left(4));
}

// Updates the running program and the registry together, so the new values hold at once and at the
// next load. With the box off the prefix field is empty, and an empty prefix is what gets stored.
void VELTOTAPISETTINGS::SAVETOREGISTRY() {
    GTAPIDEVICEID = DEVICEID();
    GTAPIUSELOCALPREFIX = m_usePrefix->isChecked();
    GTAPILOCALPREFIX = m_prefix->text().trimmed();
    VELTOSETINTREGISTRYVALUE(kTapiDeviceIdValue, GTAPIDEVICEID);
    VELTOSETSTRREGISTRYVALUE(kTapiLocalPrefixValue, GTAPILOCALPREFIX);
    VELTOSETINTREGISTRYVALUE(kTapiUseLocalPrefixValue, GTAPIUSELOCALPREFIX ? 1 : 0);
}

// Shows an empty name when there is no handler or it has no phone control. The changed mark is
// cleared because name and id now belong together.
void VELTOTAPISETTINGS::GETDEVICENAME() {
    QString name;
    if (OTAPIOWNER && OTAPIOWNER->ODCPHONE)
        name = OTAPIOWNER->ODCPHONE->GETLINENAME(DEVICEID());
    m_deviceName->setText(name);
    m_deviceIdChanged = false;
}

// Switching the prefix off also erases it, so a test call, which reads the field and not the box,
// dials without one.
void VELTOTAPISETTINGS::CONTROLPREFIX() {
    const bool on = m_usePrefix->isChecked();
    m_prefix->setEnabled(on);
    m_prefixLabel->setEnabled(on);
    if (!on)
        m_prefix->clear();
}

void VELTOTAPISETTINGS::EDITFOCUSCHANGE(QWidget* control, bool gained) {
    VELTODIALOG::EDITFOCUSCHANGE(control, gained);
    // The name is looked up only when the focus leaves the id field after the user has typed in
    // it; other focus changes go no further than the base class.
    if (gained || !LUSEEDITFOCUSCHANGE || control != m_deviceId || !m_deviceIdChanged)
        return;
    m_deviceIdChanged = false;
    GETDEVICENAME();
    // Brings the user back to the id beside its fresh name. As the changed mark is already
    // cleared, leaving the field a second time passes the test above and the focus can move on.
    m_deviceId->setFocus();
}

void VELTOTAPISETTINGS::SELECTDEVICEBUTTON() {
    // The list's constructor asks the control for the name of each line, which may take time, so
    // the wait cursor covers it. It is restored before SHOW, or the user would pick a device under
    // it. Override cursors stack, so the pair inside LOADARRAYSERVER does no harm.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOTAPISETTINGSDEVICES devices(this);
    QApplication::restoreOverrideCursor();
    devices.SHOW();
    if (!devices.LOKPRESSED)
        return;
    setDEVICEID(devices.NSELECTEDID);
    m_deviceIdChanged = false;
    GETDEVICENAME();
    m_deviceId->setFocus();
    // With the dialog's own handler the choice takes effect at once, so a test call dials on the
    // chosen device before anything is saved. The global must be set before the activation,
    // because the handler opens the line of the current device.
    if (!GTAPIENABLED) {
        GTAPIDEVICEID = devices.NSELECTEDID;
        if (VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER)
            handler->ACTIVATETAPIDEVICE();
    }
}

void VELTOTAPISETTINGS::CHECKTAPIBUTTON() {
    const QString number = VELTOGETTYPEINPHONENUMBER(nullptr);
    // Empty means the number dialog was left without OK, since its OK refuses a blank number.
    if (number.isEmpty())
        return;
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!handler || !handler->ODCPHONE) {
        SERVICENOTAVAILIABLE();
        return;
    }
    // Prefix and number are filtered together: "9," and "210 123" give "9,210123". Unlike
    // VELTOCALLWITHTAPI, this has no rule for three-character numbers and leaves the redial values
    // alone.
    const QString text = dialableText(m_prefix->text().trimmed() + number);
    if (text.isEmpty()) {
        VELTOTAPISHOWERRORMESSAGE(155);
        return;
    }
    handler->CCALLERNUMBER = number;
    handler->CCALLERNAME = testCallName();
    handler->LVELTOCALL = true;
    const int error = handler->ODCPHONE->DIALNUMBER(text, GTAPIDEVICEID);
    if (error != 0)
        VELTOTAPISHOWERRORMESSAGE(error);
}

void VELTOTAPISETTINGS::OKBUTTON() {
    // Saving comes first because it sets GTAPIDEVICEID, the device whose line the activation
    // opens.
    SAVETOREGISTRY();
    if (OTAPIOWNER)
        OTAPIOWNER->ACTIVATETAPIDEVICE();
    accept();
}

void VELTOTAPISETTINGS::CANCELBUTTON() {
    reject();
}

// Reached from done, closeEvent and the destructor, so the flag makes it act once however the
// dialog ends. The handler is ended only while GTAPIENABLED is off; an installation's own handler
// must outlive this dialog.
void VELTOTAPISETTINGS::CLOSE() {
    if (m_closed)
        return;
    m_closed = true;
    if (!GTAPIENABLED) {
        if (VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER)
            handler->ENDWINDOW();
        GTAPIHANDLER = nullptr;
    }
}

void VELTOTAPISETTINGS::done(int result) {
    VELTODIALOG::done(result);
    CLOSE();
}

void VELTOTAPISETTINGS::closeEvent(QCloseEvent* event) {
    // The base class decides first, and the clean-up below is for an accepted close only.
    VELTODIALOG::closeEvent(event);
    if (event->isAccepted())
        CLOSE();
}

// --- the device list --------------------------------------------------------------

VELTOTAPISETTINGSDEVICES::VELTOTAPISETTINGSDEVICES(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoTapiSettingsDevices"));
    using DialogResource::control;
    m_list = control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST"));
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, [this] { CELLDOUBLECLICK(); });
    setWindowTitle(GLFORCEENGLISH ? QStringLiteral("Devices List") : QStringLiteral("Λίστα Συσκευών"));
    POSTINIT();
    // These three build on each other: the array must exist before rows are added, and it is
    // filled before the browser is attached to it.
    PREPAREARRAYSERVER();
    LOADARRAYSERVER();
    PREPAREDATABROWSER();
    // With no device found, or no handler to ask, the list is empty: OK is disabled and the focus
    // goes to Cancel.
    if (ODATA->LastRec() > 0) {
        m_list->setCurrentRecord(0);
        m_list->setFocus();
    } else {
        m_ok->setEnabled(false);
        m_cancel->setFocus();
    }
}

void VELTOTAPISETTINGSDEVICES::PREPAREARRAYSERVER() {
    // The order of the fields is the order of the values in LOADARRAYSERVER's Append, and the
    // browser's columns refer to them by these names.
    ODATA = std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{{QStringLiteral("DeviceID"), QLatin1Char('N'), 5, 0},
                                                                 {QStringLiteral("DeviceName"), QLatin1Char('C'), 50, 0}});
}

void VELTOTAPISETTINGSDEVICES::LOADARRAYSERVER() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!handler || !handler->ODCPHONE)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int lines = handler->ODCPHONE->NUMBEROFLINES();
    for (int i = 0; i < lines; ++i) {
        const QString name = handler->ODCPHONE->GETLINENAME(i);
        if (!name.isEmpty())
            ODATA->Append({i, name});
    }
    QApplication::restoreOverrideCursor();
}

void VELTOTAPISETTINGSDEVICES::PREPAREDATABROWSER() {
    m_list->SETDATAPROFILE(ODATA, {{QStringLiteral("ID"), QStringLiteral("DeviceID"), 5},
                                   {QStringLiteral("Device"), QStringLiteral("DeviceName"), 50}});
    m_list->LEXTENDCOLUMS = true;
}

void VELTOTAPISETTINGSDEVICES::OKBUTTON() {
    const int row = m_list->currentRecord();
    if (ODATA->LastRec() == 0 || row < 0)
        return;
    // Reads the id from the row's field and not from its position, because the skipped lines make
    // the two differ.
    NSELECTEDID = m_list->fieldValue(row, QStringLiteral("DeviceID")).toInt();
    LOKPRESSED = true;
    accept();
}

void VELTOTAPISETTINGSDEVICES::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

void VELTOTAPISETTINGSDEVICES::CELLDOUBLECLICK() {
    if (ODATA->LastRec() > 0)
        OKBUTTON();
}

// --- the number of a test call ------------------------------------------------------

DDGETTYPEINPHONENUMBER::DDGETTYPEINPHONENUMBER(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DDGetTypeInPhoneNumber"));
    m_phone = DialogResource::control<QLineEdit>(this, QStringLiteral("PHONE"));
    // Limits the length only; signs and spaces may be typed, and the test call filters them out
    // later.
    limitTextLength(m_phone, 25);
    connectTelephonyButton(this, "OKBUTTON", [this] { OKBUTTON(); });
    connectTelephonyButton(this, "CANCELBUTTON", [this] { CANCELBUTTON(); });
    setWindowTitle(QStringLiteral("Κλήση Τηλεφωνικού Αριθμού"));
    POSTINIT();
    // Closed any other way than OK, the dialog gives no number.
    LOKPRESSED = false;
    CPHONENUMBER.clear();
    m_phone->clear();
    m_phone->setFocus();
}

QString DDGETTYPEINPHONENUMBER::PHONE() const {
    return m_phone->text();
}

void DDGETTYPEINPHONENUMBER::OKBUTTON() {
    // A blank number keeps the dialog open, so LOKPRESSED together with an empty CPHONENUMBER
    // cannot come from here.
    if (m_phone->text().trimmed().isEmpty()) {
        m_phone->setFocus();
        return;
    }
    LOKPRESSED = true;
    CPHONENUMBER = m_phone->text().trimmed();
    accept();
}

void DDGETTYPEINPHONENUMBER::CANCELBUTTON() {
    LOKPRESSED = false;
    CPHONENUMBER.clear();
    reject();
}

// The result is read straight after SHOW, so this relies on SHOW returning only when the dialog
// has closed. Leaving without OK gives a null string, which callers recognise with isEmpty.
QString VELTOGETTYPEINPHONENUMBER(QWidget* owner) {
    DDGETTYPEINPHONENUMBER dialog(owner);
    dialog.SHOW();
    return dialog.LOKPRESSED ? dialog.CPHONENUMBER : QString();
}
