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
    // [, sort as DBF]]}; at least nine elements. A site number (1 or more)
    // lists the options as given, unsorted in SQL storage, and fills each
    // group opened from them with the site's areas of that group
    // (LOADMSEXTAREASGROUPARRAY): a creator that lists a site's areas gives
    // the site's first levels as the options.
    VELTOVALUESDIALOG(QWidget* owner, const QVariantList& params, int siteId = 0);

    QListWidget* ITEMLIST() const { return m_list; }
    QLabel* INFOTEXT() const { return m_info; }

    // True when an entry from `start` (1-based) on has exactly the text `group`; it says where
    // first.
    bool GROUPEXISTS(const QString& group, const EntryList& entries, int start);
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
    int NSITEID = 0;

private:
    void LOADDATAVALUES();
    void LISTBOXCLICK(QListWidgetItem* item);
    void addLevelList(const EntryList& level);
    EntryList tableEntries() const;

    QListWidget* m_list = nullptr;
    QLabel* m_info = nullptr;
};
