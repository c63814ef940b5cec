// DDNOTATE: shows one picture and lets the user annotate it with twelve
// tools, zoom, clear the annotations, print the picture with them, and keep
// them in an annotation file of their own (OK stores it; Cancel and the close
// box leave the file as it was). The picture file is never changed. The host
// gives {picture path, annotation path} and reads LFROMOKBUTTON afterwards.
#pragma once

#include <QToolBar>

#include "framework/VeltoDialog.h"

class VELTONOTATE;

class DDNOTATE : public VELTODIALOG {
    Q_OBJECT
public:
    DDNOTATE(QWidget* owner, const QVariantList& extra);

    QString CBACKGROUNDIMAGEFILE;
    QString CNOTATEFILE;
    bool LFROMOKBUTTON = false;
    double NLASTZOOM = 1;
    VELTONOTATE* IMAGE = nullptr;

    // The folder of the system's annotation files ("Annotations" in the data folder).
    static QString annotationsFolder();
    void CHECKANDCREATEANNOTATIONSDIR();
    void LOADNOTATEFILE();
    void SETDEFAULTSETTINGS();
    bool SAVENOTATEFILE();
    bool toolbarVisible() const;

public Q_SLOTS:
    void ZOOMINTOOL();
    void ZOOMOUTTOOL();
    void TOOLBARONBUTTON();
    void TOOLBAROFFBUTTON();
    void DELETEBUTTON();
    void PRINTBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();

protected:
    // The picture fits the view once the view has its size.
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* m_toolbar = nullptr;
    bool m_fitted = false;
    // The annotation file is there but was refused or could not be read.
    bool m_fileNotRead = false;
};
