// Checks of the workstation that the start-up runs before anything else: write
// access to the program's folders and settings, the database components, the
// installer version, the machine's size and screen, and the saved window layout
// after a change of screen resolution.
#pragma once

#include <QSize>
#include <QString>

QString GETPROGRAMNAME();
bool ISRUNFROMIDE();
QString VELTOGETVERSIONINFO(const QString& file, const QString& valueName);
QString VELTOGETINSTALLERVERSION();
bool HASCORRECTINSTALLER(bool showMessage);

QString VELTOGETLOCALCOMPONENTSDIR();
// Mode 0 write test, 1 exclusive read-write, 2 shared read-write, 3 shared read.
bool VELTOFILEACCESSCHECK(const QString& path, int mode);
bool VELTOPREPARETEMPDIR();
bool VELTOPREPARELOCALCOMPONENTSDIR();
bool VELTOLOCALCOMPONENTSFOLDERACCESSCHECK(int mode);
bool VELTOREGISTRYACCESSCHECK(const QString& valueName = QString());
bool VELTOISADOINSTALLED();
QString VELTOGETADOVERSION();
bool VELTOISADOINSTALLATIONVALID(QString& versionFound);
// Sets the folder values, runs the four checks and shows one message for all failures.
bool VELTOUSERACCESSCHECK();
// At the end of the run: the folders the start prepared in the temporary
// folder go when they are empty, and the temporary folder when nothing else
// is in it.
void removeEmptyWorkFolders();

// The combined message of the access checks (title, text) for the failed ones.
struct AccessProblems {
    bool tempFolder = false;
    bool tempFolderNotOwn = false; // refused: another user's, a link or open to others
    bool localComponents = false;
    bool registry = false;
    bool ado = false;
    QString adoVersionFound;
};
QPair<QString, QString> userAccessMessage(const AccessProblems& problems);

bool VELTOCHECKVXDFILE();
bool SYSTEMCHECK();
void VELTOCHECKSCREENRESOLUTION();
// The warning for a screen of that size, or an empty title when it is big enough.
QPair<QString, QString> screenResolutionWarning(const QSize& screen);
QString VELTOGETSCREENRESOLUTIONSTRING();
void CHECKWINDOWSPOSITION();
void WRITEBG(int granularity);
bool REGBROWSERSETTINGS();
