/*
 * Edits one memo text in a modal dialog and hands it back through public members. The constructor
 * builds the controls from a resource, wires the buttons and loads the text and the stored font
 * size. OKBUTTON copies the edit back into CMEMOTEXT, while cancelling leaves that member as it
 * was passed in. NCURRENTFONTSIZE links the zoom buttons, SETFONTSIZE and the registry pair. For
 * ready comments, eventFilter notes a text position at the right-button press, and the context
 * menu's action later passes it to the insert routine.
 */
#include "dialogs/MemoZoomDialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"

namespace {
const QString kFontSizeValue = QStringLiteral("MemoDefaultFontSize");
}

// The zoom buttons look the current size up by exact match, so a size that is not listed here,
// such as 13, has index -1 and they leave it unchanged.
const QVector<int>& VELTOMEMOZOOMDIALOG::fontLadder()
{
    static const QVector<int> ladder{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return ladder;
}

VELTOMEMOZOOMDIALOG::VELTOMEMOZOOMDIALOG(QWidget* owner, const QString& memoText,
                                         const QString& caption,
                                         const ReadyCommentsInfo& readyComments)
    : QDialog(owner), CMEMOTEXT(memoText), CDIALOGCAPTION(caption),
      AREADYCOMMENTSINFO(readyComments), LREADYCOMMENTS_ACTIVE(readyComments.isActive())
{
    setObjectName(QStringLiteral("VELTOMEMOZOOMDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoMemoZoomDialog"));
    m_edit = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("MEMOTEXT"));
    const auto bind = [this](const char* name, void (VELTOMEMOZOOMDIALOG::*slot)()) {
        if (auto* b = DialogResource::control<QPushButton>(this, QString::fromLatin1(name))) {
            // Keeps these buttons from becoming the dialog's default button when they take the
            // focus.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, slot);
        }
    };
    bind("OKBUTTON", &VELTOMEMOZOOMDIALOG::OKBUTTON);
    bind("CANCELBUTTON", &VELTOMEMOZOOMDIALOG::CANCELBUTTON);
    bind("ZOOMINBUTTON", &VELTOMEMOZOOMDIALOG::ZOOMINBUTTON);
    bind("ZOOMOUTBUTTON", &VELTOMEMOZOOMDIALOG::ZOOMOUTBUTTON);
    for (const char* name : {"ZOOMINBUTTON", "ZOOMOUTBUTTON"}) {
        if (auto* b = DialogResource::control<QPushButton>(this, QString::fromLatin1(name))) {
            QFont f = DialogResource::fontFor(QStringLiteral("Microsoft Sans Serif"), 10);
            f.setBold(true);
            b->setFont(f);
        }
    }
    m_edit->setPlainText(CMEMOTEXT);
    setWindowTitle(CDIALOGCAPTION);
    // A scroll area's mouse events arrive at its viewport, so a filter on the edit itself would
    // not see the right-button press.
    m_edit->viewport()->installEventFilter(this);
    if (LREADYCOMMENTS_ACTIVE) {
        m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_edit, &QWidget::customContextMenuRequested, this,
                &VELTOMEMOZOOMDIALOG::showContextMenu);
        m_edit->setToolTip(greekOrEnglish(
            QStringLiteral("Με δεξί κλικ του ποντικιού, μπορείτε ταχύτατα να ενθέσετε κείμενο "
                           "απο τα έτοιμα σχόλια"),
            QStringLiteral("Right-click, to quickly insert predifined comments")));
    } else {
        m_edit->setContextMenuPolicy(Qt::NoContextMenu);
        m_edit->setToolTip(QString());
    }
    LOADFROMREGISTRY();
    SETFONTSIZE();
    SETCURSORTOEND();
}

int VELTOMEMOZOOMDIALOG::SHOW()
{
    return runModal(*this);
}

bool VELTOMEMOZOOMDIALOG::eventFilter(QObject* watched, QEvent* event)
{
    // The noted position is the caret, or the start of a selection, not the point under the mouse.
    // The press still goes on to the edit through the base class.
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_edit->setFocus();
        NLASTSTARTPOS = m_edit->textCursor().selectionStart();
    }
    return QDialog::eventFilter(watched, event);
}

void VELTOMEMOZOOMDIALOG::showContextMenu(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu(pos));
    auto* ready = new QAction(
        greekOrEnglish(QStringLiteral("Ενθεση Σχολίων"), QStringLiteral("Ready Made Comments")),
        menu.get());
    ready->setObjectName(QStringLiteral("SXOLIOBUTTON"));
    connect(ready, &QAction::triggered, this, &VELTOMEMOZOOMDIALOG::SXOLIOBUTTON);
    // The new action goes before the first standard entry. That entry is then at index 1, so the
    // separator lands between the two.
    menu->insertAction(menu->actions().value(0), ready);
    menu->insertSeparator(menu->actions().value(1));
    menu->exec(m_edit->viewport()->mapToGlobal(pos));
}

void VELTOMEMOZOOMDIALOG::LOADFROMREGISTRY()
{
    NCURRENTFONTSIZE = VELTOGETINTREGISTRYVALUE(kFontSizeValue, 8, 8);
}

void VELTOMEMOZOOMDIALOG::SAVETOREGISTRY()
{
    VELTOSETINTREGISTRYVALUE(kFontSizeValue, NCURRENTFONTSIZE);
}

void VELTOMEMOZOOMDIALOG::SETFONTSIZE()
{
    QFont f = DialogResource::fontFor(QStringLiteral("Microsoft Sans Serif"), NCURRENTFONTSIZE);
    // QFont needs a point size above zero; NCURRENTFONTSIZE itself is not corrected here.
    f.setPointSize(qMax(1, NCURRENTFONTSIZE));
    f.setBold(false);
    m_edit->setFont(f);
}

void VELTOMEMOZOOMDIALOG::ZOOMINBUTTON()
{
    const QVector<int>& ladder = fontLadder();
    const qsizetype i = ladder.indexOf(NCURRENTFONTSIZE);
    // From 12 the size goes to 14; at 72, the last step, it stays.
    if (i >= 0 && i + 1 < ladder.size())
        NCURRENTFONTSIZE = ladder.at(i + 1);
    SETFONTSIZE();
}

void VELTOMEMOZOOMDIALOG::ZOOMOUTBUTTON()
{
    const QVector<int>& ladder = fontLadder();
    const qsizetype i = ladder.indexOf(NCURRENTFONTSIZE);
    if (i > 0)
        NCURRENTFONTSIZE = ladder.at(i - 1);
    SETFONTSIZE();
}

void VELTOMEMOZOOMDIALOG::OKBUTTON()
{
    // The members are set before accept(), because a listener to its signals may already read
    // them. The font size is stored only on this path, so cancelling drops a zoom made in the
    // dialog.
    CMEMOTEXT = m_edit->toPlainText();
    LOKPRESSED = true;
    SAVETOREGISTRY();
    accept();
}

void VELTOMEMOZOOMDIALOG::CANCELBUTTON()
{
    LOKPRESSED = false;
    reject();
}

void VELTOMEMOZOOMDIALOG::SETCURSORTOEND()
{
    m_edit->setFocus();
    QTextCursor cursor = m_edit->textCursor();
    // A text of nothing but blanks puts the caret at the start, so typing begins in front of the
    // blanks.
    cursor.movePosition(CMEMOTEXT.trimmed().isEmpty() ? QTextCursor::Start : QTextCursor::End);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void VELTOMEMOZOOMDIALOG::SELECTREADYCOMMENTS()
{
    if (LREADYCOMMENTS_ACTIVE)
        VELTOGETREADYCOMMENTSEX(m_edit, NLASTSTARTPOS, AREADYCOMMENTSINFO);
}
