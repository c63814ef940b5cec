/*
 * Builds the icon-only buttons and the picture labels used beside map addresses. The buttons are
 * dressed once, in their constructors, and the Esc forms add the escape rule to an already dressed
 * button. The labels keep the name of their icon class and draw the picture anew from it at each
 * resize.
 */
#include "maps/AddressButtons.h"

#include <QResizeEvent>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "gui/IconClasses.h"

namespace {

void dressAddressButton(QPushButton* button, const char* iconClass, const QString& greekTip,
                        const QString& englishTip)
{
    button->setText(QString());
    // createIcon can return null; the button then has neither text nor image, and the tooltip
    // alone explains it.
    if (const auto icon = createIcon(QString::fromLatin1(iconClass)))
        button->setIcon(icon->icon);
    button->setToolTip(greekOrEnglish(greekTip, englishTip));
}

} // namespace

VELTOSEARCHADDRESSBUTTON::VELTOSEARCHADDRESSBUTTON(QWidget* owner) : QPushButton(owner)
{
    dressAddressButton(this, "ICON_ADDRESS_16_256",
                       QStringLiteral("Αναζήτηση ΤΚ, στίγματος και πλήρους διεύθυνσης"),
                       QStringLiteral("Search PC, map point and full address"));
}

VELTOCLEARADDRESSBUTTON::VELTOCLEARADDRESSBUTTON(QWidget* owner) : QPushButton(owner)
{
    dressAddressButton(this, "CANCELICON", QStringLiteral("Καθάρισμα ΤΚ, στίγματος και πλήρους διεύθυνσης"),
                       QStringLiteral("Clear PC, map point and full address"));
}

ESCVELTOSEARCHADDRESSBUTTON::ESCVELTOSEARCHADDRESSBUTTON(QWidget* owner) : VELTOSEARCHADDRESSBUTTON(owner)
{
    installEscapeRule(this);
}

ESCVELTOCLEARADDRESSBUTTON::ESCVELTOCLEARADDRESSBUTTON(QWidget* owner) : VELTOCLEARADDRESSBUTTON(owner)
{
    installEscapeRule(this);
}

MapFixedIcon::MapFixedIcon(QWidget* owner, const QString& iconClass) : QLabel(owner)
{
    setAlignment(Qt::AlignCenter);
    setIconClass(iconClass);
}

// The picture is a square on the shorter side, at least 16 pixels: a 40 by 24 label asks for 24.
// An icon class that yields nothing clears the label.
void MapFixedIcon::setIconClass(const QString& iconClass)
{
    m_iconClass = iconClass;
    const auto icon = createIcon(iconClass);
    const int side = std::max(16, std::min(width(), height()));
    setPixmap(icon ? icon->icon.pixmap(side, side) : QPixmap());
}

// The size at construction is rarely the final one, so the pixmap is made again here. The argument
// is the field itself, which makes the assignment in setIconClass a harmless self-assignment.
void MapFixedIcon::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    setIconClass(m_iconClass);
}

VELTOFIXEDICONMAP::VELTOFIXEDICONMAP(QWidget* owner) : MapFixedIcon(owner, QStringLiteral("ICON_MAP_16_256")) {}

VELTOFIXEDICONVADOZEZ::VELTOFIXEDICONVADOZEZ(QWidget* owner)
    : MapFixedIcon(owner, QStringLiteral("ICON_VADOZEZ_16_256"))
{
}

// MapFixedIcon has no entry: its constructor also needs an icon class, while the classes here can
// be made from an owner alone.
TOLVARIN_REGISTER_CLASS(VELTOSEARCHADDRESSBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOCLEARADDRESSBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOSEARCHADDRESSBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTOCLEARADDRESSBUTTON, QPushButton, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOFIXEDICONMAP, QLabel, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOFIXEDICONVADOZEZ, QLabel, QWidget)
