// The backup folder dialog (DDGETBACKUPPATH): where a backup goes and under
// which file name. The folder must be an existing folder the user can write
// into and is returned in canonical form ending in "/"; a file (or its zip)
// that exists already is replaced only after the user agrees; the Clear button
// empties the folder and forgets the stored one only when the dialog is
// confirmed. In the editions with Google support its "Cloud Backup" box asks
// for a copy in Google Drive too, of the user whose Google account is set.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

class DDGETBACKUPPATH : public QDialog {
    Q_OBJECT
public:
    // extra: {folder, file name, upgrade mode}
    explicit DDGETBACKUPPATH(QWidget* owner = nullptr, const QVariantList& extra = {});

    bool LOKPRESSED = false;
    QString CPATH;
    QString CFILENAME;
    bool LFROMUPDATE = false;
    bool LCALLEDFROMONLINEUPDATE = false;
    int NUSERORDOCTORID = 0;
    QString CGOOGLESYNCUSERACCOUNT;

    void SETFROMONLINEUPDATE();
    void VALIDATEFILENAMEEXTENSIONAUTO();
    bool VALIDATEFILENAME();
    void OKBUTTON();
    void CANCELBUTTON();
    void CLEARBUTTON();
    // The cloud box ticked by the user: kept only for a user with a Google account.
    void CLOUDCLICK(bool ticked);
    void SHOWMESSAGE_NODEFAULTDOCTOR();

    QString FOLDER() const;
    QString FILE() const;
    bool CHECKCLOUD() const;

private:
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_file = nullptr;
    QCheckBox* m_cloud = nullptr;
    bool m_cleared = false;
};

// The characters a backup file name may hold.
QString backupFileNameCharacters();
