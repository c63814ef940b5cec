/*
 * Edits one text modally, starting from the bound record's value and writing it back only on OK.
 * Without a record the text lives in the edit box alone, where the caller sets and reads it
 * through the XMEMO pair.
 */
#include "office/MemoEditDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "menus/translator/VeltoTranslator.h"

VELTOEDITMEMODIALOG::VELTOEDITMEMODIALOG(QWidget* owner, const QString& caption, RecordAccess record)
    : QDialog(owner), CDIALOGCAPTION(caption), m_record(std::move(record)) {
    setObjectName(QStringLiteral("VELTOEDITMEMODIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoEditMemoDialog"));
    m_memo = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("XMEMO"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character into the text.
    m_memo->setTabChangesFocus(true);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOEDITMEMODIALOG::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked,
            this, &VELTOEDITMEMODIALOG::CANCELBUTTON);
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    if (m_record.isBound())
        m_memo->setPlainText(m_record.get(QStringLiteral("XMEMO")).toString());
    LOKPRESSED = false;
    // Set after the translator has run, so the caller's caption stays.
    setWindowTitle(CDIALOGCAPTION);
    m_memo->setFocus();
}

QString VELTOEDITMEMODIALOG::XMEMO() const {
    return m_memo->toPlainText();
}

void VELTOEDITMEMODIALOG::XMEMO(const QString& value) {
    // Changes only the shown text; a bound record keeps its old value until OKBUTTON runs.
    m_memo->setPlainText(value);
}

int VELTOEDITMEMODIALOG::SHOW() {
    return runModal(*this);
}

void VELTOEDITMEMODIALOG::OKBUTTON() {
    LOKPRESSED = true;
    // A bound record takes the text; the owner stores its row.
    if (m_record.isBound())
        m_record.put(QStringLiteral("XMEMO"), XMEMO());
    accept();
}

void VELTOEDITMEMODIALOG::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}
