// Accelerator keys of a menu: records {virtual-key code, command id, modifiers}
// and the key table built from them. A window that takes the menu binds the
// table to itself; the keys then choose the menu's items while the window (or,
// for a child widget, the focus inside it) is active.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QVector>
#include <functional>

class QShortcut;
class QWidget;

// One key record as the accelerator table holds it.
struct ACCEL {
    quint16 fVirt = 0; // FVIRTKEY 1 | FSHIFT 4 | FCONTROL 8 | FALT 16
    quint16 key = 0;   // virtual-key code
    quint32 cmd = 0;   // command id (32 bits: ids keep counting past 65535 in a long run)
};

inline constexpr quint16 FVIRTKEY = 1;
inline constexpr quint16 FSHIFT = 4;
inline constexpr quint16 FCONTROL = 8;
inline constexpr quint16 FALT = 16;

// A key list entry of a menu: {key, item id, Shift, Ctrl, Alt}.
struct AcceleratorKey {
    int key = 0;
    int id = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The key sequence of a virtual-key code with modifiers; empty for unknown codes.
QKeySequence keySequenceOf(int virtualKey, bool shift, bool ctrl, bool alt);

class VELTOACCELERATORKEYS {
public:
    explicit VELTOACCELERATORKEYS(const QVector<AcceleratorKey>& keys = {});
    void ADDACCELERATOR(int key, int commandId, bool shift, bool ctrl, bool alt);
    int NCOUNT() const { return int(m_records.size()); }
    const QVector<ACCEL>& records() const { return m_records; }

private:
    QVector<ACCEL> m_records;
};

class VELTOACCELERATOR {
public:
    // The resource number is kept only to name the table; no resource is loaded.
    VELTOACCELERATOR(int resourceId, const QVector<ACCEL>& table);
    ~VELTOACCELERATOR();
    VELTOACCELERATOR(const VELTOACCELERATOR&) = delete;
    VELTOACCELERATOR& operator=(const VELTOACCELERATOR&) = delete;

    int resourceId() const { return m_resourceId; }
    // A table with no records translates nothing (the null table).
    bool isNull() const { return m_table.isEmpty(); }
    const QVector<ACCEL>& table() const { return m_table; }

    // Binds the keys to the target; `choose` receives the command id of a key.
    // Rebinding moves them. A target that is a window takes its keys as window
    // shortcuts; a child widget's keys work while the focus is inside it.
    void bind(QWidget* target, std::function<void(int commandId)> choose);
    void unbind();
    QWidget* target() const { return m_target; }

private:
    int m_resourceId;
    QVector<ACCEL> m_table;
    QPointer<QWidget> m_target;
    QList<QShortcut*> m_shortcuts;
};
