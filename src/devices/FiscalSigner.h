// The fiscal electronic signature device, reached through its signer software
// by files: the document goes into the output folder, the 77-character
// signature comes back in the input folder (VELTOFISCAL).
//
// The exchange folders are settings of the creator (members below); they are
// created private (0700). A reply is taken only when it is complete (its size
// no longer changes), owned by this user, written after its request was handed
// over, and it is deleted once read, so a stale reply is never taken for a new
// document. The repeated open and close tries are bounded.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include "core/PracticeTime.h"

class QWidget;

// Program-wide fiscal settings: the creator sets the texts, the class the rest.
struct FiscalSettings {
    bool signerVariant = false; // GLFISCALSIGNER
    QString deviceName;         // GCFISCALDEVICENAME
    QString deviceNumber;       // GCFISCALDEVICENUMBER
    QString issuerData[6];      // GCFISCALISSUERDATA1..6
    QString faultFooter = QStringLiteral("ΧΩΡΙΣ ΣΗΜΑΝΣΗ ΛΟΓΩ ΒΛΑΒΗΣ ΤΗΣ ΕΑΦΔΣΣ ΜΕ ΑΡ.ΜΗΤΡΩΟΥ");
    QList<QPair<QString, int>> modes; // GAFISCALMODES
    int mode = 0;                     // GNFISCALMODE
    bool faultMode = false;           // GLFISCALFAULTMODE
    bool otherDevice = false;         // GLFISCALOTHERDEVICE
    bool softwareFound = false;       // GLFISCALSOFTWAREFOUND
};
inline FiscalSettings GFISCAL;

// The device's own error code: its description and the suggested action.
void fiscalDeviceError(int code, QString& description, QString& action);

class VELTOFISCAL {
public:
    VELTOFISCAL();
    virtual ~VELTOFISCAL() = default;

    QString CSOFTWAREAPPLICATIONNAME;
    QString CSOFTWAREINSTALLATIONDIR;
    QString CVELTOOUTPUTDIR;
    QString CVELTOINPUTDIR;
    QString CVELTOSIGNATUREFILE;
    QString CVELTOSIGNATUREFULLPATHOUTPUT;
    QString CVELTOSIGNATUREFULLPATHINPUT;
    int NSIGNATURELENGTH = 77;
    unsigned NREADBUFFERLENGTH = 350;
    int NSIGNATURESEARCHDELAY = 15;
    // How many periods of open or close tries before the exchange gives up.
    int NOPENCLOSEPERIODS = 3;
    // The pause before each hand-over of a document, in seconds.
    double copyPauseSeconds = 1.0;
    QString CSIGNATURE;
    QString CSIGNATUREERRORMODE;
    QString CSIGNATUREEMPTY;
    QString CERRORMESSAGE;
    bool LCHECKOWNERDATA = false;
    // The maintenance password the creator asks for is not kept here in the
    // clear: a typed one is checked against the support password's hash.
    bool withoutModePasswordMatches(const QString& typed) const;
    QWidget* OWAITWINDOW = nullptr;

    // Sets the folders from an installation folder (the default variant's
    // VeltoOut and VeltoIn below it, the signer variant's Velto) and clears
    // the default variant's exchange files.
    void INIT();
    void SETDEFAULTVALUES();
    void setInstallationFolder(const QString& folder);
    void COMPILEERRORMODETEXT();
    void CONTROLMODE(int mode);

    virtual void SHOWERRORMESSAGE(int code);
    virtual QString GETERRORTEXT(int code);
    virtual bool GETSIGNATURE(const QString& documentFile);
    virtual bool GETSIGNATURESIGNER(const QString& documentFile);
    virtual QString GENERATEFILENAME(qint64 documentNumber);
    virtual bool ASKPRINTDONEMESSAGE(bool offerReprint);
    virtual void GETFISCALERROR(int code, QString& description, QString& action);
    virtual bool GETUSERCHOICE();
    virtual bool GETUSERCHOICESIGNEROUTPUT();
    virtual bool CHECKDEFINITIONOFSIGNATUREFILE();
    virtual bool CHECKEXISTANCEOFVELTOINPUTDIR();
    virtual bool CHECKEXISTANCEOFVELTOOUTPUTDIR();
    virtual bool CHECKEXISTANCEOFSOFTWAREINSTALLATIONDIR();
    virtual bool CHECKIFSOFTWAREISRUNNING();
    virtual bool CHECKSYSTEM();
    virtual bool PREGETSIGNATURECHECK();
    virtual bool CHECKEXISTANCEOFOWNERDATA();
    virtual bool SCANFORSIGNATUREFILE();
    virtual bool SCANFORVELTOOUTPUTFILE();

    void SHOWSYSTEM();
    void SHOWNOFISCALERROR();
    void SHOWERRORMODEWARNING();
    void SHOWWITHOUTMODEWARNING();

    // The current time of GENERATEFILENAME (replaceable in tests).
    QDateTime (*currentTime)() = &practiceNow;

private:
    bool prepareFolder(const QString& folder);
    bool readReply(int& pendingError);
    QDateTime requestTime_;
};
