#include "core/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>

#include "core/ApplicationControl.h"
#include "core/FileDialogLook.h"
#include "platform/odbc/OdbcConnection.h"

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

// The window that opened a dialog takes the keyboard back when the dialog
// closes, with the focus where it was: left to the window manager, a dialog
// closed by one that closes at once with it (a chooser whose inner dialog
// delivered the choice) leaves the keyboard with no window at all.
class FocusReturn {
public:
    explicit FocusReturn(const QDialog& dialog)
        : m_focus(QApplication::focusWidget()),
          m_opener(dialog.parentWidget() ? dialog.parentWidget()->window()
                                         : (m_focus ? m_focus->window() : QApplication::activeWindow()))
    {
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    ~FocusReturn()
    {
        if (!m_opener || !m_opener->isVisible() || programEnding())
            return;
        // Another dialog of the opener's still up keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_opener)
            return;
        m_opener->activateWindow();
        if (m_focus && m_focus->window() == m_opener && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_opener;
};

ModalAnswerer& answererSlot()
{
    static ModalAnswerer answerer;
    return answerer;
}

QString describeDialog(const QDialog& dialog)
{
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        return box->windowTitle() + QStringLiteral(": ") + box->text().left(200);
    return dialog.windowTitle().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                          : dialog.windowTitle();
}

void defaultWaitViolation(const QString& dialog, const QStringList& held)
{
#ifdef QT_DEBUG
    qFatal("A dialog waits for the user while the server holds this program's work: %s [%s]",
           qPrintable(dialog), qPrintable(held.join(QStringLiteral("; "))));
#else
    qWarning("A dialog waits for the user while the server holds this program's work: %s [%s]",
             qPrintable(dialog), qPrintable(held.join(QStringLiteral("; "))));
#endif
}

ModalWaitViolation& violationSlot()
{
    static ModalWaitViolation handler = defaultWaitViolation;
    return handler;
}
} // namespace

void setModalWaitViolationHandler(ModalWaitViolation handler)
{
    violationSlot() = handler ? std::move(handler) : ModalWaitViolation(defaultWaitViolation);
}

int runModal(QDialog& dialog)
{
    // A program that is ending asks nothing: the dialog gives its close answer.
    if (programEnding()) {
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    if (const QStringList held = odbc::connectionsHoldingWork(); !held.isEmpty())
        violationSlot()(describeDialog(dialog), held);
    fitTitle(dialog);
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (files) {
        fitFileDialog(*files);
        openInKnownFolder(*files);
    }
    const FocusReturn focusReturn(dialog);
    ModalAnswerer& answerer = answererSlot();
    int result = QDialog::Rejected;
    if (!answerer) {
        result = dialog.exec();
    } else {
        // Shown without a local event loop: the answerer plays the user.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        result = answerer(dialog);
        if (dialog.isVisible())
            dialog.done(result);
    }
    if (files)
        rememberChosenFolder(*files);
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

namespace {
constexpr char kClosesAtSessionEnd[] = "tolvarinClosesAtSessionEnd";
} // namespace

void setClosesAtSessionEnd(QWidget& dialog)
{
    dialog.setProperty(kClosesAtSessionEnd, true);
}

bool closesAtSessionEnd(const QWidget* dialog)
{
    return dialog && dialog->property(kClosesAtSessionEnd).toBool();
}
