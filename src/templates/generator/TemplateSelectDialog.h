// The template catalogue's split-window settings (SPLITPARAMSDOCTMPL) and the
// modal template selection dialog (DLGSELECTDOCTMPL) through which a document
// dialog picks the template of a new document.
#pragma once

#include <QList>
#include <QPointer>
#include <QVariantList>

#include "framework/VeltoDialog.h"
#include "lookup/splitwindow/SplitWindowParameters.h"

class VELTOSPLITWINDOW;

// The tree and list of DocTmpl (SQL) or "DocTmpl.Dbf" (DBF), by the storage
// mode in force when it is made; the record windows DWMAINSQLDOCTMPL or
// DWMAINDBFDOCTMPL.
class SPLITPARAMSDOCTMPL : public VELTOSPLITWINDOWPARAMETERS {
public:
    SPLITPARAMSDOCTMPL();
};

class DLGSELECTDOCTMPL : public VELTODIALOG {
    Q_OBJECT
public:
    // parameters: {selection mode, rows selected beforehand (SplitRecord list
    // or empty)[, user-defined table id]}.
    DLGSELECTDOCTMPL(QWidget* owner, const QVariantList& parameters);

    int NSELECTMODE = 1;
    bool LSELECTION = true;
    bool LOKPRESSED = false;
    QList<SplitRecord> AEXISTINGDATA;
    QPointer<VELTOSPLITWINDOW> OSPLIT;
    int NUDP_TABLEID = 0;

    QList<SplitRecord> selectedRecords() const;
    void CREATESPLIT();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();
    void HYPERLINKSYMBOLSCLICK();
};
