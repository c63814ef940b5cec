// A text that names one run of a process on one computer, and whether the
// process such a text names still runs. Lock rows stored in a shared file
// carry it, so the locks of a process that died can be told from live ones.
#pragma once

#include <QString>
#include <optional>

// "host|boot id|process id|start time" of this process.
QString processStamp();
// True while the process runs, false once it ended (or the computer was
// restarted since); nothing for a stamp of another computer or a text that
// is no stamp of this form.
std::optional<bool> processStampAlive(const QString& stamp);
