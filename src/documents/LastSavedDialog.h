// VELTODOCLASTSAVED: the list of recently saved files. It shows the rows of
// the search (FName, FFile, FPath, FDate, FTime) newest first with the type's
// icon, and gives back the one the user chose with OK or a double click.
// Without rows OK is disabled and Exit has the focus.
#pragma once

#include <QString>
#include <QVariantList>

#include "framework/VeltoDialog.h"
#include "grid/ArrayServer.h"

class ESCVELTOBBROWSER;
class QLabel;
class QPushButton;

// The structure of the rows of the recent-files search.
QList<ArrayField> LastSavedFileStructure();

class VELTODOCLASTSAVED : public VELTODIALOG {
    Q_OBJECT
public:
    // parameters: {file list (VELTOARRAYSERVER*), folder, file type, minutes as text}
    VELTODOCLASTSAVED(QWidget* owner, const QVariantList& parameters);

    void SETCAPTIONS();
    void PREPAREDATABROWSER();
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CELLDOUBLECLICK() { OKBUTTON(); }
    Q_INVOKABLE void CANCELBUTTON();

    VELTOARRAYSERVER* OLIST = nullptr;
    QString CDIRECTORY;
    QString CFILETYPE;
    QString CMINUTES;
    bool LHASDATA = false;
    bool LOKPRESSED = false;
    // The chosen file's folder followed by its name.
    QString CSELECTEDFILE;

private:
    ESCVELTOBBROWSER* m_list = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
