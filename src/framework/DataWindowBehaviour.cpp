#include "framework/DataWindowBehaviour.h"

#include <QApplication>
#include <QPushButton>

#include "gui/IconClasses.h"

EditFocusWatch::EditFocusWatch(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    connect(qApp, &QApplication::focusChanged, this, &EditFocusWatch::focusMoved);
}

void EditFocusWatch::focusMoved(QWidget* old, QWidget* now)
{
    // A window that is closing (hidden) judges nothing any more.
    if (!m_window || !m_handler || !m_window->isVisible())
        return;
    const QPointer<QWidget> gained(now);
    if (old && m_window->isAncestorOf(old))
        m_handler(old, false);
    // The handler of the lost control may have shown a message meanwhile.
    if (gained && m_window && m_window->isAncestorOf(gained))
        m_handler(gained, true);
}

void setOkCancelPictures(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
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
