// VELTODOCGRABBER: links a freshly saved picture to a master record in one
// step. It lists the files of the Grab Folder (and its subfolders) saved in
// the last minutes, lets the user pick one and writes a document row that
// points to it, the whole path kept.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

class VELTOARRAYSERVER;
class QWidget;

class VELTODOCGRABBER {
public:
    VELTODOCGRABBER(QWidget* owner, int masterId, const QDate& date);
    ~VELTODOCGRABBER();

    bool EXECUTE();
    void SELECTFILELASTSAVED();
    bool INSERTNEWRECORD();
    void SHOWMESSAGE_FOLDERNOTEXIST();
    void SHOWMESSAGE_FOLDERNOTDEFINED();
    void SHOWMESSAGE_NOFILESFOUND();

    QWidget* OOWNER = nullptr;
    int NMASTERID = 0;
    QDate DDATE;
    QString CFOLDER;
    QString CEXTENSION = QStringLiteral("*.jpg");
    bool LFOLDEREXISTS = false;
    int NMINUTES = 10;
    bool LFILEFOUND = false;
    QString CSELECTEDFILE;
    bool LFILESELECTED = false;

    // The files the last listing took, newest first.
    VELTOARRAYSERVER* fileList() const { return m_files.get(); }
    // The moment the listing counts back from (the clock unless set).
    QDateTime now;

    // The registry value that holds the Grab Folder.
    static QString grabFolderSetting();

private:
    std::unique_ptr<VELTOARRAYSERVER> m_files;
};
