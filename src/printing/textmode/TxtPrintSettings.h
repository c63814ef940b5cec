// VELTOTXTPRINTSETTINGS: where a character-mode printout goes (printer,
// screen or a text file) and, for a file, its code page and name. The caller
// reads the result fields after the dialog has closed; nothing is kept
// between uses.
#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

class VELTOTXTPRINTSETTINGS : public QDialog {
public:
    explicit VELTOTXTPRINTSETTINGS(QWidget* owner = nullptr);

    // Which destinations may be chosen; the first allowed of printer, screen,
    // file is pressed.
    void SETOPTIONS(bool printer, bool screen, bool file);
    void PREVALIDATE();
    bool UPDATESETTINGS();
    bool SELECTFILE();
    void PRINTBUTTON();
    void CANCELBUTTON();
    void VELTOTRANSLATE();

    bool LOKPRESSED = false;
    int NDESTINATION = 1; // 1 printer, 2 screen, 3 file
    bool LANSI = false;
    QString CEXPORTFILE;
    bool LSELECTFILE = true;

private:
    void SETUP();

    QRadioButton* m_printer = nullptr;
    QRadioButton* m_screen = nullptr;
    QRadioButton* m_file = nullptr;
    QCheckBox* m_oem = nullptr;
    QCheckBox* m_ansi = nullptr;
    QAbstractButton* m_print = nullptr;
    QAbstractButton* m_cancel = nullptr;
};
