// DDGETUPDATEVERSION: asks for the build the database had before the upgrade,
// when the database has no table Version to tell it (sql/SqlAutoUpdate.h).
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for the build the program had before the upgrade.
class DDGETUPDATEVERSION : public QDialog {
    Q_OBJECT
public:
    explicit DDGETUPDATEVERSION(QWidget* owner = nullptr);

    bool LOKPRESSED = false;
    qint32 NVERSION = 0;

    void OKBUTTON();
    void CANCELBUTTON();

private:
    QLineEdit* m_version = nullptr;
};
