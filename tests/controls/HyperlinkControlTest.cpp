// The hyperlink, clicked as a user clicks it: the owner's method, its ACTION or
// its caption, through the safe opener only.
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "controls/HyperlinkControl.h"
#include "platform/process/DesktopOpen.h"

namespace {

// Clicks hyperlinks and records what they would open, in place of starting a desktop program. A
// click takes the link's ACTION if it has one, else the owner's slot named like the link, else the
// caption as the target. LinkOwner counts the slot calls and OpenedUrls collects the targets
// through a replaced backend, so it must exist before the first click. A second test covers the
// font, colour and text of the plain text control.
class LinkOwner : public QWidget {
    Q_OBJECT
public:
    int calls = 0;
public Q_SLOTS:
    void SITELINK() { ++calls; }
};

struct OpenedUrls {
    QList<QUrl> urls;
    // The backend keeps this pointer, so the object must stay in place until its destructor resets
    // the backend.
    OpenedUrls() {
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                                 [this](const QUrl& url) {
                                     urls << url;
                                     return true;
                                 }});
    }
    ~OpenedUrls() { desktopopen::setBackend({}); }
};

// The point has to lie inside the widget, which is why the links are given a size first.
void clickOn(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

TEST(Hyperlink, ClickCallsTheOwnersMethodOrOpensTheTarget) {
    OpenedUrls opened;
    LinkOwner owner;
    auto* link = new VELTOHYPERLINK(&owner);
    // The name ties the link to the owner's slot of the same name.
    link->setObjectName(QStringLiteral("SITELINK"));
    link->setCAPTION(QStringLiteral("https://example.invalid/caption"));
    link->resize(200, 20);
    owner.show();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->FONT().underline());

    clickOn(link);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_TRUE(opened.urls.isEmpty());

    link->ACTION = QStringLiteral("mailto:doctor@example.invalid");
    clickOn(link);
    // Still 1: once ACTION is set, the owner's method is passed over.
    EXPECT_EQ(owner.calls, 1);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.last(), QUrl(QStringLiteral("mailto:doctor@example.invalid")));

    auto* plain = new VELTOHYPERLINK(&owner);
    plain->setCAPTION(QStringLiteral("https://example.invalid/caption"));
    plain->resize(200, 20);
    // A child added to a window already shown stays hidden until it is shown itself.
    plain->show();
    clickOn(plain);
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls.last(), QUrl(QStringLiteral("https://example.invalid/caption")));

    // A program is never started: the target is refused with a message.
    plain->ACTION = QStringLiteral("/bin/sh");
    // Arranged before the click, because the message box holds up clickOn until its button is
    // pressed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    clickOn(plain);
    EXPECT_EQ(opened.urls.size(), 2);
}

TEST(CustomTextControl, FollowsTheOwnersFontUntilItHasItsOwn) {
    QWidget owner;
    QFont big = owner.font();
    big.setPointSize(20);
    owner.setFont(big);
    VELTOCUSTOMTEXTCONTROL text(&owner);
    EXPECT_EQ(text.FONT().pointSize(), 20);
    QFont own = big;
    own.setPointSize(9);
    text.setFONT(own);
    EXPECT_EQ(text.FONT().pointSize(), 9);
    // Gives up the control's own font, so the owner's 20 points apply again.
    text.setFONT(std::nullopt);
    EXPECT_EQ(text.FONT().pointSize(), 20);
    text.setTEXTCOLOR(Qt::red);
    EXPECT_EQ(text.TEXTCOLOR(), QColor(Qt::red));
    text.setTEXTVALUE(QStringLiteral("Κείμενο"));
    EXPECT_EQ(text.CAPTION(), QStringLiteral("Κείμενο"));
}

#include "HyperlinkControlTest.moc"
