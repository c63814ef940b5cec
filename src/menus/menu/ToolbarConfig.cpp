/*
 * Holds the buttons a toolbar may show apart from the definition, the list of picture numbers to
 * be shown. Until INITIALIZE attaches a toolbar, changes are only stored; afterwards a new
 * definition or icon size refills the band, while a new button style only calls applyButtonLook.
 */
#include "menus/menu/ToolbarConfig.h"

#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"

VELTOTOOLBARCONFIG::VELTOTOOLBARCONFIG(VELTOMENU* menu, int buttonWidth)
    : m_menu(menu), m_buttonWidth(buttonWidth) {}

VELTOMENU* VELTOTOOLBARCONFIG::MENU() const {
    return m_menu;
}

void VELTOTOOLBARCONFIG::ADDBUTTON(int number, const QVariant& eventOrId, const QString& caption,
                                   const QString& tooltip, int style) {
    int commandId = 0;
    if (eventOrId.typeId() == QMetaType::QString) {
        if (!m_menu)
            return;
        // Names are looked up in capitals.
        commandId = m_menu->GETITEMID(eventOrId.toString().toUpper());
    } else if (eventOrId.canConvert<int>()) {
        commandId = eventOrId.toInt();
    } else {
        return;
    }
    m_buttons.append({number, commandId, caption.isEmpty() ? tooltip : caption, tooltip, style});
}

// The pointer goes into m_buttons, so it must not be kept across a later ADDBUTTON, which may move
// the elements.
const ToolbarButton* VELTOTOOLBARCONFIG::buttonByNumber(int number) const {
    for (const ToolbarButton& b : m_buttons)
        if (b.number == number)
            return &b;
    return nullptr;
}

const ToolbarButton* VELTOTOOLBARCONFIG::buttonByCommand(int commandId) const {
    for (const ToolbarButton& b : m_buttons)
        if (b.commandId == commandId)
            return &b;
    return nullptr;
}

void VELTOTOOLBARCONFIG::setDEFINITION(const QVector<int>& definition) {
    m_definition = definition;
    m_hasDefinition = true;
    rebuild();
}

// The flag, not an empty list, decides whether the default counts: an empty definition that was
// assigned shows no buttons.
void VELTOTOOLBARCONFIG::RESET() {
    m_definition.clear();
    m_hasDefinition = false;
    rebuild();
}

void VELTOTOOLBARCONFIG::setLARGEICONS(bool large) {
    if (large == m_largeIcons)
        return;
    m_largeIcons = large;
    rebuild();
}

void VELTOTOOLBARCONFIG::setBUTTONSTYLE(int style) {
    if (style == m_buttonStyle)
        return;
    m_buttonStyle = style;
    if (m_toolbar)
        m_toolbar->applyButtonLook();
}

void VELTOTOOLBARCONFIG::INITIALIZE(VELTOTOOLBARBASE* toolbar) {
    // The first toolbar stays attached; later calls do nothing.
    if (m_toolbar || !toolbar)
        return;
    m_toolbar = toolbar;
    rebuild();
}

void VELTOTOOLBARCONFIG::rebuild() {
    if (m_toolbar)
        m_toolbar->fillBand(DEFINITION());
}
