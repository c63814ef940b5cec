// VELTOSMSGENERALSETTINGS: the practice's SMS settings (originator,
// personal or shared preset texts, appointment notification comment) and
// the provider (address, web site, account page, account). Only a doctor
// with the right to administer opens it. The account's password is typed
// here and kept sealed on this workstation; it is never shown back.
//
// A change of the preset-texts mode deletes every preset text: asked when
// the box is clicked, done at OK in the same transaction as the settings, so
// Exit changes nothing and a failed save puts the box back.
#pragma once

#include "framework/VeltoDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class VELTOSMSGENERALSETTINGS : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSGENERALSETTINGS(QWidget* owner = nullptr);

    bool LOKPRESSED = false;

    void SETSYMBOLSINFOTEXT();
    void DATALOAD();
    bool DATAVALIDATION();
    bool DATASAVE();
    void OKBUTTON();
    void VELTOTRANSLATE();
    // The box of the preset-texts mode was clicked.
    void VELTOSMSCONTROLREADYCOMM();

private:
    void showPasswordState();

    QLineEdit* m_originator = nullptr;
    QCheckBox* m_personal = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_site = nullptr;
    QLineEdit* m_page = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_passwordState = nullptr;
    int m_loadedMode = 0;
};

// The originator rule: no Greek letters, at most 11 characters; false after its message.
bool VELTOSMSVALIDATEORIGINATOR(const QString& originator);
// Opens the settings for a doctor with the right to administer; says so to anyone else.
void OPENSMSGENERALSETTINGS(QWidget* owner = nullptr);
