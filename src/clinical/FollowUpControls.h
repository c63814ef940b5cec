// The follow-up pages of the patient window declare their controls as data:
// one FollowUpPageDef per page, its controls in creation (tab) order. One
// builder (FollowUpPage) turns a definition into widgets bound by column to the
// page's table; nothing is laid out by hand.
#pragma once

#include <QList>

#include "model/FixedArrays.h"

enum class FollowUpPiece {
    Frame,   // a group box; later rows name it as their frame
    Label,   // fixed text
    Text,    // single-line text edit
    Number,  // a number in the program's field edit (RIGHTSLE) over its column's
             // field type (its length and decimals): right-aligned in its picture,
             // typed keystroke by keystroke (tested against the value ranges on
             // pages that do)
    Check,   // check box
    Combo,   // drop-down list: `lookup` array or `choices`
    Memo,    // multi-line edit
    Date,    // date edit
    Button,  // push button: runs the page's operation of its own name
    Tabs,    // a tab control; its pages are TabPage rows naming it as their frame
    TabPage, // one page of a Tabs row; later rows name it as their frame
};

struct FollowUpControl {
    const char* name;                             // control name as the page knows it (EXSN, XEXDATE)
    FollowUpPiece piece;
    const char* caption = nullptr;                // Greek text of a label, frame, box, button or tab
    const char* column = nullptr;                 // bound column of the page's table; nullptr: unbound
    const char* frame = nullptr;                  // a Frame / TabPage row declared before; nullptr: the page
    int row = 0;                                  // cell in the frame's grid
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    const char* lookup = nullptr;                 // combo rows from LOOKUPARRAY(lookup), e.g. "DOCTOR"
    const QList<ChoiceEntry>* choices = nullptr;  // combo rows from a fixed list {text, code}
};

struct FollowUpPageDef {
    const char* className;     // TABCONTROLEXETAS: the class name the patient window creates
    const char* tableClass;    // EXETAS
    const char* dateColumn;    // ExDate (shown in the unbound date edit X + column)
    const char* doctorColumn;  // ExDoctor (bound to the doctor list of the same name)
    int gridKind;              // kind handed to RELATEDTABBROWSERSETUP
    const char* focusAfterNew; // EXSN; nullptr: the focus stays where it was
    QList<FollowUpControl> controls;
};
