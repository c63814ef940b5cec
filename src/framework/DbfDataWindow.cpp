/*
 * Commits a table's pending edits at the moment it announces that it is about to move. setServer
 * ties the window to one table's notices, and NOTIFY reacts to the intent-to-move notice alone.
 */
#include "framework/DbfDataWindow.h"

#include "core/ClassRegistry.h"
#include "framework/DbfServer.h"

TOLVARIN_REGISTER_CLASS(VELTODATAWINDOW, QWidget, QWidget)

VELTODATAWINDOW::VELTODATAWINDOW(QWidget* owner) : QWidget(owner) {}

void VELTODATAWINDOW::setServer(VELTODBSERVER* table) {
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    m_server = table;
    if (table)
        connect(table, &VELTODBSERVER::notified, this, &VELTODATAWINDOW::NOTIFY);
}

void VELTODATAWINDOW::NOTIFY(int code) {
    if (code != VELTODBSERVER::NOTIFYINTENTTOMOVE || !m_server || m_server->bof() ||
        !m_server->hasPendingChanges())
        return;
    if (m_server->rlockVerify())
        m_server->commit();
    // Runs whether or not the check passed, so no lock outlives the move.
    m_server->unlock();
}
