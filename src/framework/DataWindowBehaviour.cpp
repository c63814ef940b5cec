/*
 * Free helpers and two event-driven objects give data windows their shared focus and keyboard
 * handling. EditFocusWatch listens to the application's focus changes and passes on those inside
 * its window, while an event filter set by openRowOnEnter turns Enter into the list's
 * doubleClicked signal. The other functions act once per call and keep no state.
 */
#include "framework/DataWindowBehaviour.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <QApplication>
#include <QPushButton>

#include "gui/IconClasses.h"

EditFocusWatch::EditFocusWatch(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    connect(qApp, &QApplication::focusChanged, this, &EditFocusWatch::focusMoved);
}

// The loss is reported before the gain, so a handler can judge the control being left first.
// Moving from one control to another inside the window gives two calls; coming from another window
// gives only the gain.
void EditFocusWatch::focusMoved(QWidget* old, QWidget* now)
{
    // A window that is closing (hidden) judges nothing any more.
    if (!m_window || !m_handler || !m_window->isVisible())
        return;
    // The loss handler runs before this is used and may destroy the control; the QPointer then
    // reads null and no gain is reported.
    const QPointer<QWidget> gained(now);
    if (old && m_window->isAncestorOf(old))
        m_handler(old, false);
    // The handler of the lost control may have shown a message meanwhile.
    if (gained && m_window && m_window->isAncestorOf(gained))
        m_handler(gained, true);
}

void giveFirstFocus(QWidget* control)
{
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void setOkCancelPictures(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Compares the exact class name, so a subclass with its own meta-object keeps its caption
        // and picture.
        const char* cls = button->metaObject()->className();
        if (qstrcmp(cls, "QPushButton") != 0 && qstrcmp(cls, "ESCPUSHBUTTON") != 0)
            continue;
        const QString name = button->objectName().trimmed().toUpper();
        const QString iconClass = name == QLatin1String("OKBUTTON")       ? QStringLiteral("CHECKICON")
                                  : name == QLatin1String("CANCELBUTTON") ? QStringLiteral("CANCELICON")
                                                                          : QString();
        if (iconClass.isEmpty())
            continue;
        if (const auto icon = createIcon(iconClass))
            button->setIcon(icon->icon);
        button->setText(QString());
    }
}

namespace {

class RowEnter : public QObject {
public:
    // Being a child of the list, the filter is deleted with it.
    explicit RowEnter(QAbstractItemView* list) : QObject(list), m_list(list) { list->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric pad carries KeypadModifier, so that one is let through; Ctrl+Enter
        // or Shift+Enter stays with the list.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !m_list->currentIndex().isValid())
            return false;
        // Only the signal goes out, with no mouse event, so slots run but a mouseDoubleClickEvent
        // override does not.
        Q_EMIT m_list->doubleClicked(m_list->currentIndex());
        return true;
    }

private:
    QAbstractItemView* m_list;
};

} // namespace

void openRowOnEnter(QAbstractItemView* list)
{
    new RowEnter(list);
}

bool downIntoList(const QKeyEvent* event, QAbstractItemView* list)
{
    if (event->key() != Qt::Key_Down || (event->modifiers() & ~Qt::KeypadModifier) || !list)
        return false;
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()) || !list->isVisible() || !list->isEnabled())
        return false;
    QAbstractItemModel* rows = list->model();
    if (!rows || rows->rowCount() == 0)
        return false;
    list->setFocus(Qt::TabFocusReason);
    if (!list->currentIndex().isValid()) {
        int column = 0;
        // Starts on the first column shown: with columns 0 and 1 of four hidden, it picks 2. If
        // all are hidden the loop stops at the last, so the index stays in range.
        if (const auto* table = qobject_cast<QTableView*>(list))
            while (column + 1 < rows->columnCount() && table->isColumnHidden(column))
                ++column;
        list->setCurrentIndex(rows->index(0, column));
    }
    return true;
}
