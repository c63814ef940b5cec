// VELTOANDORNOTDIALOGEX: the AND/OR/NOT value selection laid out side by side,
// taking the values of each list from the program's pick-many dialogs. In SQL
// mode a list hands its entries to the picker as the existing selection and is
// replaced by the picker's choice; in DBF mode the choice is appended.
//
// The pick-many dialogs are reached through the pickers set here (one for SQL
// mode, one for DBF mode; the program's own, AndOrNotPickers.h, until another
// is set), which open them with the creator's picker parameters
// (SETMULTISELECT).
#pragma once

#include <functional>
#include <optional>

#include "printing/filters/AndOrNotBase.h"

// Opens a pick-many dialog with (owner, picker parameters, list height, list
// width, the entries listed now); the chosen {text, id} pairs when accepted.
using AndOrNotMultiSelectPicker = std::function<std::optional<EntryList>(
    QWidget* owner, const QVariantList& params, int height, int width, const EntryList& existing)>;
void setAndOrNotMultiSelectPicker(bool sqlMode, AndOrNotMultiSelectPicker picker);

class VELTOANDORNOTDIALOGEX : public VELTOANDORNOTBASE {
    Q_OBJECT
public:
    VELTOANDORNOTDIALOGEX(QWidget* owner, const QVariantList& params);

    QListWidget* LISTBOXAND() const { return m_lists[0]; }
    QListWidget* LISTBOXOR() const { return m_lists[1]; }
    QListWidget* LISTBOXNOT() const { return m_lists[2]; }

    void ADDDATATOLISTBOXSQL(QListWidget* list);
    void ADDDATATOLISTBOXDBF(QListWidget* list);
    void VELTOTRANSLATE();

protected:
    QListWidget* relationList(int relation) const override { return m_lists[relation - 1]; }

private:
    QListWidget* m_lists[3] = {};
};
