// The "tip of the day" dialog: one tip of the program-wide list picked at
// random, "Επόμενο" steps to the next, and the "show at start" box kept in the
// registry value "ShowTipAtStart".
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The program's tips (filled by whoever has tips to give; empty here).
inline QStringList TIPSOFTHEDAY;

class TIPDIALOGWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit TIPDIALOGWINDOW(QWidget* owner = nullptr);

    int NTIPINDEX() const { return m_index; }
    // Shows the tip at a 1-based position; other positions change nothing.
    void SETTIP(int position);
    // Every tip equally likely; 0 when the list is empty.
    static int randomTipPosition();

    QPlainTextEdit* tipText() const { return m_tip; }
    QCheckBox* showAtStart() const { return m_showAtStart; }

public Q_SLOTS:
    void NEXTBUTTON();
    void CANCELBUTTON() { reject(); }

protected:
    void done(int result) override;

private:
    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();

    QPlainTextEdit* m_tip = nullptr;
    QCheckBox* m_showAtStart = nullptr;
    int m_index = 0;
};
