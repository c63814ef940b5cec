// DLWDBFTYPE: asks for the character set of a DBF file, OEM or ANSI. The
// opener reads LFROMOKBUTTON and NDBFTYPE (1 OEM, 2 ANSI) after it has ended.
#pragma once

#include <QDialog>

class QRadioButton;

class DLWDBFTYPE : public QDialog {
    Q_OBJECT
public:
    explicit DLWDBFTYPE(QWidget* owner = nullptr);

    void OKBUTTON();
    void CANCELBUTTON();

    QRadioButton* OEMBUTTON() const { return m_oem; }
    QRadioButton* ANSIBUTTON() const { return m_ansi; }

    int NDBFTYPE = 0;
    bool LFROMOKBUTTON = false;

private:
    QRadioButton* m_oem = nullptr;
    QRadioButton* m_ansi = nullptr;
};
