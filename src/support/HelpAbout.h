// The about dialog: the program's identity, facts about the workstation, and
// the maintenance links (window and toolbar layout resets, component
// registration, opportunistic locking, the data-source dialog). Links with
// nothing behind them on this platform say so; the others say whether they
// worked. The program's icon tells the session and the network adapters'
// addresses; on the maker's own workstations (AppSettings.inHouse) a theme
// of the program can be chosen and applied. The maker's contact lines and web addresses are settings ("MakerAddress",
// "MakerPhones", "MakerEMail", "MakerWebSite", "MakerUpdatesPage"); empty ones are hidden.
#pragma once

#include <QDialog>

class QComboBox;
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
    void PREPARETHEMESARRAY();
    void APPLYTHEMEBUTTON();
    // Tells the session's name and the hardware address of each network adapter.
    void SESSIONIDANDMACADDRESSBUTTON();

    // "64 Bit" or "32 Bit": the word size of the running system.
    static bool IS64BITOS();
    // The program folder and the style file of a theme (1 to 8); empty for
    // any other number.
    static QString GETTHEMENAME(int theme);
    // One text per network adapter: each byte of its hardware address as two
    // hexadecimal digits and ".", the last "." left out; an adapter without
    // an address adds nothing.
    static QStringList VELTOGETMACADDRESSES();

    QLabel* label(const QString& name) const;
    VELTODBIHYPERLINK* link(const QString& name) const;

private:
    void finishLink(VELTODBIHYPERLINK* link);
};
