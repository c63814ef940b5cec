// A web page shown inside one of the program's windows. The page is drawn by
// Qt WebEngine in a module of its own (tolvarin_web.so beside the program,
// gui/WebEngineModule.cpp) that the first such view loads: Qt WebEngine is a
// whole browser, and every other run neither loads nor keeps it.
//
// A view opens in its main frame only the addresses its rules allow; any
// other navigation (a link, a redirect, a script) is refused and reported,
// and a page's requests for new windows are refused. It keeps nothing on
// disk (no cookies, cache or history between runs). A certificate the
// system does not trust is refused unless it is one of the rules' own and
// names the host asked for, within its dates (the main frame, its frames
// and every resource alike). No page is shown while the program runs as
// root (runsAsRoot()): make() refuses with a message instead.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

struct WebPageRules {
    // The addresses the main frame may show (empty: none but the blank page).
    std::function<bool(const QUrl&)> mayOpen;
    // Certificates (PEM) accepted although no authority of the system vouches
    // for them: each for a host it names (its subject alternative names) and
    // within its dates only.
    QList<QByteArray> trustedCertificates;
    // A page finished loading (ok false: it could not be shown).
    std::function<void(const QUrl& address, bool ok)> loaded;
    // An address the rules refused.
    std::function<void(const QUrl& address)> refused;
};

class WebPageView {
public:
    virtual ~WebPageView() = default;
    // The view; a child of the parent given at its making, which deletes it.
    virtual QWidget* widget() = 0;
    // Shows the address (the rules decide); an empty address: a blank page.
    virtual void load(const QUrl& address) = 0;
    // The address of the page shown, and its title.
    virtual QUrl address() const = 0;
    virtual QString title() const = 0;
};

// The module's entry: a new view whose widget is a child of `parent`, owned by the caller.
using MakeWebPageView = WebPageView* (*)(QWidget* parent, const WebPageRules& rules);
constexpr const char* kWebPageViewEntry = "tolvarin_web_page_view";

namespace webview {

// True when the module is there to load (nothing is loaded by asking).
bool available();
// A new view; nullptr, with the reason in `error`, when the program runs as
// root or the module or Qt WebEngine cannot be loaded.
std::unique_ptr<WebPageView> make(QWidget* parent, const WebPageRules& rules, QString* error = nullptr);
// Whether the module has been loaded in this process.
bool loaded();

} // namespace webview
