// The rich-text edit of memo windows and dialogs (`RICHEDIT`): a QTextEdit
// whose value is RTF through the program's RTF layer, with bold for the
// selection, the font and colour dialogs, appending its content to an open
// file and saving it as Unicode text with a byte-order mark.
#pragma once

#include <QTextEdit>
#include <QVariant>
#include <optional>

class QIODevice;

// A memo value into a rich-text edit, within the RTF layer's bounds
// (rtf::read): RTF, or plain text when `plainText`. A value past them is not
// shown: the edit keeps it as it is (heldRichValue gives it back in place of
// the document, so saving loses nothing), shows a note in its place,
// read-only, and the user is told which field it is. True when shown.
bool showRichValue(QTextEdit& edit, const QString& value, bool plainText = false);
// The value an edit keeps unshown, if any.
std::optional<QString> heldRichValue(const QTextEdit& edit);

class RICHEDIT : public QTextEdit {
    Q_OBJECT
public:
    explicit RICHEDIT(QWidget* owner = nullptr);

    // The content as RTF; assigning reads RTF, or plain text when it is not RTF.
    QString TEXTVALUE() const;
    void setTEXTVALUE(const QString& value);

    // Bold on or off for the selection (or the word at the caret); anything
    // but a logical does nothing.
    void RTFSETBOLD(const QVariant& on);
    // Attribute 1 is bold; any other number changes nothing.
    void ___SETATTRIBUTE(int attribute, bool on);
    // The font dialog, then the colour dialog, for the selection (or the word
    // at the caret), opened with its face, size, style and colour. A cancelled
    // font dialog changes nothing; a cancelled colour dialog keeps the colour.
    void RTFCHANGEFONT();
    // Appends the content to an open file: format 2 RTF, 1 plain text (UTF-8).
    // False for a file that is not open for writing.
    bool APPENDTOFILE(QIODevice* file, int format = 2) const;
    // Writes the plain text as UTF-16 little-endian with the bytes FF FE in
    // front; false (and no file) when it cannot be written.
    bool SAVETOFILEUNICODE(const QString& fileName) const;

private:
    QTextCursor selectionOrWord() const;
};
