// The archive password of the backup zips (DDARCHIVEPASSWORD): typed twice,
// kept sealed for this workstation (VeltoZip.h, archivePassword()), never
// shown back; the dialog only says whether one is set.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The shortest password taken.
inline constexpr int kArchivePasswordMinLength = 8;

class DDARCHIVEPASSWORD : public QDialog {
    Q_OBJECT
public:
    explicit DDARCHIVEPASSWORD(QWidget* owner = nullptr);

    void OKBUTTON();
    // True after a new password was kept.
    bool LOKPRESSED = false;

private:
    void refuse(const QString& text);

    QLabel* m_state = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeat = nullptr;
};
