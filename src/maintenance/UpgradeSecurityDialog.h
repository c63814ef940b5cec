// DDUPDATESECURITY: the administrator gate before the database tools or a
// schema upgrade (AdministratorGate.h): the program's SQL login and its
// password where the server checks logins, else the logged-in doctor's own
// code. A few wrong tries close the dialog.
#pragma once

#include <QDialog>
#include <QString>

#include "sql/SqlAutoUpdate.h" // kUpgradeSupportLine

class QLabel;
class QLineEdit;
class QPushButton;

// Wrong tries after which the dialog closes unconfirmed.
inline constexpr int kUpdateSecurityMaxTries = 3;

class DDUPDATESECURITY : public QDialog {
    Q_OBJECT
public:
    explicit DDUPDATESECURITY(QWidget* owner = nullptr, int programBuild = -1000,
                              int databaseBuild = 0);

    bool LOKPRESSED = false;
    int NPROGRAMVERSION = -1000; // -1000: the maintenance use
    int NDATABASEVERSION = 0;

    QString USER() const;
    void USER(const QString& value);
    QString PASSWORD() const;
    void PASSWORD(const QString& value);

    void POSTINIT();
    void OKBUTTON();
    void CANCELBUTTON();
    void VELTOTRANSLATE();

    int failedTries() const { return m_failedTries; }

protected:
    // The creator by name hands {program build, database build} as "extra".
    bool event(QEvent* event) override;

    // False where the logged-in doctor's code is asked instead of a server login.
    bool serverForm() const { return m_serverForm; }

private:
    void showDoctorForm();

    QLabel* m_message = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    int m_failedTries = 0;
    bool m_serverForm = true;
};
