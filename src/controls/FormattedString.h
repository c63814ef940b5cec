// The formatted string of a field edit with a picture: the picture's template,
// the text buffer and the rules for deleting a range of template positions.
// Numbers right-aligned in their picture stay right-aligned when digits of the
// integer part are deleted, and a range across the decimal separator keeps the
// separator. A "$" picture turns into one with the locale's currency symbol.
#pragma once

#include <QChar>
#include <QString>
#include <functional>

class RIGHTSLEFORMATTEDSTRING {
public:
    // The currency symbol and where it stands: 0 before the number, 1 after it,
    // 2 before with one blank, 3 after with one blank.
    struct Currency {
        QString symbol;
        int position = 0;
    };

    // `type` is the field's type letter; `scrollMode` the edit's scroll mode
    // (2: the caret follows a deletion).
    RIGHTSLEFORMATTEDSTRING(const QString& picture, QChar type, QChar decimalSeparator,
                            QChar thousandsSeparator, int scrollMode = 0);

    static bool ISEDITTEMPLCHAR(QChar c);
    // The picture of a "$" picture with the currency symbol in place; other
    // pictures, and an empty symbol, leave the picture as it is.
    static QString currencyPicture(const QString& picture, const Currency& currency);

    QString picture() const { return m_picture; }
    void setPicture(const QString& picture);
    QString templ() const { return m_templ; }
    QString buffer() const { return m_buffer; }
    void setBuffer(const QString& text);

    bool IsEditPos(int pos) const;
    int PrevEditPos(int pos) const;

    // Deletes the positions start to end - 1 (start alone when end <= start).
    // Returns the caret position the edit takes afterwards, or -1 to leave it.
    int DELETESELECTION(int start, int end);

    // The text of an empty value in the current template. A "$" picture is
    // first rebuilt with the currency `currency` gives; `pictureChanged`
    // (when set) receives the new picture for the field descriptor.
    QString EMPTYVALUE(const std::function<Currency()>& currency = {},
                       const std::function<void(const QString&)>& pictureChanged = {});

private:
    // Removes the character of an edit position; the other edit positions on
    // the side of `fromLeft` move one step into the gap, a blank enters at the far end.
    void deleteChar(int pos, bool fromLeft);
    void deleteRange(int start, int last);

    QString m_creationPicture;
    QString m_picture;
    QString m_templ;
    QString m_buffer;
    QChar m_type;
    QChar m_decimal;
    QChar m_thousands;
    int m_scrollMode = 0;
};
