// Two small choices of print jobs: VELTOREPRINTDIALOG (repeat a numbered
// print-out with the same numbering, with new numbering, or not at all) and
// DDSELECTPRINTLEVEL (the highest level of analysis, 1 to a maximum).
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;

class VELTOREPRINTDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit VELTOREPRINTDIALOG(QWidget* owner = nullptr);
    void OKBUTTON();

    // 1 same numbering, 2 new numbering on new paper, 3 no print-out; 0 until OK.
    qint32 NOPTION = 0;

private:
    QButtonGroup* m_options;
};

class DDSELECTPRINTLEVEL : public QDialog {
    Q_OBJECT
public:
    DDSELECTPRINTLEVEL(QWidget* owner, const QString& caption, qint32 highestLevel);
    void OKBUTTON();
    void CANCELBUTTON();
    qint32 MAXLEVEL() const;
    void MAXLEVEL(qint32 level);

    bool LOKPRESSED = false;
    qint32 NAVAILIABLEMAXLEVEL = 0;
    qint32 NSELECTEDMAXLEVEL = 0;

private:
    void SETMAXLEVELARRAY();
    QComboBox* m_levels;
};
