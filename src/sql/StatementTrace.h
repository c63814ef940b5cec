// A trace of the writing statements (INSERT, UPDATE, DELETE) this workstation's
// connections send, kept in a file of the data folder's "trace" folder.
//
// One line per statement, UTF-8, tab-separated: start and end time
// (yyyy-MM-dd HH:mm:ss.zzz), host, application, process id, statement text
// (tab, line break and backslash escaped as \t, \n, \r and \\). The text is the
// text as sent: bound values stay ? markers and are never written, since they
// may hold codes and personal data.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace statementtrace {

struct Event {
    QDateTime started;
    QDateTime ended;
    QString host;
    QString application;
    QString process;
    QString text;
};

// The folder trace files go to (created owner-only on the first start).
QString folder();
// folder()/name.trc for a plain file name; empty for a name with a folder
// separator, a leading dot or nothing in it.
QString filePath(const QString& name);

// Starts writing to a new file folder()/name.trc. Fails (with the reason in
// error) when a trace runs already, the name is not a plain file name or the
// file exists or cannot be created.
bool start(const QString& name, QString* error = nullptr);
// Stops the trace and closes its file; nothing when none runs.
void stop();
bool running();

// Writes one event the way the trace does (also what the trace calls).
QString eventLine(const Event& event);
// Reads a trace file; false (with the reason) when it cannot be opened.
bool read(const QString& path, QVector<Event>* events, QString* error = nullptr);

} // namespace statementtrace
