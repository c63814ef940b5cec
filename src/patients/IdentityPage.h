// The base of the patient window's three identity pages. A page declares its
// controls as a table of data (name, kind, caption, bound column of Asthen,
// frame and grid cell); the base builds them into the owner window's control
// table, so the window's load, change check, save and view-mode disabling
// cover them, and lays them out in the page's frames.
//
// Talking to the patient window:
// - created by name (ClassRegistry) with the window as owner; built before the
//   window reads its row, or loaded from that row when built afterwards;
// - the date edits XAYEAR, XACOME (general data page) and XASAKDATE (habits
//   page) are unbound RIGHTSLE date edits: property "value" is a QDate, the
//   null date for an empty edit; the window finds them with findChild by name;
// - the general data page's SHOWAGE() is invokable by name.
#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include "framework/ControlTable.h"

class QGridLayout;
class VELTOWINDOW;
struct ChoiceEntry;

class IdentityPage : public QWidget {
    Q_OBJECT
public:
    // The value of a control as the window stores it (by control name).
    Q_INVOKABLE QVariant FIELDGET(const QString& control) const;
    // Puts a value into a control as the user would: a combo picks the row of
    // that stored value, an edit gets the text, a box its tick.
    Q_INVOKABLE void FIELDPUT(const QString& control, const QVariant& value);

protected:
    enum class Piece { Frame, Label, Text, Number, Check, Combo, Memo, Date, Button };

    // One row of a page's control table. The frame is the name of a Frame row
    // declared before (nullptr: the page itself); row and column are the cell
    // in that frame's grid.
    struct Control {
        const char* name;
        Piece piece;
        const char* caption = nullptr; // Greek
        const char* column = nullptr;  // bound column of Asthen
        const char* frame = nullptr;
        int row = 0;
        int col = 0;
        int rowSpan = 1;
        int colSpan = 1;
        bool ownSpec = true;                         // the column's field descriptor
        const QList<ChoiceEntry>* choices = nullptr; // combo rows {text, code}
    };

    explicit IdentityPage(QObject* owner);

    // Builds the controls in the order given (which is the tab order).
    void buildControls(const QList<Control>& controls);
    // Loads the controls from the window's row when it was read before the
    // page was built, disables them in view mode, translates the captions.
    void finishPage();
    QWidget* pageControl(const QString& name) const;
    VELTOWINDOW* dataWindow() const { return m_window; }

private:
    QWidget* makeBound(const Control& control, QWidget* parent);
    QWidget* makeSharedMemo(const Control& control, QWidget* parent);

    VELTOWINDOW* m_window = nullptr;
    ControlTable m_ownTable; // when the owner is no data window (nothing then saves)
    QList<QWidget*> m_made;
    ControlTable& table();
};
