/*
 * Shows a caption and a text in a dialog built from a resource; SHOW runs it modally. The text
 * lives only in the edit control, so INFOTEXT and setINFOTEXT work on it directly.
 */
#include "dialogs/LastUpdateInfoDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ModalRunner.h"
#include "gui/DialogResource.h"

VELTOLASTUPDATEINFODIALOG::VELTOLASTUPDATEINFODIALOG(QWidget* owner, const QString& caption,
                                                     const QString& text)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("VELTOLASTUPDATEINFODIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoLastUpdateInfoDialog"));
    m_text = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("INFOTEXT"));
    if (m_text)
        m_text->setReadOnly(true);
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
        connect(ok, &QPushButton::clicked, this, &VELTOLASTUPDATEINFODIALOG::OKBUTTON);
    setWindowTitle(caption);
    setINFOTEXT(text);
}

// Without the control the text reads as empty and setting it does nothing, so callers need no
// check.
QString VELTOLASTUPDATEINFODIALOG::INFOTEXT() const
{
    return m_text ? m_text->toPlainText() : QString();
}

void VELTOLASTUPDATEINFODIALOG::setINFOTEXT(const QString& text)
{
    if (m_text)
        m_text->setPlainText(text);
}

int VELTOLASTUPDATEINFODIALOG::SHOW()
{
    return runModal(*this);
}

void VELTOLASTUPDATEINFODIALOG::OKBUTTON()
{
    accept();
}
