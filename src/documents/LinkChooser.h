// VELTODOCSELECT: the link chooser "Σύνδεση εγγράφου". The user picks one of
// the ways of obtaining a document (a file, a folder or a typed path from
// disk; a file of a kind saved in the last ten minutes; a new scan) and the
// chooser hands back that one path, in the form a link stores
// (canonicalDocumentPath). It stores only the chosen file type
// ("DefaultDocType").
//
//   QString path = VELTOSELECTFILEMORE(owner, entityWord, masterId);
#pragma once

#include <QString>

#include "documents/LinkWays.h"
#include "framework/VeltoDialog.h"

class QComboBox;

class VELTODOCSELECT : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(QString SEARCHFILETYPE READ SEARCHFILETYPE WRITE setSEARCHFILETYPE)
public:
    // extra: {entity word, master record identifier}
    VELTODOCSELECT(QWidget* owner, const QVariantList& extra);

    QString CSELECTEDFILE;
    bool LFILESELECTED = false;
    QString CAUTOFILENAME;
    qint64 NMASTERID = 0;
    SearchFolders m_searchFolders;
    QString& CSEARCHDOCUMENTSDIRECTORY = m_searchFolders.documents;
    QString& CSEARCHEMAILSDIRECTORY = m_searchFolders.emails;
    QString& CSEARCHSCANNEDDOCUMENTSDIRECTORY = m_searchFolders.scanned;

    QString SEARCHFILETYPE() const;
    void setSEARCHFILETYPE(const QString& mask);

    void SETCAPTIONS();
    void SETINITIALVALUES();
    void REGISTRYLOAD();
    void REGISTRYSAVE();
    bool DATAVALIDATION_SEARCHDIRECTORY(int kind);
    bool CONFIRM_VALIDFOLDER(int kind);
    void UPDATEGENERALSETTINGS(int kind);
    void EXECUTE(int kind);
    void SELECTFILELASTSAVED(int kind);
    void SELECTFILELASTOPENED();
    void SELECTFILEFROMOPENED();
    void SELECTFILEDIRECT();
    void SELECTFOLDER();
    void SCANDOCUMENT();
    void PASTEPATH();

public Q_SLOTS:
    void BUTTON_CONNECT_DISK() { EXECUTE(9); }
    void BUTTON_CONNECT_FOLDER() { EXECUTE(11); }
    void BUTTON_CONNECT_PASTE() { EXECUTE(13); }
    void BUTTON_CONNECT_EMAIL_MSG() { EXECUTE(3); }
    void BUTTON_CONNECT_EMAIL_EML() { EXECUTE(4); }
    void BUTTON_CONNECT_IMAGE() { EXECUTE(5); }
    void BUTTON_CONNECT_VIDEO() { EXECUTE(6); }
    void BUTTON_CONNECT_PDF() { EXECUTE(7); }
    void BUTTON_CONNECT_OTHER() { EXECUTE(8); }
    void BUTTON_CONNECT_SCANNER();
    void CANCELBUTTON();

private:
    // A source delivered a path: it becomes the choice in its stored form.
    void choose(const QString& path);

    QComboBox* m_type = nullptr;
};

QString VELTOSELECTFILEMORE(QWidget* owner, const QString& entity, qint64 masterId);
