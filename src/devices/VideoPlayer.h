// A web video kept with a record: VELTOVIDEOPLAYER shows one video address
// (its player page in the player's web area, or a text in its place),
// VELTOVIDEOSELECTDIALOG lets the user enter, check and confirm an address,
// and VELTOVIDEOSELECTOR binds an address to a host window's icon. Nothing in
// this edition creates a selector.
//
// A page address of the video service is opened in its player form, built
// from the video key alone (11 characters of letters, digits, "_" and "-");
// an address that is not https on a host of the service is not opened.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "devices/WebBrowser.h"
#include "framework/VeltoDialog.h"

class QLabel;
class QLineEdit;

// The player form of a video address, or nothing when it may not be opened.
// Kind 1 (the service's page address): "watch?v=" and its key become "v/" and
// the key, followed by "?autoplay=1" (autoplay false: "?autoplay=0") and
// "&vq=hd1080"; a kind-1 address without "watch?v=" gets the two parameters
// only. Other kinds are opened unchanged.
std::optional<QString> videoPlayerAddress(int kind, const QString& address, bool autoplay);

class VELTOVIDEOPLAYER : public MICROSOFTWEBBROWSER {
    Q_OBJECT
public:
    explicit VELTOVIDEOPLAYER(QWidget* owner = nullptr);

    int NVIDEOTYPE = 0;
    QString CURL;
    int NMODE = 0;
    QPointer<QLabel> OFIXEDTEXT;

    void SETUP(int kind, const QString& address, int mode);
    void PREVIEW() { present(1); }
    void PLAY() { present(2); }
    void CLEAR();
    void SHOWTEXTNOURL(bool reachable);
    void SHOWTEXTURL();

    // Whether the Internet can be reached (replaceable in tests).
    static std::function<bool()>& internetCheck();

private:
    void present(int mode);
    void forgetText();
    void putText(const QString& name, const QString& text, const QRect& where);
    QString noAddressText() const;
};

class VELTOVIDEOSELECTDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    VELTOVIDEOSELECTDIALOG(QWidget* owner, const QString& address);

    QString CURL;
    bool LOKPRESSED = false;
    VELTOVIDEOPLAYER* PLAYER() const { return m_player; }

    void SETDIALOGCAPTION();
    void PLAYBUTTON();
    void CLEARBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();

private:
    VELTOVIDEOPLAYER* m_player = nullptr;
    QLineEdit* m_url = nullptr;
};

class VELTOVIDEOSELECTOR {
public:
    void SETUP(QWidget* owner, QLabel* icon, const QString& address);
    void SETICON();
    // Opens the dialog; true when the user confirmed a (possibly empty) address.
    bool EDIT();

    QPointer<QWidget> OOWNER;
    QPointer<QLabel> OFIXEDICON;
    QString CURL;
    bool LHASURL = false;
    QString iconClass; // the icon class the icon shows
};
