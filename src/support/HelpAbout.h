// The about dialog: the program's identity, facts about the workstation, and
// the maintenance links (window and toolbar layout resets, component
// registration, opportunistic locking, the data-source dialog). Links with
// nothing behind them on this platform say so; the others say whether they
// worked. The maker's contact lines and web addresses are settings ("MakerAddress",
// "MakerPhones", "MakerEMail", "MakerWebSite", "MakerUpdatesPage"); empty ones are hidden.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class VELTODBIHYPERLINK;

class HELPABOUT : public QDialog {
    Q_OBJECT
public:
    explicit HELPABOUT(QWidget* owner = nullptr);

    void POSTINIT();
    void PREPAREHYPERLINKS();
    void VELTOTRANSLATE();
    void OKBUTTON();
    void UPDATE_WEBPAGE_BUTTON();
    void HYPER1CLICK();
    void HYPER2CLICK();
    void HYPER3CLICK();
    void HYPER4CLICK();
    void HYPER6CLICK();
    void HYPER8CLICK();

    // "64 Bit" or "32 Bit": the word size of the running system.
    static bool IS64BITOS();

    QLabel* label(const QString& name) const;
    VELTODBIHYPERLINK* link(const QString& name) const;

private:
    void finishLink(VELTODBIHYPERLINK* link);
};
