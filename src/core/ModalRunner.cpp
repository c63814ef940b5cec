#include "core/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include "core/ApplicationControl.h"
#include "core/FileDialogLook.h"

namespace {

// Room the window manager's title bar takes beside the title: the window icon
// and the minimise, maximise and close buttons with their margins.
constexpr int kTitleBarExtra = 120;

// A window as wide as its title needs (in the bold title font), within the
// screen, so the window manager does not cut the title. A message box sizes
// itself when shown: it gets a spacer of that width.
void fitTitle(QDialog& dialog)
{
    const QString title = dialog.windowTitle();
    if (title.isEmpty() || (dialog.windowFlags() & Qt::FramelessWindowHint))
        return;
    QFont font = QApplication::font();
    font.setBold(true);
    int needed = QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
    if (const QScreen* screen = dialog.screen())
        needed = qMin(needed, screen->availableGeometry().width());
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(needed - grid->contentsMargins().left() - grid->contentsMargins().right(),
                                          0, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (dialog.width() >= needed)
        return;
    const int added = needed - dialog.width();
    if (dialog.minimumWidth() == dialog.maximumWidth())
        dialog.setFixedWidth(needed);
    else
        dialog.resize(needed, dialog.height());
    // Controls placed by hand (a dialog resource) move to the middle of the
    // wider window rather than leave an empty band at its right.
    if (!dialog.layout())
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                child->move(child->x() + added / 2, child->y());
}

ModalAnswerer& answererSlot()
{
    static ModalAnswerer answerer;
    return answerer;
}
} // namespace

int runModal(QDialog& dialog)
{
    // A program that is ending asks nothing: the dialog gives its close answer.
    if (programEnding()) {
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    fitTitle(dialog);
    if (auto* files = qobject_cast<QFileDialog*>(&dialog))
        fitFileDialog(*files);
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
