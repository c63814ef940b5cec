// Where a report goes: the destination dialog (DDWTOPRINTER) and its function
// (VELTOPRINTDESTINATION), and the printer choice of the printer destinations
// (VELTOCHOOSEPRINTER).
#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>

class QLabel;
class QPushButton;
class QRadioButton;

class DDWTOPRINTER : public QDialog {
public:
    // options: the caller's 8 logicals; the third disables the labels button.
    DDWTOPRINTER(QWidget* owner, const QVariantList& options = {});

    int NWHERETOPRINT = 0;
    QString CFILENAME;
    QString CREPORTWINDOWCAPTION;
    bool LFROMPRINTBUTTON = false;
    QVariantList AOPTIONS;
    bool LEXCELOPTION = false;
    bool LEXCELSAVE = false;

    void SETEXCELOPTION(bool on) { LEXCELOPTION = on; }
    void SETEXCELSAVE(bool on) { LEXCELSAVE = on; }
    void PRINTBUTTON();
    void VELTOTRANSLATE();

private:
    struct Choice {
        QRadioButton* button;
        int code;
        const char* suffixGreek;
        const char* suffixEnglish;
        const char* icon;
    };
    void SETACTIVERADIOS();
    void SHOWCORRECTICON(QRadioButton* button);

    QList<Choice> m_choices; // in the order the print button tests them
    QLabel* m_image = nullptr;
    QPushButton* m_print = nullptr;
};

// {false} when the dialog was closed without its print button, otherwise
// {true, destination code, file name (always empty), caption suffix}.
QVariantList VELTOPRINTDESTINATION(QWidget* owner, const QVariantList& options = {}, const QVariant& excelOption = {},
                                   const QVariant& excelSave = {});

// The system's printer dialog; true with the chosen printer's name in `name`
// when confirmed on a printer with a name.
bool VELTOCHOOSEPRINTER(QString& name, QWidget* owner = nullptr);
