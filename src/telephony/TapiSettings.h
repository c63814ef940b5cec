// The telephony settings: VELTOTAPISETTINGS chooses the line device and the
// outgoing prefix, keeps them in the settings, makes them current and places
// a test call; it starts the telephony handler when it opens and ends it when
// it closes (unless the installation runs its own). VELTOTAPISETTINGSDEVICES
// lists the line devices to choose from; DDGETTYPEINPHONENUMBER asks for the
// number of the test call.
#pragma once

#include <QPointer>
#include <memory>

#include "framework/VeltoDialog.h"

class ESCVELTOBBROWSER;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RIGHTSLE;
class VELTOARRAYSERVER;
class VELTOTAPIEVENTHANDLER;

class VELTOTAPISETTINGS : public VELTODIALOG {
    Q_OBJECT
public:
    // extra: with the telephony switch on, {the installation's handler}.
    explicit VELTOTAPISETTINGS(QWidget* owner = nullptr, const QVariantList& extra = {});
    ~VELTOTAPISETTINGS() override;

    QPointer<VELTOTAPIEVENTHANDLER> OTAPIOWNER;
    bool LUSEEDITFOCUSCHANGE = false;

    int DEVICEID() const;
    void setDEVICEID(int id);
    QString DEVICENAME() const;
    bool CHECKUSELOCALPREFIX() const;
    QString LOCALPREFIX() const;

    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();
    void GETDEVICENAME();
    void CONTROLPREFIX();
    void VELTOTRANSLATE();
    void OKBUTTON();
    void CANCELBUTTON();
    void SELECTDEVICEBUTTON();
    void CHECKTAPIBUTTON();
    void EDITFOCUSCHANGE(QWidget* control, bool gained) override;

    // The caller name of the test call.
    static QString testCallName();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void CLOSE();
    RIGHTSLE* m_deviceId = nullptr;
    QLineEdit* m_deviceName = nullptr;
    QCheckBox* m_usePrefix = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLabel* m_prefixLabel = nullptr;
    bool m_deviceIdChanged = false;
    bool m_closed = false;
};

class VELTOTAPISETTINGSDEVICES : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOTAPISETTINGSDEVICES(QWidget* owner = nullptr);

    std::shared_ptr<VELTOARRAYSERVER> ODATA;
    int NSELECTEDID = 0;
    bool LOKPRESSED = false;

    void PREPAREARRAYSERVER();
    void LOADARRAYSERVER();
    void PREPAREDATABROWSER();
    void OKBUTTON();
    void CANCELBUTTON();
    void CELLDOUBLECLICK();

private:
    ESCVELTOBBROWSER* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

class DDGETTYPEINPHONENUMBER : public VELTODIALOG {
    Q_OBJECT
public:
    explicit DDGETTYPEINPHONENUMBER(QWidget* owner = nullptr);

    QString CPHONENUMBER;
    bool LOKPRESSED = false;

    QString PHONE() const;
    void OKBUTTON();
    void CANCELBUTTON();

private:
    QLineEdit* m_phone = nullptr;
};

// Asks for a telephone number: the trimmed number after OK, else empty.
QString VELTOGETTYPEINPHONENUMBER(QWidget* owner = nullptr);
