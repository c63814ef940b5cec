/*
 * Fills a dialog built from a resource with a help text in bold on a pale yellow ground. The
 * constructor does all the setting up, and SHOW then runs the dialog modally until it is closed.
 */
#include "dialogs/HelpTextDialog.h"

#include <QPushButton>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/RichEdit.h"

DLGVELTOHELP::DLGVELTOHELP(QWidget* owner, const QString& helpText) : QDialog(owner)
{
    setObjectName(QStringLiteral("DLGVELTOHELP"));
    DialogResource::build(this, QStringLiteral("DLGVeltoHelp"));
    m_text = DialogResource::control<RICHEDIT>(this, QStringLiteral("HELPTEXT"));
    if (m_text) {
        QFont font = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 8);
        font.setBold(true);
        m_text->setFont(font);
        m_text->document()->setDefaultFont(font);
        QPalette colours = m_text->palette();
        colours.setColor(QPalette::Base, QColor(255, 255, 226));
        m_text->setPalette(colours);
        m_text->setReadOnly(true);
        // Set after setReadOnly, which puts in interaction flags of its own; the other way round,
        // selecting text with the keyboard would be lost.
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_text->setTEXTVALUE(helpText);
    }
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
        connect(ok, &QPushButton::clicked, this, &DLGVELTOHELP::OKBUTTON);
    setWindowTitle(greekOrEnglish(QStringLiteral("Βοήθεια"), QStringLiteral("Help")));
}

int DLGVELTOHELP::SHOW()
{
    return runModal(*this);
}

void DLGVELTOHELP::OKBUTTON()
{
    accept();
}
