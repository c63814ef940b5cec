// DISABLEALLCONTROLS / ENABLEALLCONTROLS of a data window: every control of
// its control table made read-only (captions, read-only edits and lists keep
// their look), then the same in each data window nested inside it (a page on
// a tab, a sub-form), which handles its own nested windows in turn.
//
// Disabling keeps what it found; enabling gives exactly that back, so a
// control that was read-only or disabled before stays so, and an editable one
// is editable again. Without an earlier disabling, enabling makes every
// control editable.
#pragma once

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ControlTable;

// A window whose controls can be switched as a whole.
class DataWindowControls {
public:
    virtual ~DataWindowControls() = default;
    virtual void ENABLEALLCONTROLS() = 0;
    virtual void DISABLEALLCONTROLS() = 0;
};

class AllControlsSwitch {
public:
    // `window`'s own controls (of `table`, but those named in `keep`), then its nested windows.
    void disable(const ControlTable& table, QWidget* window, const QStringList& keep = {});
    void enable(const ControlTable& table, QWidget* window, const QStringList& keep = {});

private:
    struct Found {
        QPointer<QWidget> control;
        bool enabled = true;
        bool readOnly = false;
        Qt::FocusPolicy focus = Qt::StrongFocus;
        QPalette palette;
        bool ownPalette = false;
    };
    static Found find(QWidget* control);
    static void giveBack(const Found& found);
    bool holds(const QWidget* control) const;

    QList<Found> m_found;
};

// The data windows inside `window` nearest to it: those nested in a nested
// window are that window's own.
QList<DataWindowControls*> nestedDataWindows(QWidget* window);
