/*
 * Shows one RTF text in a large rich edit and writes it back to CRTFTEXT when OK is pressed. The
 * constructor builds the controls from the resource, loads the text and places the caret; SHOW
 * then runs the dialog modally. A right-click stores its place in NLASTSTARTPOS, which
 * SELECTREADYCOMMENTS later uses as the insertion point.
 */
#include "dialogs/RtfZoomDialog.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTextCursor>

#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/RichEdit.h"

VELTORTFZOOMDIALOG::VELTORTFZOOMDIALOG(QWidget* owner, const QString& rtfText,
                                       const QString& caption,
                                       const ReadyCommentsInfo& readyComments)
    : QDialog(owner), CRTFTEXT(rtfText), CDIALOGCAPTION(caption),
      AREADYCOMMENTSINFO(readyComments), LREADYCOMMENTS_ACTIVE(readyComments.isActive())
{
    setObjectName(QStringLiteral("VELTORTFZOOMDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoRTFZoomDialog"));
    m_edit = DialogResource::control<RICHEDIT>(this, QStringLiteral("RTFTEXT"));
    if (!m_edit) {
        // Without the registered rich edit the layout holds a plain QTextEdit.
        m_edit = new RICHEDIT(this);
        m_edit->setObjectName(QStringLiteral("RTFTEXT"));
    }
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"))) {
        // QDialog buttons are auto-default unless told otherwise, so without this Enter could
        // press one of them.
        ok->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, &VELTORTFZOOMDIALOG::OKBUTTON);
    }
    if (auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &VELTORTFZOOMDIALOG::CANCELBUTTON);
    }
    // The caption first: a text too large to show is named by it.
    setWindowTitle(CDIALOGCAPTION);
    m_edit->setTEXTVALUE(CRTFTEXT);
    // The filter sits on the viewport because a scroll area's mouse presses arrive there, not at
    // the edit itself.
    m_edit->viewport()->installEventFilter(this);
    if (!LREADYCOMMENTS_ACTIVE) {
        m_edit->setContextMenuPolicy(Qt::NoContextMenu);
        m_edit->setToolTip(QString());
    }
    SETCURSORTOEND();
}

int VELTORTFZOOMDIALOG::SHOW()
{
    return runModal(*this);
}

bool VELTORTFZOOMDIALOG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_edit->setFocus();
        // Read before the edit handles the press itself, so a selection still counts with its
        // start. Until the first right-click the place stays 0, the start of the text.
        NLASTSTARTPOS = m_edit->textCursor().selectionStart();
    }
    return QDialog::eventFilter(watched, event);
}

void VELTORTFZOOMDIALOG::OKBUTTON()
{
    CRTFTEXT = m_edit->TEXTVALUE();
    LOKPRESSED = true;
    accept();
}

void VELTORTFZOOMDIALOG::CANCELBUTTON()
{
    // CRTFTEXT is left alone, so the caller still finds the text it passed in.
    LOKPRESSED = false;
    reject();
}

void VELTORTFZOOMDIALOG::SETCURSORTOEND()
{
    m_edit->setFocus();
    QTextCursor cursor = m_edit->textCursor();
    // A text of nothing but blanks or empty lines counts as empty, so typing begins at the top
    // instead of below them.
    cursor.movePosition(m_edit->toPlainText().trimmed().isEmpty() ? QTextCursor::Start
                                                                  : QTextCursor::End);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void VELTORTFZOOMDIALOG::SUGGESTBUTTON()
{
    // This goes in at the current caret, not at NLASTSTARTPOS.
    insertStandardRtfComments(m_edit);
}

void VELTORTFZOOMDIALOG::SELECTREADYCOMMENTS()
{
    if (LREADYCOMMENTS_ACTIVE)
        VELTOGETREADYCOMMENTSRTFEX(m_edit, NLASTSTARTPOS, AREADYCOMMENTSINFO);
}
