// DLGNTXTOCDX: moves the data of an older installation kept with single-order
// NTX index files (the tables in the sub-folder "NTX" of the work folder) into
// the program's compound-index tables of the same names: each target is opened
// exclusively, emptied, filled with every row of its source (memos move from
// .dbt to .fpt files) and the source is deleted once its rows are in. A target
// that another workstation holds is left as it was. No menu of this edition
// opens the dialog.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class DLGNTXTOCDX : public QDialog {
    Q_OBJECT
public:
    explicit DLGNTXTOCDX(QWidget* owner = nullptr);

    void SETENGLISH();
    void GOBUTTON() { TRANSFERDATA(); }
    void CANCELBUTTON() { reject(); }
    void TRANSFERDATA();

    QLabel* line(const char* name) const;
    QPushButton* button(const char* name) const;
};
