// Ready comments (preset texts of a table) put into a memo or rich-text edit
// at the place of the user's right-click, and the hook through which the
// pickers are reached: the two-list picker of a given table, and the
// standard rich-text picker of the agenda comments. Without a picker of its
// own (a test's) a memo's comments are chosen in the two-list dialog.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QTextEdit;
class QWidget;

struct ReadyCommentsInfo {
    QString table;
    QString displayColumn;
    QString returnColumn;
    QString caption;
    bool isActive() const { return !table.isEmpty(); }
};

// The chosen texts in the order of the selected list; nothing when cancelled.
// The two-list dialog over the info's table unless one is installed.
using ReadyCommentsPicker =
    std::function<std::optional<QStringList>(QWidget* owner, const ReadyCommentsInfo& info)>;
void setReadyCommentsPicker(ReadyCommentsPicker picker);
// The standard rich-text picker (the agenda comments of the current user).
using StandardRtfCommentsPicker = std::function<std::optional<QStringList>(QWidget* owner)>;
void setStandardRtfCommentsPicker(StandardRtfCommentsPicker picker);

// The picker for `edit` with its table; the chosen comments go in at
// `position` (the selection start at the last right-click, a place in the
// text as it stands): " - " joins them and separates them from text in front,
// one blank follows them. Cancel or no choice changes nothing.
void VELTOGETREADYCOMMENTSEX(QPlainTextEdit* edit, int position, const ReadyCommentsInfo& info);
void VELTOGETREADYCOMMENTSRTFEX(QTextEdit* edit, int position, const ReadyCommentsInfo& info);
// The practice's ready comments (the agenda comments table) for the memos of
// the data windows.
ReadyCommentsInfo agendaReadyComments();
// The standard rich-text comments at the caret: through the picker installed
// with setStandardRtfCommentsPicker, else the ready-comments dialog.
void insertStandardRtfComments(QTextEdit* edit);
