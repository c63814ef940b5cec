// MATRIXPRINT: writes a printout as a line printer receives it. Each line goes,
// left margin first, into a buffer file in the DOS Greek code page (737); the
// finished buffer is sent raw to a printer queue, copied onto a file, left for
// the caller, or turned into a one-column temporary table (PrintLine).
//
// The buffer file is made by exclusive creation in the private temporary
// folder unless the caller names one; a buffer this object made is removed
// when the object goes. Printer queues are reached through `lp` with an
// argument list, never through a shell.
#pragma once

#include <QFile>
#include <QString>
#include <QVariant>

class MATRIXPRINT {
public:
    // fileName empty: a fresh "Printer*.buf" in the temporary folder; otherwise
    // that file, emptied.
    explicit MATRIXPRINT(const QString& fileName = QString());
    ~MATRIXPRINT();
    MATRIXPRINT(const MATRIXPRINT&) = delete;
    MATRIXPRINT& operator=(const MATRIXPRINT&) = delete;

    bool QOUT(const QVariant& value);
    bool QQOUT(const QVariant& value);
    bool SKIPLINES(int count);
    bool EEJECT();
    // Closes the buffer and sends it to `port` (see printerTarget()); false when
    // nothing reached it. Shows no message.
    bool PRINTIT(const QString& port);
    void CLOSEFILE();
    // Copies the closed buffer into the temporary table, one row per line;
    // false when the table could not be made or filled, or on cancel.
    bool PRINTTODBF(quint32 width);

    QString CBUFFERFILE;
    quint16 MARGIN = 0;
    // The table PRINTTODBF made (in the temporary folder).
    QString CDBFFILE;

    bool isOpen() const { return m_file.isOpen(); }

    // Where a port name leads: "LPT1".."LPT9", "PRN" and "LPT" go to the line
    // printer queue of the settings (empty: the system's default queue),
    // "lp:NAME" to the queue NAME; anything else is a file path.
    struct Target {
        bool queue = false;
        QString name; // queue name (may be empty) or file path
    };
    static Target printerTarget(const QString& port);
    // The registry value naming the line printer's queue.
    static QString configuredQueue();

private:
    bool writeBytes(const QByteArray& bytes);
    static bool spool(const QString& queue, const QString& file);

    QFile m_file;
    bool m_ownBuffer = false;
};
