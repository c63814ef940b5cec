// VELTODOCLASTSAVED: the chooser of recently saved files. It lists the rows
// of a file list (FName, FFile, FPath, FDate, FTime) newest first and gives
// back the one the user chose with OK.
#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>

class VELTOARRAYSERVER;
class QTreeWidget;

class VELTODOCLASTSAVED : public QDialog {
public:
    // parameters: {file list (VELTOARRAYSERVER*), folder, file type, minutes as text}
    VELTODOCLASTSAVED(QWidget* owner, const QVariantList& parameters);

    void OKBUTTON();

    bool LOKPRESSED = false;
    // The chosen file's folder followed by its name.
    QString CSELECTEDFILE;

private:
    QTreeWidget* m_list = nullptr;
};
