// Re-confirmation of a code before a task runs, and the administrator checks.
//
// The expected code is either the code itself or a stored code hash (doctors'
// codes are kept hashed, see DoctorLogin); either way the typed code, trimmed,
// must match it exactly.
#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class VELTOPASSWORDCONFIRMDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit VELTOPASSWORDCONFIRMDIALOG(QWidget* owner, const QString& fieldCaption = {});

    void VELTOTRANSLATE();
    void VALIDATEPASSWORD();
    void NOACCESSMESSAGE();
    void OKBUTTON();
    void CANCELBUTTON();
    QString PASSWORD() const;
    void PASSWORD(const QString& value);

    QString CPASSWORD;
    bool LSHOWNOACCESSMESSAGE = false;
    bool LACTIONVERIFIED = false;
    QString CFIELDCAPTION;

    QGroupBox* groupBox = nullptr;
    QLabel* codeText = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

bool VELTOPASSWORDCONFIRM(QWidget* owner, const QString& password, bool showNoAccessMessage);
bool VELTOPASSWORDCONFIRMEX(QWidget* owner, const QString& password, bool showNoAccessMessage,
                            const QString& fieldCaption);

QString VELTOGETMESSAGEADMINNOPASSWORD();
// Asks whether to go on without administrator rights; true on Yes.
bool VELTONOTADMINISTRATORMESSAGE(int task);

// The access code for tasks of the maker's staff. The code is a setting of the
// installation, kept only as its hash (registry value "StaffAccessCode"); with
// no code set up nothing is accepted. Nothing in this edition opens it.
class DLGVELTOPASSWORD : public QDialog {
    Q_OBJECT
public:
    explicit DLGVELTOPASSWORD(QWidget* owner, const QVariant& extra = {});
    void OKBUTTON();
    void CANCELBUTTON();
    bool LPASSWORDOK = false;
    QLineEdit* passwordEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};
