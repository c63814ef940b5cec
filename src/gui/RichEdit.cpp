#include "gui/RichEdit.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QIODevice>
#include <QSaveFile>

#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

RICHEDIT::RICHEDIT(QWidget* owner) : QTextEdit(owner)
{
    setAcceptRichText(true);
}

QString RICHEDIT::TEXTVALUE() const
{
    return rtf::writeString(*document());
}

void RICHEDIT::setTEXTVALUE(const QString& value)
{
    rtf::read(*document(), value);
}

QTextCursor RICHEDIT::selectionOrWord() const
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

void RICHEDIT::RTFSETBOLD(const QVariant& on)
{
    if (on.metaType().id() != QMetaType::Bool)
        return;
    ___SETATTRIBUTE(1, on.toBool());
}

void RICHEDIT::___SETATTRIBUTE(int attribute, bool on)
{
    if (attribute != 1)
        return;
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
    QColor colour = current.foreground().style() == Qt::NoBrush
                        ? palette().color(QPalette::Text)
                        : current.foreground().color();
    QColorDialog colours(colour, this);
    if (runModal(colours) == QDialog::Accepted && colours.selectedColor().isValid())
        colour = colours.selectedColor();

    QTextCharFormat format;
    format.setFontFamilies({chosen.family()});
    if (chosen.pointSizeF() > 0)
        format.setFontPointSize(chosen.pointSizeF());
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
    if (!file->isSequential())
        file->seek(file->size());
    const QByteArray bytes =
        format == 1 ? toPlainText().toUtf8() : rtf::write(*document());
    return file->write(bytes) == bytes.size();
}

bool RICHEDIT::SAVETOFILEUNICODE(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = toPlainText();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    file.write(bytes);
    return file.commit();
}

TOLVARIN_REGISTER_CLASS(RICHEDIT, QTextEdit, QWidget)
