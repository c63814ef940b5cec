// The Escape-closing controls: each behaves exactly like its base class, but
// Escape pressed while it has the focus asks its window to close (through the
// window's ordinary close path); the key still reaches the base class. One
// event filter does it for all; the classes exist for their names, which
// dialog resources and windows use. The ...OWNER... buttons close the window
// that holds their window (a page's holder). Two read-only marker classes of
// multi-line edits are left alone when a window enables or disables its controls.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "controls/IconPushButton.h"
#include "controls/MemoEdits.h"
#include "controls/PopupCalendar.h"
#include "controls/RightSle.h"
#include "controls/SpinnerEdits.h"
#include "controls/TimeEdits.h"

// Installs the Escape rule on a control; `levels` 1 closes its window, 2 the
// window that holds its window.
void installEscapeRule(QWidget* control, int levels = 1);

class ESCSINGLELINEEDIT : public QLineEdit {
    Q_OBJECT
public:
    explicit ESCSINGLELINEEDIT(QWidget* owner = nullptr) : QLineEdit(owner) {
        installEscapeRule(this);
    }
};

class ESCMULTILINEEDIT : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ESCMULTILINEEDIT(QWidget* owner = nullptr) : QPlainTextEdit(owner) {
        installEscapeRule(this);
        // Tab leaves for the next control, as in every other field.
        setTabChangesFocus(true);
    }
};

class ESCCOMBOBOX : public QComboBox {
    Q_OBJECT
public:
    explicit ESCCOMBOBOX(QWidget* owner = nullptr) : QComboBox(owner) { installEscapeRule(this); }
};

class ESCPUSHBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ESCPUSHBUTTON(QWidget* owner = nullptr) : QPushButton(owner) {
        installEscapeRule(this);
    }
};

class ESCCHECKBOX : public QCheckBox {
    Q_OBJECT
public:
    explicit ESCCHECKBOX(QWidget* owner = nullptr) : QCheckBox(owner) { installEscapeRule(this); }
};

class ESCRADIOBUTTON : public QRadioButton {
    Q_OBJECT
public:
    explicit ESCRADIOBUTTON(QWidget* owner = nullptr) : QRadioButton(owner) {
        installEscapeRule(this);
    }
};

class ESCLISTBOX : public QListWidget {
    Q_OBJECT
public:
    explicit ESCLISTBOX(QWidget* owner = nullptr) : QListWidget(owner) { installEscapeRule(this); }
};

class ESCLISTVIEW : public QTreeWidget {
    Q_OBJECT
public:
    explicit ESCLISTVIEW(QWidget* owner = nullptr) : QTreeWidget(owner) { installEscapeRule(this); }
};

class ESCRIGHTSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit ESCRIGHTSLE(QWidget* owner = nullptr) : RIGHTSLE(owner) { installEscapeRule(this); }
};

class ESCCALENDARSLE : public CALENDARSLE {
    Q_OBJECT
public:
    explicit ESCCALENDARSLE(QWidget* owner = nullptr) : CALENDARSLE(owner) {
        installEscapeRule(this);
    }
};

class ESCTIMESLE : public TIMESLE {
    Q_OBJECT
public:
    explicit ESCTIMESLE(QWidget* owner = nullptr) : TIMESLE(owner) { installEscapeRule(this); }
};

class ESCSPINNERSLE : public SPINNERSLE {
    Q_OBJECT
public:
    ESCSPINNERSLE(QWidget* owner, double step, int minimum, int maximum, const QString& picture)
        : SPINNERSLE(owner, step, minimum, maximum, picture) {
        installEscapeRule(this);
    }
};

class ESCTIMESPINNERSLE : public TIMESPINNERSLE {
    Q_OBJECT
public:
    explicit ESCTIMESPINNERSLE(QWidget* owner = nullptr) : TIMESPINNERSLE(owner) {
        installEscapeRule(this);
    }
};

class ESCICONPUSHBUTTON : public ICONPUSHBUTTON {
    Q_OBJECT
public:
    explicit ESCICONPUSHBUTTON(QWidget* owner = nullptr) : ICONPUSHBUTTON(owner) {
        installEscapeRule(this);
    }
};

class ESCVELTOMULTILINEEDIT : public VELTOMULTILINEEDIT {
    Q_OBJECT
public:
    explicit ESCVELTOMULTILINEEDIT(QWidget* owner = nullptr) : VELTOMULTILINEEDIT(owner) {
        installEscapeRule(this);
    }
};

class ESCVELTOMULTILINEEDITRTF : public VELTOMULTILINEEDITRTF {
    Q_OBJECT
public:
    explicit ESCVELTOMULTILINEEDITRTF(QWidget* owner = nullptr) : VELTOMULTILINEEDITRTF(owner) {
        installEscapeRule(this);
    }
};

class ESCVELTOMLEPUSHBUTTON : public VELTOMLEPUSHBUTTON {
    Q_OBJECT
public:
    explicit ESCVELTOMLEPUSHBUTTON(QWidget* owner = nullptr) : VELTOMLEPUSHBUTTON(owner) {
        installEscapeRule(this);
    }
};

class ESCOWNERPUSHBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ESCOWNERPUSHBUTTON(QWidget* owner = nullptr) : QPushButton(owner) {
        installEscapeRule(this, 2);
    }
};

class ESCOWNERICONPUSHBUTTON : public ICONPUSHBUTTON {
    Q_OBJECT
public:
    explicit ESCOWNERICONPUSHBUTTON(QWidget* owner = nullptr) : ICONPUSHBUTTON(owner) {
        installEscapeRule(this, 2);
    }
};

class ESCVELTOMULTILINEEDITREADONLY : public ESCMULTILINEEDIT {
    Q_OBJECT
public:
    explicit ESCVELTOMULTILINEEDITREADONLY(QWidget* owner = nullptr) : ESCMULTILINEEDIT(owner) {}
};

// True for the controls that enabling or disabling a whole window passes over.
bool isReadOnlyMarker(const QWidget* control);
