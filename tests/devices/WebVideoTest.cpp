#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "devices/VideoPlayer.h"
#include "devices/WebBrowser.h"
#include "platform/process/DesktopOpen.h"

using testenv::clickButton;
using testenv::expectModal;
using testenv::shownModals;

namespace {

const QString kKey = QStringLiteral("dQw4w9WgXcQ");
const QString kPage = QStringLiteral("https://www.youtube.com/watch?v=") + kKey;
const QString kPlayer =
    QStringLiteral("https://www.youtube.com/v/") + kKey + QStringLiteral("?autoplay=1&vq=hd1080");

// The desktop's browser, as the program sees it: every address handed over.
class WebVideoTest : public testing::Test {
protected:
    void SetUp() override {
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("browser.desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url.toString();
                                     return true;
                                 }});
        savedCheck = VELTOVIDEOPLAYER::internetCheck();
        VELTOVIDEOPLAYER::internetCheck() = [this] { return internet; };
    }
    void TearDown() override {
        desktopopen::setBackend({});
        VELTOVIDEOPLAYER::internetCheck() = savedCheck;
        AppEnglish = false;
        AppLanguage = LANGUAGE_GREEK;
    }

    static QLineEdit* edit(QWidget* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("URL"));
    }
    static void click(QWidget* dialog, const char* name) {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void retype(QWidget* dialog, const QString& text) {
        QLineEdit* line = edit(dialog);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }
    // The texts shown in the player's place.
    static QStringList shownTexts(QWidget* dialog, const QString& name) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>(name, Qt::FindDirectChildrenOnly))
            texts << label->text();
        return texts;
    }

    QStringList opened;
    bool internet = true;
    std::function<bool()> savedCheck;
};

TEST(VideoAddresses, OnlyAVideoKeyOnTheServicesHttpsHostsIsOpened) {
    struct Case {
        int kind;
        QString address;
        bool autoplay;
        std::optional<QString> expected;
    };
    const QString preview = QStringLiteral("https://www.youtube.com/v/") + kKey +
                            QStringLiteral("?autoplay=0&vq=hd1080");
    const Case cases[] = {
        {1, kPage, true, kPlayer},
        {1, QStringLiteral("  ") + kPage + QStringLiteral(" "), false, preview},
        {1, kPage + QStringLiteral("&t=42s&list=x"), true, kPlayer},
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
    for (const Case& c : cases)
        EXPECT_EQ(videoPlayerAddress(c.kind, c.address, c.autoplay), c.expected)
            << c.address.toStdString();
}

TEST_F(WebVideoTest, TheVideoDialogPlaysChecksClearsAndReturnsTheAddress) {
    VELTOVIDEOSELECTDIALOG dialog(nullptr, kPage);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Διαχείριση Youtube Video"));
    EXPECT_EQ(opened, QStringList{kPlayer});
    EXPECT_TRUE(dialog.PLAYER()->isVisible());
    EXPECT_TRUE(dialog.PLAYER()->isEnabled());
    EXPECT_EQ(edit(&dialog)->text(), kPage);

    const QString other = QStringLiteral("https://www.youtube.com/watch?v=a_B-3xY9z0Q");
    retype(&dialog, QStringLiteral("  ") + other + QStringLiteral("  "));
    click(&dialog, "PLAYBUTTON");
    EXPECT_EQ(opened.last(),
              QStringLiteral("https://www.youtube.com/v/a_B-3xY9z0Q?autoplay=1&vq=hd1080"));

    // Another site is neither opened nor shown as a link.
    retype(&dialog, QStringLiteral("https://example.net/watch?v=") + kKey);
    click(&dialog, "PLAYBUTTON");
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    EXPECT_EQ(
        shownTexts(&dialog, QStringLiteral("NoVideoCaption")),
        QStringList{QStringLiteral("< Η διεύθυνση δεν είναι διεύθυνση video που επιτρέπεται >")});

    click(&dialog, "CLEARBUTTON");
    EXPECT_EQ(edit(&dialog)->text(), QString());
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    EXPECT_EQ(shownTexts(&dialog, QStringLiteral("NoVideoCaption")),
              QStringList{QStringLiteral("< Δεν έχει οριστεί URL >")});

    retype(&dialog, QStringLiteral(" ") + other);
    click(&dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.CURL, other);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(WebVideoTest, WithoutInternetOrAddressAPlayerShowsWhyInstead) {
    internet = false;
    AppEnglish = true;
    VELTOVIDEOSELECTDIALOG dialog(nullptr, kPage);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Youtube video management"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("CLEARBUTTON"))->text(),
              QStringLiteral("Clear"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(dialog.PLAYER()->isVisible());
    const QList<QLabel*> texts = dialog.findChildren<QLabel*>(QStringLiteral("NoVideoCaption"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first()->text(), QStringLiteral("< There is no Internet access >"));
    EXPECT_EQ(texts.first()->geometry(), dialog.PLAYER()->geometry().adjusted(3, 3, -3, -3));

    // The address as text over the player; a preview that cannot be used;
    // an unknown mode that only keeps its values.
    internet = true;
    AppEnglish = false;
    VELTOVIDEOPLAYER* player = dialog.PLAYER();
    player->SETUP(1, kPage, 0);
    const QList<QLabel*> address = dialog.findChildren<QLabel*>(QStringLiteral("URLCaption"));
    ASSERT_EQ(address.size(), 1);
    EXPECT_EQ(address.first()->text(), kPage);
    EXPECT_EQ(address.first()->height(), 21);
    EXPECT_TRUE(dialog.findChildren<QLabel*>(QStringLiteral("NoVideoCaption")).isEmpty());
    player->SETUP(1, kPage, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(player->isEnabled());
    EXPECT_EQ(player->address(),
              QString(kPlayer).replace(QStringLiteral("autoplay=1"), QStringLiteral("autoplay=0")));
    player->SETUP(2, QStringLiteral("https://www.youtube.com/x"), 7);
    EXPECT_EQ(player->NVIDEOTYPE, 2);
    EXPECT_EQ(player->NMODE, 7);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialog.findChildren<QLabel*>(QStringLiteral("URLCaption")).isEmpty());
}

TEST_F(WebVideoTest, TheSelectorKeepsItsAddressUnlessTheUserConfirmsAnother) {
    QWidget host;
    auto* icon = new QLabel(&host);
    VELTOVIDEOSELECTOR selector;
    selector.SETUP(&host, icon, QStringLiteral("  ") + kPage + QStringLiteral(" "));
    EXPECT_EQ(selector.CURL, kPage);
    EXPECT_TRUE(selector.LHASURL);
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256"));

    // Edited, then Exit: nothing changes.
    expectModal([](QDialog& dialog) {
        retype(&dialog, QStringLiteral("https://www.youtube.com/watch?v=a_B-3xY9z0Q"));
        click(&dialog, "CANCELBUTTON");
        return dialog.result();
    });
    EXPECT_FALSE(selector.EDIT());
    EXPECT_EQ(selector.CURL, kPage);
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256"));

    // Cleared by Play with an empty address, then OK: the grey icon.
    expectModal([](QDialog& dialog) {
        retype(&dialog, QString());
        click(&dialog, "PLAYBUTTON");
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    EXPECT_TRUE(selector.EDIT());
    EXPECT_EQ(selector.CURL, QString());
    EXPECT_EQ(icon->property("iconClass").toString(), QStringLiteral("ICON_YOUTUBE_32_256_GRAY"));
    EXPECT_EQ(host.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WebVideoTest, APresentationAsksThenOpensItsPageInTheBrowserWindow) {
    VELTOSETSTRREGISTRYVALUE(QLatin1String(PRESENTATION_SITE_VALUE),
                             QStringLiteral("https://learn.example.org/"));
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

    expectModal(clickButton(QMessageBox::No));
    VELTOWEBPRESENTATION declined(QStringLiteral("https://learn.example.org/charts"));
    EXPECT_TRUE(browserWindows().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shownModals().last(), question);

    // An empty address opens the presentation site.
    expectModal(clickButton(QMessageBox::Yes));
    VELTOWEBPRESENTATION site{QString()};
    ASSERT_EQ(browserWindows().size(), 1);
    VELTOWEBBROWSERWINDOW* window = browserWindows().first();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://learn.example.org/")});
    EXPECT_EQ(window->windowTitle(), QString());
    window->resize(700, 450);
    EXPECT_EQ(window->ODCHTML()->geometry(), QRect(0, 0, 700, 450));
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The browser window opens only https pages of its hosts; a caption is
    // taken only from a two-element array.
    for (const auto& [extra, caption, opens] :
         {std::tuple{
              QStringList{QStringLiteral("https://learn.example.org/a"), QStringLiteral("Οδηγός")},
              QStringLiteral("Οδηγός"), true},
          std::tuple{QStringList{QStringLiteral("https://learn.example.org/b"), QStringLiteral("x"),
                                 QStringLiteral("y")},
                     QString(), true},
          std::tuple{QStringList{QStringLiteral("http://learn.example.org/c")}, QString(), false},
          std::tuple{QStringList{QStringLiteral("https://other.example.org/d")}, QString(),
                     false}}) {
        opened.clear();
        VELTOWEBBROWSERWINDOW browser(nullptr, extra);
        EXPECT_TRUE(browser.LINITIATED);
        EXPECT_EQ(browser.windowTitle(), caption);
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << extra.first().toStdString();
        EXPECT_EQ(browser.ODCHTML()->refused(), !opens);
    }

    // In English or Turkish only the not-available warning shows.
    opened.clear();
    AppLanguage = LANGUAGE_TURKISH;
    expectModal(clickButton(QMessageBox::Ok));
    VELTOWEBPRESENTATION turkish{QString()};
    EXPECT_EQ(shownModals().last().section(QStringLiteral(": "), 1),
              QStringLiteral("This service is not availiable"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebVideoTest, EscapeOnThePresentationButtonClosesItsDialog) {
    QDialog dialog;
    auto* plain = new PRESENTATIONPUSHBUTTON(&dialog);
    auto* esc = new ESCPRESENTATIONPUSHBUTTON(&dialog);
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Σύντομη video παρουσίαση"));
    EXPECT_FALSE(esc->_OICONUP.isNull());
    dialog.show();
    QTest::keyClick(plain, Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(esc, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
