// Voice dictation: DDVOICERECOGNITION records speech into one wave file (16000
// samples a second, 16 bits, one channel) and tells its creator whether the
// user confirmed it; VELTOVOICERECOGNITION keeps, for one memo edit, what a
// recognition run needs and reads its recognised text back. No recogniser is
// part of the program: RUN does nothing. Nothing in this edition opens them.
#pragma once

#include <QPointer>

#include "framework/VeltoDialog.h"

class QLabel;
class QPushButton;
class VELTOMULTILINEEDIT;
class VELTOSOUND;

// Program-wide: the recognised text in capitals (off; nothing turns it on).
inline bool GVOICEUPPER = false;

class DDVOICERECOGNITION : public VELTODIALOG {
    Q_OBJECT
public:
    DDVOICERECOGNITION(QWidget* owner, const QString& soundFile);

    QString CSOUNDFILE;
    bool LOKPRESSED = false;
    VELTOSOUND* SOUND() const { return m_sound; }

    void RECORDBUTTON();
    void STOPBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    void SOUNDRECORDINGSTOPPED();
    void SOUNDNEWLEVELVALUES();
    void SETBUTTONIMAGES();

public Q_SLOTS:
    void done(int result) override;

private:
    VELTOSOUND* m_sound = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_ok = nullptr;
};

class VELTOVOICERECOGNITION {
public:
    VELTOVOICERECOGNITION(VELTOMULTILINEEDIT* control, const QString& soundFile,
                          const QString& textFile);

    QPointer<VELTOMULTILINEEDIT> OCONTROL;
    QPointer<QWidget> OOWNER;
    QString CCURRENTVALUE;
    int NSTART = 0;
    int NFINISH = 0;
    QString CWAVFILE;
    QString CTXTFILE;

    // A recognition run: no recogniser is part of the program.
    void RUN() {}
    // The file's bytes as they are (the program's 8-bit code page, line breaks
    // kept); empty for an empty or unreadable file.
    QString READFROMTXTFILE(const QString& fileName) const;
};
