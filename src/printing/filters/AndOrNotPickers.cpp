#include "printing/filters/AndOrNotPickers.h"

#include "core/ModalRunner.h"

namespace {

// Shows a pick-many dialog over the entries listed now; its lines when accepted.
template <class Dialog, class Params>
std::optional<EntryList> pickMany(QWidget* owner, const QVariantList& params, int height, int width,
                                  const EntryList& existing) {
    const QVariant given = params.value(0);
    if (!given.canConvert<Params>())
        return std::nullopt; // the creator gave no parameters these dialogs take
    Params p = given.value<Params>();
    p.existingValues = existing;
    Dialog dialog(owner, p);
    if (height > 0 && width > 0)
        dialog.SETLISTDIALOGSIZE(height, width);
    runModal(dialog);
    if (!dialog.LACCEPTCHANGES)
        return std::nullopt;
    EntryList chosen;
    for (const QVariantList& line : dialog.ARETURNARRAY)
        chosen << QVariantList{line.value(0), line.value(1)};
    return chosen;
}

} // namespace

AndOrNotMultiSelectPicker sqlPickManyPicker() {
    return pickMany<VELTOSQLMULTISELECTDIALOG, SqlMultiSelectParams>;
}

AndOrNotMultiSelectPicker dbfPickManyPicker() {
    return pickMany<VELTOMULTISELECTDIALOG, DbfMultiSelectParams>;
}
