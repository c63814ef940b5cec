// The button configuration of a toolbar band: every button it may show, the
// definition that says which of them it shows and in which order, and the
// display options (large icons, button style, text to the right).
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class VELTOMENU;
class VELTOTOOLBARBASE;

// Button style 0x40: the caption shows beside the icon while texts are to the right.
inline constexpr int BTNS_SHOWTEXT = 0x40;

struct ToolbarButton {
    int number = 0;    // picture number; names the button in a definition
    int commandId = 0; // the id of the menu item with the same event name
    QString caption;
    QString tooltip;
    int style = 0;
};

class VELTOTOOLBARCONFIG {
public:
    // Button style 1 (icons only) until set; large icons on.
    explicit VELTOTOOLBARCONFIG(VELTOMENU* menu, int buttonWidth = 0);

    VELTOMENU* MENU() const;

    // An event name becomes the menu's item id of that name (0 when the menu
    // lacks it); without a menu an event name adds nothing. An empty caption
    // takes the tooltip.
    void ADDBUTTON(int number, const QVariant& eventOrId, const QString& caption,
                   const QString& tooltip, int style = 0);
    const QVector<ToolbarButton>& buttons() const { return m_buttons; }
    const ToolbarButton* buttonByNumber(int number) const;
    const ToolbarButton* buttonByCommand(int commandId) const;

    QVector<int> DEFAULT() const { return m_default; }
    void setDEFAULT(const QVector<int>& definition) { m_default = definition; }
    // The definition shown: the last one assigned, else the default.
    QVector<int> DEFINITION() const { return m_hasDefinition ? m_definition : m_default; }
    void setDEFINITION(const QVector<int>& definition);
    // Shows the default definition.
    void RESET();

    bool LARGEICONS() const { return m_largeIcons; }
    void setLARGEICONS(bool large);
    // 0 text only, 1 icons only, 2 icons and text.
    int BUTTONSTYLE() const { return m_buttonStyle; }
    void setBUTTONSTYLE(int style);
    int BUTTONWIDTH() const { return m_buttonWidth; }
    bool TEXTTORIGHT = false;

    // Attaches the configuration to its toolbar and fills the band.
    void INITIALIZE(VELTOTOOLBARBASE* toolbar);
    // Fills the band again with the settings as they are.
    void refill() { rebuild(); }

private:
    void rebuild();

    QPointer<VELTOMENU> m_menu;
    VELTOTOOLBARBASE* m_toolbar = nullptr;
    QVector<ToolbarButton> m_buttons;
    QVector<int> m_default;
    QVector<int> m_definition;
    bool m_hasDefinition = false;
    bool m_largeIcons = true;
    int m_buttonStyle = 1;
    int m_buttonWidth = 0;
};
