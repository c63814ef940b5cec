// DDSAVERECORDFILE: asks under which name a call's recording is kept. The
// folder is the program's temporary folder (not editable); the name is a plain
// file name ending in .wav, proposed from the date and time. Yes moves the
// recording to that name, never over a file that is there already.
#pragma once

#include <QDateTime>

#include "framework/VeltoDialog.h"

class QLineEdit;

class DDSAVERECORDFILE : public VELTODIALOG {
    Q_OBJECT
public:
    DDSAVERECORDFILE(QWidget* owner, const QString& recording);

    bool LYESPRESSED = false;
    QString CTEMPRECFILE;

    QString FOLDER() const;
    QString FILENAME() const;
    void setFILENAME(const QString& name);
    void YESBUTTON();
    void NOBUTTON();

    // "Call_dd_mm_yyyy_hh_mm.Wav" of a moment.
    static QString proposedName(const QDateTime& moment);

private:
    void refuse(const QString& text);
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_fileName = nullptr;
};
