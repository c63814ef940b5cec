// VELTOVALUESDIALOG: the modal list from which the AND/OR/NOT dialogs take
// values. Texts with levels ("B/x") show as one group item per first level
// ("B [...]"); a double click on a group opens a nested picker over its
// members, and accepting a nested picker accepts the whole chain.
#pragma once

#include <QDialog>

#include "printing/filters/SelectionEntries.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

class VELTOVALUESDIALOG : public QDialog {
    Q_OBJECT
public:
    // params: {caller kind, caption noun, table class, display column, id
    // column, condition, options, use options, original options [, text ids
    // [, sort as DBF]]}; at least nine elements.
    VELTOVALUESDIALOG(QWidget* owner, const QVariantList& params);

    QListWidget* ITEMLIST() const { return m_list; }
    QLabel* INFOTEXT() const { return m_info; }

    bool VALIDATESELECTIONS();
    void RUNDIALOG(const QString& group);
    void OKBUTTON();
    void CANCELBUTTON();
    void CREATERETURNARRAY();

    int NCALLERID = 0;
    QString CWINDOWCAPTION;
    QString SSELECTDBSERVER;
    QString SDISPLAYFIELD;
    QString SRETURNFIELD;
    QString CEVALUATEDEXPR;
    QVariantList APARAMS;
    QString CINFOTEXT;
    QString CGROUP;
    bool LACCEPTCHANGES = false;
    EntryList ARETURNARRAY;
    EntryList AOPTIONSARRAY;
    EntryList AORIGINALOPTIONSARRAY;
    bool LUSEARRAY = false;
    bool LHASCHARID = false;
    bool LSORTASDBFVERSION = false;

private:
    void LOADDATAVALUES();
    void LISTBOXCLICK(QListWidgetItem* item);
    void addLevelList(const EntryList& level);
    EntryList tableEntries() const;

    QListWidget* m_list = nullptr;
    QLabel* m_info = nullptr;
};
