#include "dialogs/ReadyCommentsInsert.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "dialogs/ReadyComments.h"
#include "dialogs/TwoListSelectDialog.h"

namespace {

ReadyCommentsPicker& picker() {
    static ReadyCommentsPicker p;
    return p;
}

StandardRtfCommentsPicker& standardPicker() {
    static StandardRtfCommentsPicker p;
    return p;
}

// " - A - B " for the chosen texts, each trimmed; empty when nothing was chosen.
QString joined(const QStringList& comments) {
    QString a;
    for (const QString& c : comments)
        a += QStringLiteral(" - ") + c.trimmed();
    return a.isEmpty() ? a : a + QLatin1Char(' ');
}

// The comments for a place after `before`: with no text in front, without the leading " - ".
QString forPlaceAfter(const QString& before, const QStringList& comments) {
    const QString a = joined(comments);
    if (a.isEmpty())
        return a;
    if (before.trimmed().isEmpty())
        return a.mid(3);
    // Text in front ending with a blank needs no extra blank before the dash.
    return before.endsWith(QLatin1Char(' ')) ? a.mid(1) : a;
}

// Inserted through a cursor at the place in the text as it stands, so nothing
// around it changes (in a rich edit the formatting stays).
template <class Edit> void insertAt(Edit* edit, int position, const QStringList& comments) {
    const QString text = edit->toPlainText();
    const int at = qBound(0, position, int(text.size()));
    QTextCursor cursor(edit->document());
    cursor.setPosition(at);
    cursor.insertText(forPlaceAfter(text.left(at), comments));
    edit->setFocus();
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    // Once more after the memo's own handling of the focus, which puts its
    // caret at the start: the caret stays after the comments.
    const int after = cursor.position();
    QTimer::singleShot(0, edit, [edit, after] {
        QTextCursor end(edit->document());
        end.setPosition(qMin(after, edit->document()->characterCount() - 1));
        edit->setTextCursor(end);
        edit->ensureCursorVisible();
    });
}

// The two-list picker over the info's table, as the memo edits open it: fast
// mode, every user's texts, nothing chosen at the start.
std::optional<QStringList> pickInTwoLists(QWidget* owner, const ReadyCommentsInfo& info) {
    TwoListSelectParams params;
    params.caption = info.caption;
    params.tableClass = info.table;
    params.displayField = info.displayColumn;
    params.returnField = info.returnColumn;
    params.sqlMode = true;
    VELTOTWOLISTSELECTDIALOG dialog(owner, params);
    dialog.SETFASTMODE(true);
    runModal(dialog);
    QStringList texts;
    for (const QVariantList& row : std::as_const(dialog.ARETURNARRAY))
        texts << row.value(0).toString();
    return texts;
}

template <class Edit> void pickAndInsert(Edit* edit, int position, const ReadyCommentsInfo& info) {
    if (!edit || !info.isActive())
        return;
    const std::optional<QStringList> chosen =
        picker() ? picker()(edit->window(), info) : pickInTwoLists(edit->window(), info);
    if (chosen && !chosen->isEmpty())
        insertAt(edit, position, *chosen);
}

} // namespace

void setReadyCommentsPicker(ReadyCommentsPicker p) {
    picker() = std::move(p);
}

void setStandardRtfCommentsPicker(StandardRtfCommentsPicker p) {
    standardPicker() = std::move(p);
}

void VELTOGETREADYCOMMENTSEX(QPlainTextEdit* edit, int position, const ReadyCommentsInfo& info) {
    pickAndInsert(edit, position, info);
}

void VELTOGETREADYCOMMENTSRTFEX(QTextEdit* edit, int position, const ReadyCommentsInfo& info) {
    pickAndInsert(edit, position, info);
}

ReadyCommentsInfo agendaReadyComments() {
    return {QStringLiteral("BA_AJOBS"), QStringLiteral("BaName"), QStringLiteral("BaID"),
            greekOrEnglish(QStringLiteral("Ετοιμων σχολίων ατζέντας"), QStringLiteral("Ready ajenda comments"))};
}

void insertStandardRtfComments(QTextEdit* edit) {
    if (!edit)
        return;
    if (!standardPicker()) {
        VELTOGETREADYCOMMENTSRTF(edit);
        return;
    }
    const int caret = edit->textCursor().position();
    const std::optional<QStringList> chosen = standardPicker()(edit->window());
    if (chosen && !chosen->isEmpty())
        insertAt(edit, caret, *chosen);
}
