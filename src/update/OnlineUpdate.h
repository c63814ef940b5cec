// VELTOONLINEUPDATE: the online update from the update server (FTP), in two
// stages run by two processes and shown by the steps dialog DLGONLINEUPDATE.
//
// Attempt stage (the program the user works with): internet check, search of
// the server's download folder for a newer build, the user's confirmation,
// a copy of the program folder into a private temporary folder, and the copy
// started with the update arguments {"/UPDATE", old build, new build,
// program folder}; the running program then quits.
//
// Detect stage (that copy): the program folder must be free (no program of
// this computer runs from it), the archive and its signed manifest are
// downloaded (the signed manifest first, which bounds the archive's
// download by its size), the signature and the SHA-256 checked, the archive unpacked
// into a staging folder beside the program folder and checked (the installer
// archive too when the new build records another installer version); then,
// in the SQL storage, the database is backed up and the new build's schema
// scripts run; only then does the staging folder take the program folder's
// place, in one rename (the previous build stays beside it as
// "<folder>_OLD"). Any failure before that leaves the old build as it was.
//
// Both stages write the update log (a private file of the user's data
// folder) and end with a notice to the user.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class DLGONLINEUPDATE;
class VELTOFTP;
class VELTOPROGRESSWINDOW;

// The running program as the update sees it: its folder (ending in "/") and
// the name of its program file.
struct UpdateProgram {
    QString folder;
    QString fileName;
    // The program that runs now.
    static UpdateProgram running();
};

// Settings of the update (the program's key).
inline const char* const UPDATE_PUBLIC_KEY_VALUE = "UpdatePublicKey";   // PEM of the trusted key
inline const char* const UPDATE_FILE_PREFIX_VALUE = "UpdateFilePrefix"; // the edition's archive prefix
inline const char* const UPDATE_DEFAULT_INSTALLER_VALUE = "UpdateDefaultInstaller";

class VELTOONLINEUPDATE {
public:
    explicit VELTOONLINEUPDATE(UpdateProgram program = UpdateProgram::running());
    ~VELTOONLINEUPDATE();

    void SETUP(int applicationId, bool editionFlagOne, bool editionFlagTwo);
    void FTP_SETUP();
    void FTP_GETCONNECTINFO();
    bool FTP_CONNECT();
    bool FTP_DISCONNECT();

    // The update arguments of the detect stage (case kept).
    void PARAMS_GET(const QStringList& arguments);
    bool PARAMS_ANALYZE();
    // Starts the copy's program file with the update arguments; false (and a
    // message) when it cannot start.
    bool RUNEXEWITHPARAMETERS();

    // Attempt stage.
    bool ATTEMPT();
    bool ATTEMPT_CHECKFORINTERNET();
    bool ATTEMPT_CHECKFORUPDATE();
    bool ATTEMPT_VERIFY();
    bool ATTEMPT_RUN_FROM_DIALOG();
    void ATTEMPT_SHOW_RESTART_MESSAGE();
    bool COPYTOUPDATEFOLDER_EXECUTE();
    bool COPYTOUPDATEFOLDER_CREATE();
    void COPYTOUPDATEFOLDER_GETFOLDERNAMES();
    bool COPYTOUPDATEFOLDER_COPYFILES();

    // Detect stage.
    bool DETECT();
    bool DETECT_RUN_FROM_DIALOG();
    bool DETECT_UPDATE();
    bool DETECT_VERIFY();
    bool DETECT_ALLUSERSOUT();
    bool DETECT_PROGRAM_DOWNLOAD();
    bool DETECT_PROGRAM_EXTRACTFILES();
    bool DETECT_INSTALLER_MUST_UPDATE();
    bool DETECT_INSTALLER_DOWNLOAD();
    bool DETECT_INSTALLER_EXTRACTFILES();
    bool DETECT_BACKUPDATABASE();
    QString DETECT_BACKUPDATABASE_CREATE_FILENAME() const;
    bool DETECT_SCRIPTS_RUNAUTOUPDATE();
    // The staging folder takes the program folder's place in one rename.
    bool DETECT_SWAP();

    // Log and closing notice.
    bool LOGFILE_OPEN();
    bool LOGFILE_CLOSE();
    bool LOGFILE_UPDATE(bool final, bool success);
    void NOTIFY_USER(bool success);
    void log(const QString& line);

    int NVERSION_CURRENT = 0;
    QString CVERSION_CURRENT;
    int NVERSION_UPDATE = 0;
    QString CVERSION_UPDATE;
    QString CPROGRAMFOLDER;         // C: the running program's folder, "/" at the end
    QString CWORKINGFOLDER;         // W: the program folder being updated
    QString CWORKINGFOLDER_UPDATING; // the staging folder beside W
    QString CWORKINGFOLDER_OLD;     // where the previous build stays
    QString CVELTOFOLDER = QStringLiteral("VELTO UPDATE/");
    QString CVELTOFOLDERPATH;
    QString CUPDATEFOLDER;
    QString CUPDATEFOLDERPATH;      // K: the copy folder (downloads go there)
    QStringList CARGUMENTS;
    QString CCOMMANDLINESTRING;
    bool LUPDATEMODE = false;
    int NAPPLICATIONID = 0;
    bool LISDOMERIKO = false;
    bool LISQUORIAN = false;
    QString CFTPFILEPREFIX;
    QString CFTPFILEEXTENSION = QStringLiteral(".Zip");
    int NFTPPORT = 21;
    QString CFTPADDRESS;
    QString CFTPUSERNAME;
    bool LFTPACTIVEMODE = false;
    QString CFTPFOLDER = QStringLiteral("/Download/");
    bool LUSERBREAK = false;
    QString CEXEFILENAME;
    QString CDOWNLOADPROGRAMFILE;
    QString CDOWNLOADINSTALLERFILE;
    QString CINSTALLERVEROLD;
    QString CINSTALLERVERNEW;
    QString CSCRIPTSFOLDER = QStringLiteral("schema");
    QString CSQLBACKUPFILE;
    bool LROLLBACKPOINT = false;
    bool LDETECT = false;
    QString CUPDATELOGFILE;
    QString CUPDATELOGTEXT;
    QPointer<VELTOPROGRESSWINDOW> OWAIT;
    std::unique_ptr<VELTOFTP> OFTP;
    QPointer<DLGONLINEUPDATE> ODIALOG;

private:
    // A step's state on the dialog's row, when there is a dialog.
    template <class... Args> void report(void (DLGONLINEUPDATE::*step)(Args...), Args... values);
    void closeWait();
    // The signed manifest of `file`, checked for `build` (-1: any), then the
    // archive up to the manifest's size; a failure leaves none of the three.
    bool download(const QString& file, int build, bool installer);
    // The box and log line of an archive whose signature or manifest is refused.
    void refuseSigned(const QString& path, bool installer, const QString& reason);
    bool verifyAndUnpack(const QString& file, int build, bool installer);
    void dropStaging();
    QString m_password; // the update account's, in memory only
    bool m_backupCancelled = false;
};

template <class... Args>
void VELTOONLINEUPDATE::report(void (DLGONLINEUPDATE::*step)(Args...), Args... values) {
    if (ODIALOG)
        (ODIALOG.data()->*step)(values...);
}

// The builds of a version text: the number after its second point
// ("3.01.0115" gives 115).
int buildOfVersion(const QString& versionText);
// The network log-on name of the user (GETREGISTRYUSERNAME).
QString GETREGISTRYUSERNAME();
