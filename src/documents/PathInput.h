// DDPATHINPUT: the user types or pastes the path of a file or a folder; OK
// hands it back only when it names something that exists (a path without an
// extension is a folder). VELTODOCSELECTDUMMY: the layout of the panel of the
// open Office documents, without behaviour of its own; nothing opens it.
#pragma once

#include <QDialog>
#include <QString>

#include "framework/VeltoDialog.h"

class QLineEdit;

class DDPATHINPUT : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(QString PASTEPATH READ PASTEPATH WRITE setPASTEPATH)
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
public:
    explicit DDPATHINPUT(QWidget* owner = nullptr);

    void SETCAPTIONS();
    bool DATAVALIDATION();
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();

    QString PASTEPATH() const;
    void setPASTEPATH(const QString& path);

    bool LOKPRESSED = false;

private:
    QLineEdit* m_path = nullptr;
};

class VELTODOCSELECTDUMMY : public QDialog {
    Q_OBJECT
public:
    explicit VELTODOCSELECTDUMMY(QWidget* owner = nullptr);
};
