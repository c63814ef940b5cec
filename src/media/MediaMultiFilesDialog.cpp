/*
 * Asks for the values to write into several documents and reports only those the user touched. The
 * constructor ties a flag to the user-edit signal of each field, and values() turns the flags into
 * optionals that MediaStore::updateDocuments() reads, an empty one leaving its column alone.
 * fill() loads the two boxes and clears any choice in them, so it belongs before the user starts.
 */
#include "media/MediaMultiFilesDialog.h"

#include <QPushButton>

#include "controls/EscControls.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "fields/FieldCatalogue.h"
#include "gui/DialogResource.h"

namespace {

// Adding the first item to an empty box selects it, so the selection is removed at the end;
// otherwise the first category would appear chosen.
void fillCombo(QComboBox* combo, const QVariantList& rows) {
    combo->clear();
    for (const QVariant& row : rows) {
        const QVariantList pair = row.toList();
        combo->addItem(pair.value(0).toString(), pair.value(1).toLongLong());
    }
    combo->setCurrentIndex(-1);
}

qint64 comboValue(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

} // namespace

DLGMEDIAMULTIFILES::DLGMEDIAMULTIFILES(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DLGMediaMultiFiles"));
    using DialogResource::control;
    m_date = control<ESCRIGHTSLE>(this, QStringLiteral("DDATE"));
    m_user = control<ESCCOMBOBOX>(this, QStringLiteral("DUSERID"));
    m_category = control<ESCCOMBOBOX>(this, QStringLiteral("DCATEGORYID"));
    m_comment = control<QLineEdit>(this, QStringLiteral("DCOMMENT"));
    m_date->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
    m_date->setControlValue(practiceNow().date());
    // textEdited comes from typing, not from text set by code, so the preset date does not count
    // as set. With textChanged, later changes made by code would count too.
    connect(m_date, &QLineEdit::textEdited, this, [this] { m_dateSet = true; });
    // activated answers a choice by the user, even of the entry already shown, and not the
    // setCurrentIndex() in fill(). Picking the preset user again therefore writes that user to the
    // rows.
    connect(m_user, &QComboBox::activated, this, [this] { m_userSet = true; });
    connect(m_category, &QComboBox::activated, this, [this] { m_categorySet = true; });
    connect(m_comment, &QLineEdit::textEdited, this, [this] { m_commentSet = true; });
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DLGMEDIAMULTIFILES::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DLGMEDIAMULTIFILES::CANCELBUTTON);
    if (GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK)
        setWindowTitle(QStringLiteral("Update selected files"));
    POSTINIT();
    m_category->setFocus();
}

void DLGMEDIAMULTIFILES::fill(const QVariantList& categories, const QVariantList& users, qint64 user) {
    fillCombo(m_category, categories);
    fillCombo(m_user, users);
    // An id that is not in the list gives index -1 and leaves the box empty.
    m_user->setCurrentIndex(m_user->findData(user));
}

QDate DLGMEDIAMULTIFILES::DDATE() const {
    return m_date->controlValue().toDate();
}

qint64 DLGMEDIAMULTIFILES::DCATEGORYID() const {
    return comboValue(m_category);
}

qint64 DLGMEDIAMULTIFILES::DUSERID() const {
    return comboValue(m_user);
}

QString DLGMEDIAMULTIFILES::DCOMMENT() const {
    return m_comment->text().trimmed();
}

// A cleared date still fills its optional, with an invalid QDate that the store writes as NULL.
MediaDocumentValues DLGMEDIAMULTIFILES::values() const {
    MediaDocumentValues values;
    if (m_dateSet)
        values.date = DDATE();
    if (m_categorySet)
        values.category = DCATEGORYID();
    if (m_userSet)
        values.user = DUSERID();
    if (m_commentSet)
        values.comment = DCOMMENT();
    return values;
}

void DLGMEDIAMULTIFILES::OKBUTTON() {
    LOKPRESSED = true;
    accept();
}

void DLGMEDIAMULTIFILES::CANCELBUTTON() {
    reject();
}
