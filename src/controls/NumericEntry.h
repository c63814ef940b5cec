// Keystroke-exact entry of numbers (and "99:99" times) in a field edit: the
// text always has the picture's full width with the number at its right end,
// so digits grow and shrink on the left and the decimal separator keeps its
// column. One call applies one keystroke to the text, selection and flags.
#pragma once

#include <QString>
#include <functional>

// Reads a number as the program writes it: leading blanks, a sign, digits and
// the program's decimal separator; reading stops at anything else.
double runtimeVal(const QString& text);

// The Insert key's toggle, shared by every edit: true (the state at start)
// means that digits overwrite in edits whose overwrite setting is 1 or 2.
inline bool NumericOverwriteToggle = true;

class NumericEntry {
public:
    enum class Message { KeyDown, Char };
    // Key-down codes as the numbers the entry compares (a typed character
    // is compared by its own code: "." shares 0x2E with Delete, and so on).
    static constexpr int KeyBack = 8, KeyEnd = 0x23, KeyHome = 0x24, KeyLeft = 0x25,
                         KeyRight = 0x27, KeyDelete = 0x2E;

    struct Settings {
        std::function<QString(double)> transform; // the number through the field's picture
        QString picture;
        int decimals = -1;     // the field's decimals; -1: counted from the picture
        bool timeType = false; // "99:99" time text instead of a number
        int overWrite = 0;     // the edit's overwrite setting (1 and 2 follow the toggle)
        QString currencySymbol;
        QString skipChars; // dropped when a number is read back from text
    };
    struct State {
        QString text;
        int selStart = 0;
        int selEnd = 0;
        bool replaceAll = false;   // the next character replaces the whole number
        bool minusPending = false; // the next digit makes the number negative
    };

    // Applies one keystroke. Returns true when it was rejected (the caller beeps).
    static bool process(State& state, const Settings& settings, Message message, int key,
                        bool shift = false);
    // The text normalised to the picture; `factor` -1 changes the sign.
    static QString setField(const QString& text, double factor, const Settings& settings,
                            bool& minusPending);
    static int decimalsOf(const Settings& settings);
};
