// Resize alignment of a window's controls: a control registered with an
// alignment value keeps its distance to the window's right and/or bottom
// edge, by moving or by growing, when the window is resized.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

class OwnerAlignment : public QObject {
    Q_OBJECT
public:
    // Alignment values are sums of these flags; 0 registers nothing.
    enum Flag { MoveRight = 1, MoveDown = 2, GrowWidth = 4, GrowHeight = 8 };

    // Registers `control` (a child of `window`) with `value`; 0 removes it.
    static void __AddAlign(QWidget* window, QWidget* control, int value);
    // The value a control is registered with in its window (0 when none).
    static int alignmentOf(QWidget* window, QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OwnerAlignment(QWidget* window);
    static OwnerAlignment* of(QWidget* window, bool create);

    struct Entry {
        QPointer<QWidget> control;
        int value = 0;
        QRect geometry;   // the control's geometry when the window had `size`
        QSize windowSize;
    };
    QHash<QWidget*, Entry> m_entries;
};
