// RIGHTSLE: the single-line edit of the data windows. Its field descriptor
// decides how it shows and reads its value: numbers right-aligned in their
// picture with keystroke-exact entry, dates in their picture with the keypad
// +/- and the calendar, "99:99" times, and texts no longer than the field.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <memory>

#include "controls/DateRange.h"
#include "controls/FieldControl.h"
#include "controls/FormattedString.h"
#include "controls/NumericEntry.h"

class QAbstractItemView;
class SLEBUTTON;

class RIGHTSLE : public QLineEdit, public FieldControl {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    enum class Kind { Date, Numeric, Time, Other };

    explicit RIGHTSLE(QWidget* owner = nullptr);
    ~RIGHTSLE() override;

    // Field descriptor and value.
    void setFieldSpec(std::shared_ptr<FIELDSPEC> spec) override;
    void UPDATEFIELDSPEC(std::shared_ptr<FIELDSPEC> spec);
    QVariant controlValue() const override;
    void setControlValue(const QVariant& value) override;
    QVariant VALUE() const { return controlValue(); }
    QString TRIMVALUE() const;
    QString ZEROPAD() const;
    // The edit's picture (also written into the field descriptor).
    void setPicture(const QString& picture);
    QString picture() const { return m_picture; }
    Kind kind() const;
    // The formatted string of a picture (its template, empty text and deletions).
    virtual std::unique_ptr<RIGHTSLEFORMATTEDSTRING> CREATEFORMATTEDSTRING(const QString& picture);
    // A text normalised to the edit's number format; `factor` -1 changes the sign.
    QString SETFIELD(const QString& text, double factor);
    QString CURRENCYSYMBOL();
    int CURRENCYPOSITION() const { return NCURRENCYPOSITION; }

    // Settings that accept only true, as the windows assign them.
    void setPROCESSARROWKEYS(bool on) {
        if (on)
            LIGNOREARROWKEYS = false;
    }
    void setPROCESSENTERKEY(bool on) {
        if (on)
            LIGNOREENTERKEY = false;
    }
    void setOBEYFOCUS(bool on) {
        if (on)
            LOBEYFOCUS = true;
    }
    void setDOUBLEASTODAY(bool on) {
        if (on)
            LDOUBLEASTODAY = true;
    }
    void setREADONLY(bool on);
    void ENABLE();
    void DISABLE();

    // Inside button at the right end, with a picture of the program's.
    void ASSIGNIMAGE(const QString& bitmapName);
    SLEBUTTON* PB() const;
    // Registers the edit for its window's resize alignment (values of
    // OwnerAlignment); the inside button follows the edit.
    void setOWNERALIGNMENT(int value);
    // Moves the edit (and its button) and registers the alignment anew.
    void setORIGIN(const QPoint& origin);
    int NOWNERALIGNMENT = 0;

    // What is wrong with the date typed (the message a date column refuses it
    // with: no such date, a year it cannot hold); empty for a date edit
    // holding a good date or none, and for every other edit.
    QString typedDateProblem() const;
    // At OK, the focus still in the edit: a date that typedDateProblem()
    // names is told and the edit takes the focus back, its text kept for
    // correction (leaving the edit empties a date outside the stored years).
    // True when it refused.
    bool refuseTypedDate();
    // The whole text selected, and the next digit typed replaces it.
    void selectForReplacing();

    virtual int PROCESSENTER();
    int PROCESSARROW(int key);
    bool RSLEPASTE();
    Q_INVOKABLE virtual void SHOWCALENDAR();
    Q_INVOKABLE virtual void SHOWCALC();
    // Places a popup next to the edit on the screen (above it when there is no room below).
    void SETORIGIN(QWidget* popup) const;

    // Numeric entry state, readable for tests and subclasses.
    bool replaceAll() const { return LREPLACEALL; }
    bool minusPending() const { return LMINUSPENDING; }

    int FocusSelect = 0; // 0 all, 1 the text, 2 start, 3 the last edit position
    int OverWrite = 0;   // 1 and 2: digits overwrite while the Insert toggle is off
    bool LOBEYFOCUS = true;
    bool LIGNOREENTERKEY = true;
    bool LIGNOREARROWKEYS = false;
    QString CSKIPCHARS;
    bool LDOUBLEASTODAY = false;
    QString CCURRENCYSYMBOL;
    int NCURRENCYPOSITION = 0;
    std::shared_ptr<WMDATERANGE> ODATERANGE;
    QList<CalendarHoliday> AHOLIDAY;
    bool LALIGNCALENDARLEFT = true;
    int FIRSTDAYOFTHEWEEK = 99;
    int NDIRECTION = 1;
    QString SYMMETHOD = QStringLiteral("SHOWCALENDAR");
    QString SYMCALCMETHOD = QStringLiteral("SHOWCALC");
    bool LSENDFROMBUTTON = false;
    QString SYMCALCCLASS = QStringLiteral("POPUPCALC");
    QString SYMCALANDARCLASS = QStringLiteral("DLGPECALENDAR");

Q_SIGNALS:
    void changed();
    // A whole date put in by the edit's own commands (the calendar, the
    // keypad's + and -, today), not by typing.
    void datePicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The calendar of a date edit, always (F4 and the date menu's command).
    void openCalendar();
    // The method named by SYMMETHOD (the inside button and double-click action).
    bool invokeNamed(const QString& method);
    // Handles the keys of the numeric entry; true when the key was consumed.
    bool numericKey(QKeyEvent* event);
    NumericEntry::Settings entrySettings() const;
    void applyEntry(NumericEntry::Message message, int key, bool shift);
    void CALKEYDOWN(int step);
    void setTextValue(const QString& text);
    void placeButton();
    // The grid whose cell editor this edit is, or null.
    QAbstractItemView* gridOfCellEditor() const;
    // A date left behind that does not exist or cannot be stored is refused.
    void judgeLeftDate();

    bool LREPLACEALL = false;
    bool LMINUSPENDING = false;
    QString m_picture;
    QPointer<SLEBUTTON> OPB;
    bool m_placingButton = false;
    bool m_plainF4Pressed = false; // F4 pressed without modifiers, not let go yet
};
