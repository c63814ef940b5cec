// Small helpers the parts of the tree-and-list window share.
#pragma once

#include <QGuiApplication>

namespace splitwindow {

// The hourglass pointer while an object of it lives.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace splitwindow
