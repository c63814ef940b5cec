/*
 * Moves RTF between strings, files and a text edit's document, and lets the user change bold, font
 * and colour. A value that exceeds a bound of the RTF layer takes another path: it is parked in a
 * dynamic property of the edit, and the document shows a note instead. From then on that property,
 * not the document, is what reading the value back returns, until a different value is loaded.
 * Formatting goes through text cursors, which are copies but edit the shared document.
 */
#include "gui/RichEdit.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QIODevice>
#include <QSaveFile>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

namespace {

// Dynamic properties keep this state on the edit itself, so it works for a plain QTextEdit as well
// as for RICHEDIT and goes away with the widget.
const char* const kHeldValue = "tolvarinHeldValue";
const char* const kHeldReadOnly = "tolvarinReadOnlyBeforeHeld";

QString boundText(rtf::Fit fit, bool english)
{
    switch (fit) {
    // The shift turns bytes into whole megabytes: 4194304 >> 20 gives 4.
    case rtf::Fit::TooLarge:
        return english ? QStringLiteral("more than %1 MB").arg(rtf::kMaxReadSize >> 20)
                       : QStringLiteral("πάνω από %1 MB").arg(rtf::kMaxReadSize >> 20);
    case rtf::Fit::TooManyParagraphs:
        return english ? QStringLiteral("more than %1 paragraphs").arg(rtf::kMaxParagraphs)
                       : QStringLiteral("πάνω από %1 παραγράφους").arg(rtf::kMaxParagraphs);
    case rtf::Fit::TooManyListItems:
        return english ? QStringLiteral("more than %1 paragraphs of lists").arg(rtf::kMaxListParagraphs)
                       : QStringLiteral("πάνω από %1 παραγράφους σε λίστες").arg(rtf::kMaxListParagraphs);
    default:
        return english ? QStringLiteral("more than %1 characters").arg(rtf::kMaxCharacters)
                       : QStringLiteral("πάνω από %1 χαρακτήρες").arg(rtf::kMaxCharacters);
    }
}

// The field as the user knows it: the edit's name and its window's title.
QString fieldOf(const QTextEdit& edit, bool english)
{
    const QString name = edit.accessibleName().isEmpty() ? edit.objectName() : edit.accessibleName();
    const QString title = edit.window() ? edit.window()->windowTitle() : QString();
    QString field = QStringLiteral("«") + name + QStringLiteral("»");
    // An edit that is itself a top-level window is its own window(), so no title is added.
    if (!title.isEmpty() && edit.window() != &edit)
        field += (english ? QStringLiteral(" of the window «") : QStringLiteral(" του παραθύρου «")) + title +
                 QStringLiteral("»");
    return field;
}

} // namespace

bool showRichValue(QTextEdit& edit, const QString& value, bool plainText)
{
    const QVariant held = edit.property(kHeldValue);
    if (held.isValid() && held.toString() == value)
        return false; // kept already, and the user told
    // Undone before the new value is read. If a second oversized value follows the first, the
    // read-only state saved below is then the edit's own, not the one forced by the first hold.
    // Setting an invalid QVariant removes the property.
    if (held.isValid()) {
        edit.setReadOnly(edit.property(kHeldReadOnly).toBool());
        edit.setProperty(kHeldValue, QVariant());
    }
    const rtf::Fit fit = plainText ? rtf::readPlain(*edit.document(), value) : rtf::read(*edit.document(), value);
    if (fit == rtf::Fit::Fits)
        return true;
    edit.setProperty(kHeldReadOnly, edit.isReadOnly());
    edit.setProperty(kHeldValue, value);
    edit.setReadOnly(true);
    const bool english = GLFORCEENGLISH;
    const QString field = fieldOf(edit, english);
    // The value is parked before the note goes in, so a textChanged handler that asks for the
    // value gets the held one, not the note.
    edit.setPlainText(english ? QStringLiteral("(The text of this field is not shown: it holds %1. It is kept as it is.)")
                                    .arg(boundText(fit, true))
                              : QStringLiteral("(Το κείμενο του πεδίου δεν εμφανίζεται: έχει %1. Μένει όπως είναι.)")
                                    .arg(boundText(fit, false)));
    // The two-argument arg() fills both places in one pass, so a "%2" inside a field name or title
    // stays as it is.
    MSGBOX(english ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           english ? QStringLiteral("The text of the field %1 holds %2, more than the program shows. It is not shown, "
                                    "and it is kept as it is.")
                         .arg(field, boundText(fit, true))
                   : QStringLiteral("Το κείμενο του πεδίου %1 έχει %2, περισσότερα απ' όσα δείχνει η εφαρμογή. Δεν "
                                    "εμφανίζεται και μένει όπως είναι.")
                         .arg(field, boundText(fit, false)),
           QStringLiteral("!"), QStringLiteral("O"));
    return false;
}

std::optional<QString> heldRichValue(const QTextEdit& edit)
{
    // Validity, not emptiness, tells whether something is held.
    const QVariant held = edit.property(kHeldValue);
    if (!held.isValid())
        return std::nullopt;
    return held.toString();
}

RICHEDIT::RICHEDIT(QWidget* owner) : QTextEdit(owner)
{
    setAcceptRichText(true);
}

QString RICHEDIT::TEXTVALUE() const
{
    if (const std::optional<QString> held = heldRichValue(*this))
        return *held;
    return rtf::writeString(*document());
}

void RICHEDIT::setTEXTVALUE(const QString& value)
{
    showRichValue(*this, value);
}

QTextCursor RICHEDIT::selectionOrWord() const
{
    // Selecting the word changes only this copy; the selection the user sees stays. With no word
    // at the caret the cursor comes back without a selection, which callers must handle.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

void RICHEDIT::RTFSETBOLD(const QVariant& on)
{
    // The type is checked because toBool() would also accept numbers and strings, such as 1 or
    // "true".
    if (on.metaType().id() != QMetaType::Bool)
        return;
    ___SETATTRIBUTE(1, on.toBool());
}

void RICHEDIT::___SETATTRIBUTE(int attribute, bool on)
{
    if (attribute != 1)
        return;
    // Only the weight is set, so merging leaves face, size, italics and colour alone. Without a
    // selection it goes into the format for text typed next.
    QTextCharFormat bold;
    bold.setFontWeight(on ? QFont::Bold : QFont::Normal);
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(bold);
    else
        mergeCurrentCharFormat(bold);
}

void RICHEDIT::RTFCHANGEFONT()
{
    QTextCursor cursor = selectionOrWord();
    const QTextCharFormat current = cursor.charFormat();
    QFontDialog fonts(current.font(), this);
    if (runModal(fonts) != QDialog::Accepted)
        return;
    const QFont chosen = fonts.selectedFont();
    // NoBrush means the text has no colour of its own and is painted in the palette's, so the
    // dialog opens with that.
    QColor colour = current.foreground().style() == Qt::NoBrush
                        ? palette().color(QPalette::Text)
                        : current.foreground().color();
    QColorDialog colours(colour, this);
    if (runModal(colours) == QDialog::Accepted && colours.selectedColor().isValid())
        colour = colours.selectedColor();

    QTextCharFormat format;
    format.setFontFamilies({chosen.family()});
    // pointSizeF() is -1 for a font sized in pixels; the size is then left out and the text keeps
    // its own.
    if (chosen.pointSizeF() > 0)
        format.setFontPointSize(chosen.pointSizeF());
    // Weights are reduced to the two that ___SETATTRIBUTE uses: DemiBold (600) becomes Normal,
    // Black (900) becomes Bold.
    format.setFontWeight(chosen.weight() >= QFont::Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chosen.italic());
    format.setFontUnderline(chosen.underline());
    format.setFontStrikeOut(chosen.strikeOut());
    format.setForeground(colour);
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    else
        mergeCurrentCharFormat(format);
}

bool RICHEDIT::APPENDTOFILE(QIODevice* file, int format) const
{
    if (!file || !file->isOpen() || !file->isWritable())
        return false;
    // A sequential device, such as a pipe or socket, has no position to move; writing there
    // already adds at the end.
    if (!file->isSequential())
        file->seek(file->size());
    const QByteArray bytes =
        format == 1 ? toPlainText().toUtf8() : rtf::write(*document());
    // A short write, or -1 on error, gives false. The file stays open for the caller.
    return file->write(bytes) == bytes.size();
}

bool RICHEDIT::SAVETOFILEUNICODE(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves an existing file untouched. A failed write is remembered and makes commit() return
    // false, so write() needs no check of its own.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = toPlainText();
    // Goes by UTF-16 unit, low byte first: Α (U+0391) becomes 91 03. A character beyond U+FFFF is
    // two units, written in their order.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    file.write(bytes);
    return file.commit();
}

TOLVARIN_REGISTER_CLASS(RICHEDIT, QTextEdit, QWidget)
