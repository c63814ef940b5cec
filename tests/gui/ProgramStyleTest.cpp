// The program's style looks as the style below it does: it keeps the standard
// icons it made, and copies a line edit's panel, a check box's box, a combo
// box's box, a title bar, a scroll bar and a header section from a picture it
// drew once, a frame from pictures of its edges, and a tab control's pane from
// pictures of its edges round its inside's colour.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QPushButton>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

#include "gui/ProgramStyle.h"

namespace {

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

TEST(ProgramStyle, GivesEachKindTheStylesOwnIconMadeOnce)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton,
                                            QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton,
                                            QStyle::SP_TitleBarShadeButton,  QStyle::SP_TitleBarUnshadeButton,
                                            QStyle::SP_ArrowBack,           QStyle::SP_ArrowForward};
    for (const QStyle::StandardPixmap kind : kinds) {
        const QIcon first = cached.standardIcon(kind);
        EXPECT_EQ(imageOf(first), imageOf(plain->standardIcon(kind))) << kind;
        EXPECT_EQ(cached.standardIcon(kind).cacheKey(), first.cacheKey()) << kind;
    }
}

TEST(ProgramStyle, ArrowsFollowTheProgramsDirection)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage leftToRight = imageOf(cached.standardIcon(QStyle::SP_ArrowBack));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = imageOf(cached.standardIcon(QStyle::SP_ArrowBack));
    const QImage plainRightToLeft = imageOf(plain->standardIcon(QStyle::SP_ArrowBack));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(rightToLeft, plainRightToLeft);
    EXPECT_NE(rightToLeft, leftToRight);
}

// The panel of `edit` as `style` draws it, over a background of its own
// colour, at an offset inside the picture.
QImage panelOf(QStyle& style, const QLineEdit& edit, const QColor& background)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    option.rect.moveTopLeft(QPoint(3, 2));
    QImage picture(option.rect.size() + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    QPainter painter(&picture);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
    return picture;
}

// Drawn from its picture, a panel is the style's own to the pixel, in every
// state; a panel whose colours or size changed is drawn anew, never taken
// from the picture of another.
TEST(ProgramStyle, LineEditPanelsFromTheirPicturesAreTheStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    QLineEdit edit;
    edit.resize(140, 22);
    struct Case {
        const char* what;
        std::function<void(QLineEdit&)> set;
    };
    const Case cases[] = {
        {"plain", [](QLineEdit&) {}},
        {"disabled", [](QLineEdit& e) { e.setEnabled(false); }},
        {"read-only with a coloured base",
         [](QLineEdit& e) {
             e.setEnabled(true);
             e.setReadOnly(true);
             QPalette colours = e.palette();
             colours.setColor(QPalette::Base, QColor(255, 255, 200));
             e.setPalette(colours);
         }},
        {"another colour, same size",
         [](QLineEdit& e) {
             QPalette colours = e.palette();
             colours.setColor(QPalette::Base, QColor(200, 230, 255));
             colours.setColor(QPalette::Window, QColor(90, 90, 90));
             e.setPalette(colours);
         }},
        {"another size", [](QLineEdit& e) { e.resize(60, 30); }},
    };
    for (const Case& c : cases) {
        c.set(edit);
        for (const QColor background : {QColor(Qt::white), QColor(40, 120, 60)}) {
            const QImage expected = panelOf(*plain, edit, background);
            EXPECT_EQ(panelOf(cached, edit, background), expected) << c.what << ", first drawing";
            EXPECT_EQ(panelOf(cached, edit, background), expected) << c.what << ", from the picture";
        }
    }
}

// What `style` draws of `widget` (a check box's box or a combo box's box)
// over a background, at an offset inside the picture.
QImage boxOf(QStyle& style, QWidget& widget, const QColor& background)
{
    QImage picture(widget.size() + QSize(7, 5), QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    QPainter painter(&picture);
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        option.rect.moveTopLeft(QPoint(4, 3));
        style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
    } else {
        auto* check = qobject_cast<QCheckBox*>(&widget);
        QStyleOptionButton option;
        option.initFrom(check);
        option.state |= check->checkState() == Qt::Checked         ? QStyle::State_On
                        : check->checkState() == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                     : QStyle::State_Off;
        option.rect = QRect(QPoint(4, 3), QSize(style.pixelMetric(QStyle::PM_IndicatorWidth, &option, check),
                                                 style.pixelMetric(QStyle::PM_IndicatorHeight, &option, check)));
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, check);
    }
    return picture;
}

// As the line edits' panels: every state the windows show, each drawn from
// its picture as the style draws it, none from the picture of another.
TEST(ProgramStyle, CheckBoxAndComboBoxBoxesFromTheirPicturesAreTheStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    QCheckBox check;
    check.resize(120, 20);
    QComboBox combo;
    combo.addItems({QStringLiteral("Άνδρας"), QStringLiteral("Γυναίκα")});
    combo.resize(150, 24);
    const auto readOnlyColours = [](QWidget& w) {
        QPalette colours = w.palette();
        colours.setColor(QPalette::Text, QColor(0, 0, 128));
        colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
        colours.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        w.setPalette(colours);
    };
    struct Case {
        const char* what;
        QWidget* widget;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"check box, off", &check, [] {}},
        {"check box, on", &check, [&] { check.setChecked(true); }},
        {"check box, partly", &check, [&] { check.setTristate(true); check.setCheckState(Qt::PartiallyChecked); }},
        {"check box, on, disabled, read-only colours", &check,
         [&] {
             check.setCheckState(Qt::Checked);
             check.setEnabled(false);
             readOnlyColours(check);
         }},
        {"check box, another base colour", &check,
         [&] {
             QPalette colours = check.palette();
             colours.setColor(QPalette::Base, QColor(255, 255, 200));
             check.setPalette(colours);
         }},
        {"combo box", &combo, [] {}},
        {"combo box, disabled, read-only colours", &combo,
         [&] {
             combo.setEnabled(false);
             readOnlyColours(combo);
         }},
        {"combo box, another button colour", &combo,
         [&] {
             combo.setEnabled(true);
             QPalette colours = combo.palette();
             colours.setColor(QPalette::Button, QColor(200, 230, 255));
             combo.setPalette(colours);
         }},
        {"combo box, editable", &combo, [&] { combo.setEditable(true); }},
        {"combo box, another size", &combo, [&] { combo.resize(90, 30); }},
    };
    for (const Case& c : cases) {
        c.set();
        for (const QColor background : {QColor(Qt::white), QColor(40, 120, 60)}) {
            const QImage expected = boxOf(*plain, *c.widget, background);
            EXPECT_EQ(boxOf(cached, *c.widget, background), expected) << c.what << ", first drawing";
            EXPECT_EQ(boxOf(cached, *c.widget, background), expected) << c.what << ", from the picture";
        }
    }
}


// A control with the focus is marked however it got the focus: given by
// the window as it opens (as the log-in gives it to the doctor list) or by a
// click, not only by Tab.
TEST(ProgramStyle, TheControlWithTheFocusIsMarkedHoweverItGotIt)
{
    ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("ΙΑΤΡΟΣ-1"), QStringLiteral("ΙΑΤΡΟΣ-2")});
    auto* check = new QCheckBox(QStringLiteral("Καπνιστής"));
    auto* button = new QPushButton(QStringLiteral("Cancel"));
    auto* elsewhere = new QLineEdit;
    for (QWidget* control : std::initializer_list<QWidget*>{combo, check, button, elsewhere}) {
        control->setStyle(&style);
        layout->addWidget(control);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* control : std::initializer_list<QWidget*>{combo, check, button}) {
        SCOPED_TRACE(control->metaObject()->className());
        elsewhere->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = control->grab().toImage();
        for (const Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::MouseFocusReason}) {
            control->setFocus(reason);
            ASSERT_TRUE(control->hasFocus());
            EXPECT_NE(control->grab().toImage(), unfocused) << "focus reason " << reason;
        }
    }
}

// What `style` draws of a work-area window's title bar over a background, at
// an offset inside the picture, in the painter's font as the window sets it.
QImage titleBarOf(QStyle& style, const QStyleOptionTitleBar& bar, const QFont& font)
{
    QImage picture(bar.rect.size() + QSize(7, 5), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 120, 60));
    QPainter painter(&picture);
    painter.setFont(font);
    QStyleOptionTitleBar at = bar;
    at.rect.moveTopLeft(QPoint(4, 3));
    style.drawComplexControl(QStyle::CC_TitleBar, &at, &painter);
    return picture;
}

// A title bar drawn from its picture looks as the style draws it, and a new
// title, the other state (active or not), a pressed button, another font or
// width is drawn anew, never from the picture of the bar as it was.
TEST(ProgramStyle, TitleBarsFromTheirPicturesAreTheStylesOwn)
{
    QStyleOptionTitleBar bar;
    bar.rect = QRect(0, 0, 400, 23);
    bar.palette = QApplication::palette();
    bar.text = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ - Μεταβολή");
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton | QStyle::SC_TitleBarMinButton;
    bar.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::WindowMinimizeButtonHint;
    bar.state = QStyle::State_Enabled | QStyle::State_Active;
    bar.titleBarState = Qt::WindowActive;
    QFont font = QApplication::font();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"active", [] {}},
        {"another title", [&] { bar.text = QStringLiteral("ΑΣΘΕΝΕΙΣ 100%1 - Εισαγωγή"); }},
        {"inactive",
         [&] {
             bar.state &= ~QStyle::State_Active;
             bar.titleBarState = Qt::WindowNoState;
         }},
        {"close button pressed",
         [&] {
             bar.activeSubControls = QStyle::SC_TitleBarCloseButton;
             bar.state |= QStyle::State_Sunken;
         }},
        {"bold font", [&] { font.setBold(true); }},
        {"narrower", [&] { bar.rect.setWidth(150); }},
    };
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    for (const auto& [what, change] : changes) {
        change();
        const QImage expected = titleBarOf(*plain, bar, font);
        EXPECT_TRUE(titleBarOf(cached, bar, font) == expected) << what << ", first drawing";
        EXPECT_TRUE(titleBarOf(cached, bar, font) == expected) << what << ", from the picture";
    }
}

// A widget painted by the program's style shows what the style below it
// paints, first and again from the pictures kept, after each change a user
// or the program makes to it.
void expectPaintedAsThePlainStyle(QWidget& widget, const char* what)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    widget.setStyle(plain.get());
    const QImage expected = widget.grab().toImage();
    widget.setStyle(&cached);
    EXPECT_TRUE(widget.grab().toImage() == expected) << what << ", first drawing";
    EXPECT_TRUE(widget.grab().toImage() == expected) << what << ", from the picture";
    widget.setStyle(nullptr);
}

// A scroll bar moved, given another range or step, pressed, disabled, turned
// or resized is drawn anew, never from the picture of the bar as it was.
TEST(ProgramStyle, ScrollBarsFromTheirPicturesAreTheStylesOwn)
{
    QPixmapCache::clear();
    QScrollBar bar(Qt::Vertical);
    bar.resize(16, 160);
    bar.setRange(0, 299999);
    bar.setPageStep(20);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"at the top", [] {}},
        {"moved down", [&] { bar.setValue(150000); }},
        {"at the end", [&] { bar.setValue(bar.maximum()); }},
        {"fewer rows", [&] { bar.setRange(0, 40); }},
        {"a longer page", [&] { bar.setPageStep(35); }},
        {"handle pressed", [&] { bar.setSliderDown(true); }},
        {"disabled", [&] {
             bar.setSliderDown(false);
             bar.setEnabled(false);
         }},
        {"horizontal", [&] {
             bar.setEnabled(true);
             bar.setOrientation(Qt::Horizontal);
             bar.resize(200, 16);
         }},
        {"shorter", [&] { bar.resize(120, 16); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectPaintedAsThePlainStyle(bar, what);
    }
}

// A header section whose caption, sort mark, width, font or elision changed
// is drawn anew, never from the picture of the section as it was.
TEST(ProgramStyle, HeaderSectionsFromTheirPicturesAreTheStylesOwn)
{
    QPixmapCache::clear();
    QStandardItemModel captions(0, 3);
    captions.setHorizontalHeaderLabels(
        {QStringLiteral("Κωδικός"), QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Τηλέφωνο")});
    QHeaderView header(Qt::Horizontal);
    header.setModel(&captions);
    header.resize(420, 24);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as made", [] {}},
        {"another caption",
         [&] { captions.setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("Πατρώνυμο"))); }},
        {"sorted", [&] {
             header.setSortIndicatorShown(true);
             header.setSortIndicator(1, Qt::AscendingOrder);
         }},
        {"sorted the other way", [&] { header.setSortIndicator(1, Qt::DescendingOrder); }},
        {"a wider section", [&] { header.resizeSection(0, 160); }},
        {"bold", [&] {
             QFont bold = header.font();
             bold.setBold(true);
             header.setFont(bold);
         }},
        {"a caption cut short", [&] {
             header.setTextElideMode(Qt::ElideRight);
             header.resizeSection(1, 40);
         }},
        {"moved", [&] { header.moveSection(2, 0); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectPaintedAsThePlainStyle(header, what);
    }
}

// A tool button whose text, picture, look or state changed is drawn anew,
// never from the picture of the button as it was.
TEST(ProgramStyle, ToolButtonsFromTheirPicturesAreTheStylesOwn)
{
    QPixmapCache::clear();
    QToolButton button;
    button.setText(QStringLiteral("Τρόποι Αναζήτησης (Ctrl+T)"));
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button.setAutoRaise(true);
    QPixmap picture(16, 16);
    picture.fill(QColor(30, 140, 60));
    button.setIcon(QIcon(picture));
    button.resize(button.sizeHint());
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as made", [] {}},
        {"another text", [&] { button.setText(QStringLiteral("Refresh")); }},
        {"another picture", [&] {
             picture.fill(QColor(200, 40, 40));
             button.setIcon(QIcon(picture));
         }},
        {"disabled", [&] { button.setEnabled(false); }},
        {"pressed", [&] {
             button.setEnabled(true);
             button.setDown(true);
         }},
        {"checked", [&] {
             button.setDown(false);
             button.setCheckable(true);
             button.setChecked(true);
         }},
        {"the text under the picture", [&] {
             button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
             button.resize(button.sizeHint());
         }},
        {"bold", [&] {
             QFont bold = button.font();
             bold.setBold(true);
             button.setFont(bold);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectPaintedAsThePlainStyle(button, what);
    }
}

// `element` as `style` draws it with `option` for `widget`, over `background`,
// at an offset inside the picture, clipped to `clip` when given.
template <class Option>
QImage primitiveOf(QStyle& style, QStyle::PrimitiveElement element, const Option& option, const QWidget* widget,
                   const QColor& background, const QRegion& clip = QRegion())
{
    QImage picture(option.rect.size() + QSize(14, 9), QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    QPainter painter(&picture);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    Option placed = option;
    const QPoint offset(7, 4);
    placed.rect.translate(offset);
    if constexpr (std::is_same_v<Option, QStyleOptionTabWidgetFrame>) {
        placed.tabBarRect.translate(offset);
        placed.selectedTabRect.translate(offset);
    }
    style.drawPrimitive(element, &placed, &painter, widget);
    return picture;
}

// A window's frame and a panel's frame drawn from the pictures of their
// edges look as the style draws them, the inside left as it was; another
// state, size, line width or colour is drawn anew, never from the pictures
// of the frame as it was.
TEST(ProgramStyle, FramesFromTheirPicturesAreTheStylesOwn)
{
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 300, 180);
    frame.palette = QApplication::palette();
    frame.state = QStyle::State_Enabled | QStyle::State_Active;
    frame.lineWidth = 4;
    frame.midLineWidth = 1;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"active", [] {}},
        {"inactive", [&] { frame.state &= ~QStyle::State_Active; }},
        {"wider", [&] { frame.rect.setWidth(420); }},
        {"lower", [&] { frame.rect.setHeight(40); }},
        {"sunken, one line", [&] {
             frame.state |= QStyle::State_Sunken;
             frame.lineWidth = 1;
             frame.midLineWidth = 0;
         }},
        {"another colour", [&] { frame.palette.setColor(QPalette::Window, QColor(120, 60, 160)); }},
        {"small as a grip", [&] { frame.rect.setSize(QSize(5, 3)); }},
    };
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    // Clipped around a control inside the frame and across the frame's left edge.
    const QRegion around = QRegion(0, 0, 500, 200) - QRegion(40, 30, 100, 60) - QRegion(0, 60, 20, 15);
    for (const QStyle::PrimitiveElement element : {QStyle::PE_FrameWindow, QStyle::PE_Frame})
        for (const auto& [what, change] : changes) {
            change();
            for (const QRegion& clip : {QRegion(), around}) {
                const QImage expected = primitiveOf(*plain, element, frame, nullptr, QColor(40, 120, 60), clip);
                EXPECT_TRUE(primitiveOf(cached, element, frame, nullptr, QColor(40, 120, 60), clip) == expected)
                    << element << " " << what << ", first drawing";
                EXPECT_TRUE(primitiveOf(cached, element, frame, nullptr, QColor(40, 120, 60), clip) == expected)
                    << element << " " << what << ", from the pictures";
            }
        }
}

// A tab control's pane, as tall as a window's body, drawn from the pictures
// of its edges and filled with its inside's colour, looks as the style draws
// it, clipped or not; another state, size, shape, selected tab or colour is
// drawn anew, never from the pictures of the last.
TEST(ProgramStyle, TabPanesFromTheirPicturesAreTheStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    // Clipped around two controls on the pane, one across its left edge.
    const QRegion around = QRegion(0, 0, 700, 600) - QRegion(40, 30, 100, 60) - QRegion(0, 200, 30, 70)
                           - QRegion(200, 90, 120, 250);

    QStyleOptionTabWidgetFrame pane;
    pane.rect = QRect(0, 22, 520, 400);
    pane.palette = QApplication::palette();
    pane.state = QStyle::State_Enabled | QStyle::State_Active;
    pane.shape = QTabBar::RoundedNorth;
    pane.lineWidth = 2;
    pane.tabBarRect = QRect(2, 0, 480, 22);
    pane.selectedTabRect = QRect(2, 0, 40, 22);
    pane.tabBarSize = QSize(480, 22);
    const std::pair<const char*, std::function<void()>> paneChanges[] = {
        {"active", [] {}},
        {"inactive", [&] { pane.state &= ~QStyle::State_Active; }},
        {"taller", [&] { pane.rect.setHeight(560); }},
        {"another tab selected", [&] { pane.selectedTabRect = QRect(42, 0, 60, 22); }},
        {"tabs below", [&] { pane.shape = QTabBar::RoundedSouth; }},
        {"another colour", [&] { pane.palette.setColor(QPalette::Window, QColor(120, 60, 160)); }},
        {"translucent", [&] { pane.palette.setColor(QPalette::Window, QColor(120, 60, 160, 120)); }},
        {"disabled", [&] { pane.state &= ~QStyle::State_Enabled; pane.palette.setCurrentColorGroup(QPalette::Disabled); }},
    };
    // Over a colour of its own and over the window's, whose light greys show
    // a pixel of a translucent line composed in another order.
    const QColor backgrounds[] = {QColor(40, 120, 60), QApplication::palette().color(QPalette::Window)};
    for (const auto& [what, change] : paneChanges) {
        change();
        for (const QColor& background : backgrounds)
            for (const QRegion& clip : {QRegion(), around}) {
                const QImage expected = primitiveOf(*plain, QStyle::PE_FrameTabWidget, pane, nullptr, background, clip);
                EXPECT_TRUE(primitiveOf(cached, QStyle::PE_FrameTabWidget, pane, nullptr, background, clip) == expected)
                    << what << " over " << qPrintable(background.name()) << ", first drawing";
                EXPECT_TRUE(primitiveOf(cached, QStyle::PE_FrameTabWidget, pane, nullptr, background, clip) == expected)
                    << what << " over " << qPrintable(background.name()) << ", from the pictures";
            }
    }
}

} // namespace
