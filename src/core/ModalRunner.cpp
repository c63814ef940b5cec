#include "core/ModalRunner.h"

#include <QDialog>

namespace {
ModalAnswerer& answererSlot()
{
    static ModalAnswerer answerer;
    return answerer;
}
} // namespace

int runModal(QDialog& dialog)
{
    ModalAnswerer& answerer = answererSlot();
    if (!answerer)
        return dialog.exec();

    // Shown without a local event loop: the answerer plays the user.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    const int result = answerer(dialog);
    if (dialog.isVisible())
        dialog.done(result);
    return result;
}

void setModalAnswerer(ModalAnswerer answerer)
{
    answererSlot() = std::move(answerer);
}

bool hasModalAnswerer()
{
    return static_cast<bool>(answererSlot());
}
