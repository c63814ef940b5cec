// The temporary files of print-outs in the program's private temporary
// folder: VELTOTEMPFILE, the temporary table a print-out is filled into (with
// its orders), and VELTOPRINTTOFILE, print lines written to an 8-bit text file.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dbf/DbfTypes.h"

class VELTOTEMPFILE {
public:
    struct IndexRow {
        QString name;       // index file name without folder and extension
        QStringList fields; // the key: a list of fields
    };
    VELTOTEMPFILE(const QList<IndexRow>& indexes, const DbfStructure& structure);

    // Deletes what an earlier run left, creates the table with its orders and
    // closes it; a failure is shown and answers false.
    bool CREATEFILE();
    // Deletes the table whole: data, memo and index files.
    void ERASEFILES();

    QString CTEMPDIR;   // ends with "/"
    QString CTABLENAME; // CTEMPDIR + "TolvarTmp"
    DbfStructure ASTRUCTURE;
    QList<IndexRow> AINDEXDATA;
};

class VELTOPRINTTOFILE {
public:
    // No path: a fresh "TolvarTmp" text file made in the private temporary
    // folder; a path: that file, emptied. A file that cannot be made is shown.
    explicit VELTOPRINTTOFILE(const QString& path = QString());

    // Writes the text without its trailing blanks (no line end is added);
    // false when nothing could be written.
    bool PRINTLINE(const QString& text);
    // Closes the file; false when a write failed or it could not be made.
    bool CLOSEFILE();

    bool ok() const { return m_ok; }
    QString CBUFFERFILE;

private:
    QFile m_file;
    bool m_ok = false;
};
