// The simple toolbar of a window with a menu: each button is the menu item of
// the same event name, so pressing it is choosing that item. Buttons are added
// one by one with their picture and tooltip; they show pictures only.
#pragma once

#include "menus/menu/VeltoToolbarBase.h"

class VELTOTOOLBAR : public VELTOTOOLBARBASE {
    Q_OBJECT
public:
    // The menu gives the command ids; it stays the window's.
    VELTOTOOLBAR(QWidget* owner, VELTOMENU* menu);

    VELTOMENU* OMENU() const { return OLINKEDMENU(); }

    void ADDSEPARATOR();
    // `image` numbers the toolkit's standard toolbar pictures (100 new,
    // 2 edit, 121 delete, ...). An event name the menu does not know still
    // adds the button, without a command.
    void ADDITEM(int image, const QVariant& event, const QString& tooltip);
    // Inserts before the button of an item; appends when the menu does not
    // know that item or it has no button.
    void INSERTITEM(const QVariant& before, int image, const QVariant& event,
                    const QString& tooltip);

    virtual void POSTINIT() {}
    virtual void PREPARECUSTOMITEMS() {}

    // The picture number of the program's strip that stands for a standard
    // toolbar picture; numbers without a counterpart get a number of their own
    // above the strip (no picture).
    static int pictureOf(int standardImage);

protected:
    void POSTCREATE(std::optional<int> width = std::nullopt) override;
    void NEWITEM(const QVariant& before, int image, const QVariant& event, const QString& tooltip);

private:
    void showDefinition();
    QVector<int> m_definition;
};

// The record-window toolbar of this family: new, edit; delete; cut, copy,
// paste; then print and media viewer, added hidden and disabled.
class VELTOSTANDARDMENUTOOLBAR : public VELTOTOOLBAR {
    Q_OBJECT
public:
    VELTOSTANDARDMENUTOOLBAR(QWidget* owner, VELTOMENU* menu);
};
