// The web windows as a user meets them, each showing pages of a web site on
// 127.0.0.1 through the web module: the video dialog plays, previews, clears
// and refuses; the presentation asks, then opens its page in the browser
// window; an address, a redirect or a script that leaves the allowed hosts
// is refused.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/InternetAccess.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "devices/VideoPlayer.h"
#include "devices/WebBrowser.h"
#include "fixtures/FakeWebSite.h"
#include "gui/WebPageView.h"

using testenv::clickButton;
using testenv::expectModal;
using testenv::shownModals;

namespace {

// Eleven characters long. The refused addresses below include the same key with one character
// missing and with one added.
const QString kKey = QStringLiteral("dQw4w9WgXcQ");
const QString kPage = QStringLiteral("https://www.youtube.com/watch?v=") + kKey;
// What the player is expected to open for kPage: /watch?v=KEY turned into /v/KEY, with the playing
// options added.
const QString kPlayer =
    QStringLiteral("https://www.youtube.com/v/") + kKey + QStringLiteral("?autoplay=1&vq=hd1080");

// Waits until the area shows the page whose title is `page` ("/path?query").
bool showsPage(MICROSOFTWEBBROWSER* area, const QString& page) {
    // Runs the event loop while it waits, so the page can load, and gives false after 60 seconds.
    // The view is tested before its title is read because the area may not have one yet.
    return QTest::qWaitFor([&] { return area->view() && area->view()->title() == page; }, 60000);
}

// The video service and the presentation site are the local web site.
class WebVideoTest : public testing::Test {
protected:
    // Runs before the test body, so the settings and the check are in place before a window is
    // built. The fake site exists by then as a member of the fixture, and its origin can go
    // straight into the settings.
    void SetUp() override {
        VELTOSETSTRREGISTRYVALUE(QLatin1String(VIDEO_HOSTS_VALUE), QStringLiteral("127.0.0.1"));
        VELTOSETSTRREGISTRYVALUE(QLatin1String(PRESENTATION_SITE_VALUE), site.origin() + QStringLiteral("/"));
        // internetCheck() hands out a reference to one function that outlives the test, so the
        // former one is kept for TearDown.
        savedCheck = VELTOVIDEOPLAYER::internetCheck();
        // The lambda reads the member at each call, so a test can switch `internet` while a dialog
        // is open. It holds `this` and must be taken out before the fixture ends.
        VELTOVIDEOPLAYER::internetCheck() = [this] { return internet; };
    }
    // Puts back what outlives the fixture. Some tests turn on English or change the language and
    // leave it so; without the reset, later tests that compare Greek texts would depend on the
    // order of the run.
    void TearDown() override {
        VELTOVIDEOPLAYER::internetCheck() = savedCheck;
        GLFORCEENGLISH = false;
        GNLANGUAGE = LANGUAGE_GREEK;
    }

    QString videoPage(const QString& key = kKey) const { return site.origin() + QStringLiteral("/watch?v=") + key; }
    // The title to wait for, which has no origin in front: playerPage(kKey, false) gives
    // /v/dQw4w9WgXcQ?autoplay=0&vq=hd1080.
    static QString playerPage(const QString& key = kKey, bool autoplay = true) {
        return QStringLiteral("/v/") + key + QStringLiteral("?autoplay=%1&vq=hd1080").arg(autoplay ? 1 : 0);
    }

    // Found by object name. The result is null when the dialog has no such field, and the callers
    // use it without a test.
    static QLineEdit* edit(QWidget* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("URL"));
    }
    // ASSERT returns from this helper only, which is why it returns void. When a button is missing
    // the failure is recorded and the calling test goes on.
    static void click(QWidget* dialog, const char* name) {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Changes the text by key events, as typing does, rather than by setText. Everything is
    // selected first because Delete alone would remove at most the one character after the cursor.
    // An empty text sends no further key, so the field just ends up empty.
    static void retype(QWidget* dialog, const QString& text) {
        QLineEdit* line = edit(dialog);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }
    // The texts shown in the player's place.
    static QStringList shownTexts(QWidget* dialog, const QString& name) {
        // Takes only labels that are direct children of the dialog, hidden ones included.
        // Comparing the whole list therefore also finds a caption left over from an earlier state.
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>(name, Qt::FindDirectChildrenOnly))
            texts << label->text();
        return texts;
    }

    FakeWebSite site;
    // What the replaced internet check answers. A test sets it before the step that is to see the
    // change.
    bool internet = true;
    std::function<bool()> savedCheck;
};

TEST(VideoAddresses, OnlyAVideoKeyOnTheServicesHttpsHostsIsOpened) {
    struct Case {
        int kind;
        QString address;
        bool autoplay;
        // Empty when the address must be refused.
        std::optional<QString> expected;
    };
    // The same address as kPlayer but with autoplay=0, expected when the caller asks for no
    // automatic start.
    const QString preview = QStringLiteral("https://www.youtube.com/v/") + kKey +
                            QStringLiteral("?autoplay=0&vq=hd1080");
    // Kind 1 is rebuilt for the player: outer blanks and further parameters go, the port stays,
    // the host becomes lower case and an embed path is kept. Kind 2 comes back unchanged. Most
    // refused cases differ from a good address in one point, such as the scheme, the host, a user
    // name before the host, the key's length or a character in it. In the redirect case "watch?v="
    // stands only inside another parameter.
    const Case cases[] = {
        {1, kPage, true, kPlayer},
        {1, QStringLiteral("  ") + kPage + QStringLiteral(" "), false, preview},
        {1, kPage + QStringLiteral("&t=42s&list=x"), true, kPlayer},
        {1, QStringLiteral("https://www.youtube.com:8443/watch?v=") + kKey, true,
         QStringLiteral("https://www.youtube.com:8443/v/") + kKey + QStringLiteral("?autoplay=1&vq=hd1080")},
        {1, QStringLiteral("https://YouTube.com/watch?v=") + kKey, true,
         QStringLiteral("https://youtube.com/v/") + kKey + QStringLiteral("?autoplay=1&vq=hd1080")},
        {1, QStringLiteral("https://www.youtube.com/embed/") + kKey, true,
         QStringLiteral("https://www.youtube.com/embed/") + kKey +
             QStringLiteral("?autoplay=1&vq=hd1080")},
        {2, QStringLiteral("https://www.youtube.com/channel/abc"), true,
         QStringLiteral("https://www.youtube.com/channel/abc")},
        {1, QStringLiteral("http://www.youtube.com/watch?v=") + kKey, true, std::nullopt},
        {1, QStringLiteral("https://www.youtube.com.example.net/watch?v=") + kKey, true,
         std::nullopt},
        {1, QStringLiteral("https://example.net/watch?v=") + kKey, true, std::nullopt},
        {1, QStringLiteral("https://me@www.youtube.com/watch?v=") + kKey, true, std::nullopt},
        {1, QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXc"), true, std::nullopt},
        {1, kPage + QStringLiteral("X"), true, std::nullopt},
        {1, QStringLiteral("https://www.youtube.com/watch?v=dQw4w9W%22Xc"), true, std::nullopt},
        {1, QStringLiteral("https://www.youtube.com/redirect?next=watch?v=") + kKey, true,
         std::nullopt},
        {1, QStringLiteral("javascript:alert(1)//watch?v=") + kKey, true, std::nullopt},
        {2, QStringLiteral("file:///etc/passwd"), true, std::nullopt},
        {2, QString(), true, std::nullopt},
    };
    // EXPECT lets the remaining cases run after a failure, and the address in the message tells
    // which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(videoPlayerAddress(c.kind, c.address, c.autoplay), c.expected)
            << c.address.toStdString();
}

TEST_F(WebVideoTest, TheVideoDialogPlaysChecksClearsAndReturnsTheAddress) {
    VELTOVIDEOSELECTDIALOG dialog(nullptr, videoPage());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Youtube Video"));
    // No button has been pressed yet: the address given to the constructor plays as soon as the
    // dialog is shown.
    EXPECT_TRUE(showsPage(dialog.PLAYER(), playerPage()));
    EXPECT_TRUE(dialog.PLAYER()->isVisible());
    EXPECT_TRUE(dialog.PLAYER()->isEnabled());
    EXPECT_EQ(edit(&dialog)->text(), videoPage());

    // Also eleven characters, and it holds both an underscore and a hyphen, which a check for
    // letters and digits alone would refuse.
    const QString other = QStringLiteral("a_B-3xY9z0Q");
    retype(&dialog, QStringLiteral("  ") + videoPage(other) + QStringLiteral("  "));
    click(&dialog, "PLAYBUTTON");
    EXPECT_TRUE(showsPage(dialog.PLAYER(), playerPage(other)));

    // Another site is not shown: the text says why.
    const int asked = int(site.requested.size());
    // Path and key are good and only the origin differs, so the refusal rests on the origin.
    retype(&dialog, site.otherOrigin() + QStringLiteral("/watch?v=") + kKey);
    click(&dialog, "PLAYBUTTON");
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    EXPECT_EQ(
        shownTexts(&dialog, QStringLiteral("NoVideoCaption")),
        QStringList{QStringLiteral("< Η διεύθυνση δεν είναι διεύθυνση video που επιτρέπεται >")});

    // Clear empties the field and also changes the caption. The comparison below is with a list of
    // one, so the refusal text must have been replaced and not joined by a second label.
    click(&dialog, "CLEARBUTTON");
    EXPECT_EQ(edit(&dialog)->text(), QString());
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    EXPECT_EQ(shownTexts(&dialog, QStringLiteral("NoVideoCaption")),
              QStringList{QStringLiteral("< Δεν έχει οριστεί URL >")});
    // Compares with the count taken before the other address was typed. Neither the refused
    // address nor Clear may have added a request.
    EXPECT_EQ(site.requested.size(), asked) << "nothing asked of the other site";

    // The leading blank is typed on purpose: CURL below must come back without it.
    retype(&dialog, QStringLiteral(" ") + videoPage(other));
    click(&dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.CURL, videoPage(other));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(WebVideoTest, WithoutInternetOrAddressAPlayerShowsWhyInstead) {
    // Both switches are set before the dialog is built, because its title, button texts and first
    // caption depend on them.
    internet = false;
    GLFORCEENGLISH = true;
    VELTOVIDEOSELECTDIALOG dialog(nullptr, videoPage());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Youtube video management"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("CLEARBUTTON"))->text(),
              QStringLiteral("Clear"));
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    const QList<QLabel*> texts = dialog.findChildren<QLabel*>(QStringLiteral("NoVideoCaption"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first()->text(), QStringLiteral("< There is no Internet access >"));
    // The caption lies 3 pixels inside the player on each side: over a player of 400 by 300 it
    // would measure 394 by 294.
    EXPECT_EQ(texts.first()->geometry(), dialog.PLAYER()->geometry().adjusted(3, 3, -3, -3));

    // The address as text over the player; a preview that cannot be used;
    // an unknown mode that only keeps its values.
    internet = true;
    GLFORCEENGLISH = false;
    VELTOVIDEOPLAYER* player = dialog.PLAYER();
    // The last argument is the mode. Mode 0 puts the address as text in the player's place.
    player->SETUP(1, videoPage(), 0);
    const QList<QLabel*> address = dialog.findChildren<QLabel*>(QStringLiteral("URLCaption"));
    ASSERT_EQ(address.size(), 1);
    EXPECT_EQ(address.first()->text(), videoPage());
    EXPECT_EQ(address.first()->height(), 21);
    // Asked straight after SETUP, with no pass of the event loop between, so the earlier caption
    // must already be gone and not merely waiting for deletion.
    EXPECT_TRUE(dialog.findChildren<QLabel*>(QStringLiteral("NoVideoCaption")).isEmpty());
    // Mode 1 is the preview: the page is loaded with autoplay=0, and the player is visible but
    // disabled, so the user cannot operate it.
    player->SETUP(1, videoPage(), 1);
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(player->isEnabled());
    EXPECT_TRUE(showsPage(player, playerPage(kKey, false)));
    // In mode 7 both values are stored, and the address caption of mode 0 must not remain.
    player->SETUP(2, site.origin() + QStringLiteral("/x"), 7);
    EXPECT_EQ(player->NVIDEOTYPE, 2);
    EXPECT_EQ(player->NMODE, 7);
    EXPECT_TRUE(dialog.findChildren<QLabel*>(QStringLiteral("URLCaption")).isEmpty());
}

TEST_F(WebVideoTest, TheSelectorKeepsItsAddressUnlessTheUserConfirmsAnother) {
    QWidget host;
    // Owned by the host widget, which deletes it. The selector is declared after both and so is
    // destroyed before them.
    auto* icon = new QLabel(&host);
    VELTOVIDEOSELECTOR selector;
    // The blanks around the address are dropped at once, before any dialog is opened.
    selector.SETUP(&host, icon, QStringLiteral("  ") + videoPage() + QStringLiteral(" "));
    EXPECT_EQ(selector.CURL, videoPage());
    EXPECT_TRUE(selector.LHASURL);
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256"));

    // Edited, then Exit: nothing changes.
    expectModal([this](QDialog& dialog) {
        // This handler is registered before EDIT() because EDIT() does not return while its dialog
        // is open; the handler runs inside that call. It needs `this` for videoPage(), which reads
        // the site's origin.
        retype(&dialog, videoPage(QStringLiteral("a_B-3xY9z0Q")));
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    // EDIT() tells whether the user confirmed. After Exit the typed key must have reached neither
    // CURL nor the icon.
    EXPECT_FALSE(selector.EDIT());
    EXPECT_EQ(selector.CURL, videoPage());
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256"));

    // Cleared by Play with an empty address, then OK: the grey icon.
    expectModal([](QDialog& dialog) {
        retype(&dialog, QString());
        // Play with an empty field takes the address away just as Clear does, and OK then confirms
        // that empty address.
        click(&dialog, "PLAYBUTTON");
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    // True although there is no address left: the result reports the OK and not whether an address
    // exists.
    EXPECT_TRUE(selector.EDIT());
    EXPECT_EQ(selector.CURL, QString());
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256_GRAY"));
    EXPECT_EQ(host.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WebVideoTest, APresentationAsksThenOpensItsPageInTheBrowserWindow) {
    // Lists only windows that are visible. One that is closed but not yet deleted may still be
    // among the top-level widgets, and the browsers built further down are never shown, so neither
    // kind is counted.
    const auto browserWindows = [] {
        QList<VELTOWEBBROWSERWINDOW*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<VELTOWEBBROWSERWINDOW*>(widget);
                window && window->isVisible())
                windows << window;
        return windows;
    };
    // The message box shows the lines joined by CR as line breaks.
    const QString question = QStringLiteral(
        "Σύντομη video παρουσίαση: Με την επιλογή αυτή, μπορείτε να παρακολουθήσετε μία "
        "εκπαίδευση\n"
        "των συγκεκριμένων δυνατοτήτων του προγράμματος, διάρκειας λίγων λεπτών.\n"
        "Απαραίτητη είναι η σύνδεση Internet και η ύπαρξη ηχείων\nγια να ακούσετε την αφήγηση.\n\n"
        "Θέλετε να συνεχίσετε ;");

    // The answer has to be registered first, since the constructor itself asks the question and
    // waits for it.
    expectModal(clickButton(QMessageBox::No));
    VELTOWEBPRESENTATION declined(site.origin() + QStringLiteral("/charts"));
    EXPECT_TRUE(browserWindows().isEmpty());
    EXPECT_EQ(shownModals().last(), question);

    // An empty address opens the presentation site.
    expectModal(clickButton(QMessageBox::Yes));
    // The braces are needed: with round brackets this line would declare a function and open
    // nothing.
    VELTOWEBPRESENTATION presentation{QString()};
    // Stops the test when no window came up, since first() on an empty list is not allowed.
    ASSERT_EQ(browserWindows().size(), 1);
    VELTOWEBBROWSERWINDOW* window = browserWindows().first();
    EXPECT_TRUE(showsPage(window->ODCHTML(), QStringLiteral("/")));
    EXPECT_EQ(window->windowTitle(), QString());
    // The page area must follow the window and fill it from corner to corner, with no margin.
    window->resize(700, 450);
    EXPECT_EQ(window->ODCHTML()->geometry(), QRect(0, 0, 700, 450));
    window->close();
    // Objects given to deleteLater() normally go when control returns to the event loop, so the
    // waiting deletions are carried out here. `window` must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(site.requested.contains(QStringLiteral("/")));
    // The address of the declined presentation. It was never asked for, neither before the
    // question nor after the No.
    EXPECT_FALSE(site.requested.contains(QStringLiteral("/charts")));

    // The browser window opens only https pages of its hosts; a caption is
    // taken only from a two-element array.
    const QString http = QStringLiteral("http://127.0.0.1:%1/c").arg(site.port());
    // Each tuple holds the window's arguments, the expected caption and the expected page, where
    // an empty page means refused. Two elements give a caption and three give none. The http
    // address has the allowed host and port, so only its scheme can be the reason, while the last
    // one is https on another origin.
    for (const auto& [extra, caption, page] :
         {std::tuple{QStringList{site.origin() + QStringLiteral("/a"), QStringLiteral("Οδηγός")},
                     QStringLiteral("Οδηγός"), QStringLiteral("/a")},
          std::tuple{QStringList{site.origin() + QStringLiteral("/b"), QStringLiteral("x"), QStringLiteral("y")},
                     QString(), QStringLiteral("/b")},
          std::tuple{QStringList{http}, QString(), QString()},
          std::tuple{QStringList{site.otherOrigin() + QStringLiteral("/d")}, QString(), QString()}}) {
        SCOPED_TRACE(extra.first().toStdString());
        VELTOWEBBROWSERWINDOW browser(nullptr, extra);
        // Holds for the refused addresses too: the flag speaks of the browser area being ready,
        // not of the page being accepted.
        EXPECT_TRUE(browser.LINITIATED);
        EXPECT_EQ(browser.windowTitle(), caption);
        EXPECT_EQ(browser.ODCHTML()->refused(), page.isEmpty());
        // This browser is never shown, so isVisible() on the note would be false in any case.
        // isVisibleTo() tells whether the note would appear once the window does.
        if (!page.isEmpty())
            EXPECT_TRUE(showsPage(browser.ODCHTML(), page));
        else
            EXPECT_TRUE(browser.ODCHTML()->note()->isVisibleTo(&browser));
    }
    EXPECT_FALSE(site.requested.contains(QStringLiteral("/c")));
    EXPECT_FALSE(site.requested.contains(QStringLiteral("/d")));

    // In English or Turkish only the not-available warning shows.
    GNLANGUAGE = LANGUAGE_TURKISH;
    expectModal(clickButton(QMessageBox::Ok));
    VELTOWEBPRESENTATION turkish{QString()};
    // The recorded text is the box title, then ": ", then the message. Section 1 onwards drops the
    // title and keeps any later ": " of the message.
    EXPECT_EQ(shownModals().last().section(QStringLiteral(": "), 1),
              QStringLiteral("This service is not availiable"));
    EXPECT_TRUE(browserWindows().isEmpty());
}

// A page of an allowed host that sends the area elsewhere, by a redirect or
// by its script, is stopped before the other host is asked anything.
TEST_F(WebVideoTest, APageThatLeavesTheAllowedHostsIsStopped) {
    VELTOWEBBROWSERWINDOW browser(nullptr, {site.origin() + QStringLiteral("/start")});
    browser.resize(600, 400);
    browser.show();
    // The start page must be up first. That shows the area working, so the refusals below come
    // from the change of host.
    ASSERT_TRUE(showsPage(browser.ODCHTML(), QStringLiteral("/start")));
    for (const QString& way : {QStringLiteral("/go-to"), QStringLiteral("/script-to")}) {
        SCOPED_TRACE(way.toStdString());
        // The spy is set up before NAVIGATE so that it also catches a signal sent during that
        // call.
        QSignalSpy refused(browser.ODCHTML(), &MICROSOFTWEBBROWSER::addressRefused);
        const QString elsewhere = site.otherOrigin() + QStringLiteral("/elsewhere");
        // The target is percent-encoded so that its colon and slashes stay inside the value of the
        // url parameter.
        browser.NAVIGATE(site.origin() + way + QStringLiteral("?url=") + QString::fromLatin1(QUrl::toPercentEncoding(elsewhere)),
                         QString());
        // wait() counts only signals that arrive after it starts. The second condition covers one
        // that came earlier.
        ASSERT_TRUE(refused.wait(60000) || refused.size() > 0);
        EXPECT_EQ(refused.first().first().toUrl().host(), QStringLiteral("localhost"));
        EXPECT_TRUE(browser.ODCHTML()->refused());
        EXPECT_TRUE(browser.ODCHTML()->note()->isVisibleTo(&browser));
    }
    EXPECT_FALSE(site.requested.contains(QStringLiteral("/elsewhere")));
}

TEST_F(WebVideoTest, EscapeOnThePresentationButtonClosesItsDialog) {
    // Both buttons are children of this dialog, which deletes them when it goes out of scope.
    QDialog dialog;
    auto* plain = new PRESENTATIONPUSHBUTTON(&dialog);
    auto* esc = new ESCPRESENTATIONPUSHBUTTON(&dialog);
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Σύντομη video παρουσίαση"));
    EXPECT_FALSE(esc->_OICONUP.isNull());
    dialog.show();
    QTest::keyClick(plain, Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog ends as Rejected, the same result QDialog gives for its own Escape key.
    QTest::keyClick(esc, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}


// A certificate of the trusted file stands in for an authority only for a
// host it names and within its dates: one out of date, or one for another
// host, is refused for a page, for a frame of an allowed page and for a
// picture in it alike, and the site behind it is never asked for anything.
TEST_F(WebVideoTest, ATrustedCertificateCountsOnlyForItsHostAndWithinItsDates) {
    FakeWebSite expired("expired.crt");
    FakeWebSite elsewhere("otherhost.crt");
    const QString trusted = testenv::root() + QStringLiteral("/web-ca.pem");
    {
        // The inner block closes the file at its end, so the certificates are written out before
        // the setting names the file.
        QFile file(trusted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file also holds the two unsuitable certificates. Being listed there is therefore not
        // what they lack, and their refusal must come from the date or from the host name.
        for (const char* name : {"selfsigned.crt", "expired.crt", "otherhost.crt"})
            file.write(FakeTlsServer::readFixture(name));
    }
    VELTOSETSTRREGISTRYVALUE(QLatin1String(WEB_CA_FILE_VALUE), trusted);

    VELTOWEBBROWSERWINDOW browser(nullptr, {site.origin() + QStringLiteral("/start")});
    browser.resize(600, 400);
    browser.show();
    ASSERT_TRUE(showsPage(browser.ODCHTML(), QStringLiteral("/start")));
    // Gives the success flag of the last pageLoaded signal, its second argument. When none arrives
    // within 60 seconds a failure is recorded and the result is false, so an EXPECT_FALSE on the
    // result cannot hide a page that never answered.
    const auto open = [&](const QString& address) {
        QSignalSpy loaded(browser.ODCHTML(), &MICROSOFTWEBBROWSER::pageLoaded);
        browser.NAVIGATE(address, QString());
        EXPECT_TRUE(loaded.wait(60000) || loaded.size() > 0) << address.toStdString();
        return !loaded.isEmpty() && loaded.last().at(1).toBool();
    };
    // Builds a page of the allowed site that contains a frame and a picture. Both addresses are
    // percent-encoded, so they cannot be taken for further parameters of the page.
    const auto embeds = [&](const QString& frame, const QString& image) {
        return site.origin() + QStringLiteral("/embeds?frame=") + QString::fromLatin1(QUrl::toPercentEncoding(frame)) +
               QStringLiteral("&image=") + QString::fromLatin1(QUrl::toPercentEncoding(image));
    };

    // The page itself.
    EXPECT_FALSE(open(expired.origin() + QStringLiteral("/expired-page")));
    EXPECT_FALSE(open(elsewhere.origin() + QStringLiteral("/other-page")));
    // The titles are checked as well as the flag: no content of the two sites may have reached the
    // view.
    EXPECT_NE(browser.ODCHTML()->view()->title(), QStringLiteral("/expired-page"));
    EXPECT_NE(browser.ODCHTML()->view()->title(), QStringLiteral("/other-page"));

    // A frame and a picture of an allowed page: the site's own are fetched,
    // the others' never.
    EXPECT_TRUE(open(embeds(site.origin() + QStringLiteral("/frame-own"), site.origin() + QStringLiteral("/image-own"))));
    // Shows that the embedding page really fetches its frame and its picture. Without this, the
    // empty request lists at the end could also come from a page that embeds nothing.
    EXPECT_TRUE(site.requested.contains(QStringLiteral("/frame-own")));
    EXPECT_TRUE(site.requested.contains(QStringLiteral("/image-own")));
    // The page itself still loads; only what it embeds is refused. The next call swaps the two
    // sites, so each certificate is tried once for a frame and once for a picture.
    EXPECT_TRUE(open(embeds(expired.origin() + QStringLiteral("/frame-expired"),
                            elsewhere.origin() + QStringLiteral("/image-other"))));
    EXPECT_TRUE(open(embeds(elsewhere.origin() + QStringLiteral("/frame-other"),
                            expired.origin() + QStringLiteral("/image-expired"))));
    // An empty list covers all the attempts above: the page, the frame and the picture.
    EXPECT_EQ(expired.requested, QStringList());
    EXPECT_EQ(elsewhere.requested, QStringList());
}

// Run as root, the browser engine would draw pages without its sandbox: no
// page is shown, and the message says why.
TEST_F(WebVideoTest, NoPageIsShownWhileTheProgramRunsAsRoot) {
    // Replaces the answer of the root check, so the test need not run as root. It must stand
    // before the window is created, whose constructor already decides.
    setRootCheck([] { return true; });
    expectModal(clickButton(QMessageBox::Ok));
    // Created with new because the window deletes itself; an object on the stack would be
    // destroyed a second time. The QPointer becomes null when that happens.
    QPointer<VELTOWEBBROWSERWINDOW> browser = new VELTOWEBBROWSERWINDOW(nullptr, {site.origin() + QStringLiteral("/as-root")});
    // The window may still be read here, since its deletion only waits in the event queue until it
    // is carried out below.
    EXPECT_FALSE(browser->LINITIATED);
    ASSERT_FALSE(shownModals().isEmpty());
    EXPECT_TRUE(shownModals().last().contains(QStringLiteral("Microsoft Web Browser Not Initiated !")));
    EXPECT_TRUE(shownModals().last().contains(
        QStringLiteral("Οι σελίδες web δεν ανοίγουν όταν το πρόγραμμα τρέχει ως διαχειριστής του συστήματος (root)")))
        << shownModals().last().toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull()) << "the window ends itself";
    EXPECT_FALSE(site.requested.contains(QStringLiteral("/as-root")));
}

} // namespace
