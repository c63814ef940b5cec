// Moving values between a window's declared controls and the current record
// of a DBF table: dates and logicals take the forms each side expects.
#pragma once

class ControlTable;
class VELTODBSERVER;

// Shows the current record in the controls (all marked unchanged); a text
// edit bound to a character field takes no more than the field holds.
void loadDbfRecord(ControlTable& controls, const VELTODBSERVER& table);
// Puts the values the user changed into the table's pending values.
void storeDbfChanges(const ControlTable& controls, VELTODBSERVER& table);
