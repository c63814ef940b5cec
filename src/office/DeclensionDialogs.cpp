/*
 * Runs two modal dialogs that edit the grammatical cases of a name held in a record. The base
 * constructor builds the controls and connects the buttons; each derived constructor then fills
 * its choice box and calls SETFIELDPROPERTIES, which names the columns and loads the record. The
 * chosen sex or gender gates both OK and the suggestion: without it a message appears and nothing
 * is saved or suggested. OK puts the values into the record and closes the dialog, while the
 * suggestion changes only boxes that are still empty.
 */
#include "office/DeclensionDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "menus/translator/VeltoTranslator.h"
#include "office/GreekDeclension.h"

namespace {

void fillChoices(QComboBox* box, const QList<QPair<QString, int>>& choices) {
    // The blank entry carries an invalid QVariant, by which refuseWithoutChoice recognises a
    // missing choice. It must stay at index 0, where selectCode falls back.
    box->addItem(QString(), QVariant()); // no choice yet
    for (const auto& [text, code] : choices)
        box->addItem(text, code);
}

QVariant chosenCode(const QComboBox* box) {
    return box->currentData();
}

void selectCode(QComboBox* box, const QVariant& code) {
    // A null or blank code selects the blank entry. An unknown one, say 7, makes findData return
    // -1, which qMax turns into 0 as well, so the user has to choose again.
    const int index = code.isNull() || code.toString().trimmed().isEmpty() ? 0 : box->findData(code.toInt());
    box->setCurrentIndex(qMax(0, index));
}

// True means a choice exists and the caller may go on. Otherwise the user gets the message, and
// the focus lands on the box that needs an answer.
bool refuseWithoutChoice(QComboBox* box, const QString& greek, const QString& english) {
    if (chosenCode(box).isValid())
        return true;
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), greekOrEnglish(greek, english),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    box->setFocus();
    return false;
}

// Keeps whatever the user typed or the record held. A box containing only blanks counts as filled.
void fillIfEmpty(QLineEdit* box, const QString& value) {
    if (box->text().isEmpty())
        box->setText(value);
}

} // namespace

QList<QPair<QString, int>> declensionSexChoices() {
    // The codes are those the declension functions expect and those stored in the record, so
    // changing one affects both. There is no neuter for a person, unlike for a company.
    return {{greekOrEnglish(QStringLiteral("Άνδρας"), QStringLiteral("Male")), declension::Masculine},
            {greekOrEnglish(QStringLiteral("Γυναίκα"), QStringLiteral("Female")), declension::Feminine}};
}

QList<QPair<QString, int>> declensionGenderChoices() {
    return {{greekOrEnglish(QStringLiteral("Αρσενικό"), QStringLiteral("Masculine")), declension::Masculine},
            {greekOrEnglish(QStringLiteral("Θηλυκό"), QStringLiteral("Feminine")), declension::Feminine},
            {greekOrEnglish(QStringLiteral("Ουδέτερο"), QStringLiteral("Neuter")), declension::Neuter}};
}

// ---------------------------------------------------------------- shared

DeclensionDialog::DeclensionDialog(QWidget* owner, RecordAccess record, const char* resource,
                                   const QString& caption)
    : QDialog(owner), m_record(std::move(record)) {
    // The controls have to exist before the lookups below can find them.
    DialogResource::build(this, QLatin1String(resource));
    const auto button = [this](const char* name) {
        return DialogResource::control<QPushButton>(this, QLatin1String(name));
    };
    if (const auto wizard = createIcon(QStringLiteral("WIZZARDICON")))
        button("SUGGESTBUTTON")->setIcon(wizard->icon);
    button("SUGGESTBUTTON")->setIconSize(QSize(20, 20));
    button("SUGGESTBUTTON")->setToolTip(
        greekOrEnglish(QStringLiteral("Πρόταση πτώσεων"), QStringLiteral("Suggest the cases")));
    connect(button("OKBUTTON"), &QPushButton::clicked, this, &DeclensionDialog::OKBUTTON);
    connect(button("SUGGESTBUTTON"), &QPushButton::clicked, this, &DeclensionDialog::SUGGESTBUTTON);
    connect(button("CANCELBUTTON"), &QPushButton::clicked, this, &DeclensionDialog::CANCELBUTTON);
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    // Set after the resource and the translator have run, so the caller's caption is the title
    // that stays.
    setWindowTitle(caption);
}

QLineEdit* DeclensionDialog::edit(const char* name) const {
    return DialogResource::control<QLineEdit>(const_cast<DeclensionDialog*>(this), QLatin1String(name));
}

int DeclensionDialog::SHOW() {
    return runModal(*this);
}

void DeclensionDialog::OKBUTTON() {
    if (!DATAVALIDATION())
        return;
    // Reached only after a passed validation, so the flag stays false when OK is refused or the
    // dialog is left by Exit.
    LOKPRESSED = true;
    DATASAVE();
    accept();
}

void DeclensionDialog::SUGGESTBUTTON() {
    if (DATAVALIDATION())
        SUGGESTPTOSEIS();
}

void DeclensionDialog::CANCELBUTTON() {
    reject();
}

// ---------------------------------------------------------------- person

DLGNOUNSPERSON::DLGNOUNSPERSON(QWidget* owner, RecordAccess record)
    : DeclensionDialog(owner, std::move(record), "DLGNounsPerson",
                       QStringLiteral("Πτώσεις ονοματεπώνυμου προσώπου")) {
    setObjectName(QStringLiteral("DLGNOUNSPERSON"));
    m_sex = DialogResource::control<QComboBox>(this, QStringLiteral("SEXID"));
    fillChoices(m_sex, declensionSexChoices());
    // Called here because a virtual call in the base constructor would not reach this class's
    // override. The box must already be filled, since loading selects one of its entries.
    SETFIELDPROPERTIES();
}

// Outside edition 3 the two nominative names keep their current value. During construction that
// value is empty, so those boxes stay blank until the opener sets the names and calls this again.
void DLGNOUNSPERSON::SETFIELDPROPERTIES() {
    const bool edition3 = AppSettings.applicationId == 3;
    SFLD_FNAME_ONOMASTIKI = edition3 ? QStringLiteral("PERSONONOM") : SFLD_FNAME_ONOMASTIKI;
    SFLD_FNAME_AITIATIKI = QStringLiteral("NOUNFAITI");
    SFLD_FNAME_KLITIKI = QStringLiteral("NOUNFKLIT");
    SFLD_LNAME_ONOMASTIKI = edition3 ? QStringLiteral("PERSONEPON") : SFLD_LNAME_ONOMASTIKI;
    SFLD_LNAME_AITIATIKI = QStringLiteral("NOUNLAITI");
    SFLD_LNAME_KLITIKI = QStringLiteral("NOUNLKLIT");
    SFLD_SEXID = QStringLiteral("NOUNSEXID");
    DATALOAD();
}

void DLGNOUNSPERSON::DATALOAD() {
    if (!m_record.isBound())
        return;
    const auto value = [this](const QString& column) {
        // An empty column name stands for "not set", and the record is not asked for it.
        return column.isEmpty() ? QString() : m_record.get(column).toString().trimmed();
    };
    selectCode(m_sex, m_record.get(SFLD_SEXID));
    edit("FONOMASTIKI")->setText(value(SFLD_FNAME_ONOMASTIKI));
    edit("LONOMASTIKI")->setText(value(SFLD_LNAME_ONOMASTIKI));
    edit("FAITIATIKI")->setText(value(SFLD_FNAME_AITIATIKI));
    edit("LAITIATIKI")->setText(value(SFLD_LNAME_AITIATIKI));
    edit("FKLITIKI")->setText(value(SFLD_FNAME_KLITIKI));
    edit("LKLITIKI")->setText(value(SFLD_LNAME_KLITIKI));
}

void DLGNOUNSPERSON::DATASAVE() {
    if (!m_record.isBound())
        return;
    // Relies on the validation in OKBUTTON; called directly with the blank entry selected, this
    // would put an invalid value into the record.
    m_record.put(SFLD_SEXID, chosenCode(m_sex));
    m_record.put(SFLD_FNAME_AITIATIKI, edit("FAITIATIKI")->text());
    m_record.put(SFLD_LNAME_AITIATIKI, edit("LAITIATIKI")->text());
    m_record.put(SFLD_FNAME_KLITIKI, edit("FKLITIKI")->text());
    m_record.put(SFLD_LNAME_KLITIKI, edit("LKLITIKI")->text());
}

bool DLGNOUNSPERSON::DATAVALIDATION() {
    return refuseWithoutChoice(m_sex, QStringLiteral("Πρέπει να ορίσετε το Φύλο"),
                               QStringLiteral("You must define the Sex"));
}

void DLGNOUNSPERSON::SUGGESTPTOSEIS() {
    // With no choice this would become 0, which is no valid sex code; SUGGESTBUTTON therefore
    // validates first.
    const int sex = chosenCode(m_sex).toInt();
    const QString first = edit("FONOMASTIKI")->text().trimmed();
    if (!first.isEmpty()) {
        // "Γιώργος" with the masculine code gives "Γιώργο" for both cases: its ending -ος with the
        // accent on the second-to-last syllable has the same accusative and vocative.
        fillIfEmpty(edit("FAITIATIKI"), VELTONOUNSPTOSEIS(first, sex, declension::FirstName, declension::Accusative));
        fillIfEmpty(edit("FKLITIKI"), VELTONOUNSPTOSEIS(first, sex, declension::FirstName, declension::Vocative));
    }
    const QString last = edit("LONOMASTIKI")->text().trimmed();
    if (!last.isEmpty()) {
        fillIfEmpty(edit("LAITIATIKI"), VELTONOUNSPTOSEIS(last, sex, declension::Surname, declension::Accusative));
        fillIfEmpty(edit("LKLITIKI"), VELTONOUNSPTOSEIS(last, sex, declension::Surname, declension::Vocative));
    }
}

// ---------------------------------------------------------------- company

DLGNOUNSCOMPANY::DLGNOUNSCOMPANY(QWidget* owner, RecordAccess record)
    : DeclensionDialog(owner, std::move(record), "DLGNounsCompany", QStringLiteral("Πτώσεις ονομασίας εταιρίας")) {
    setObjectName(QStringLiteral("DLGNOUNSCOMPANY"));
    m_gender = DialogResource::control<QComboBox>(this, QStringLiteral("GENDERID"));
    fillChoices(m_gender, declensionGenderChoices());
    // Comes last for the same reason as in the person dialog: loading needs the filled gender box.
    SETFIELDPROPERTIES();
}

void DLGNOUNSCOMPANY::SETFIELDPROPERTIES() {
    // Only the nominative depends on the edition; an opener of another edition must name that
    // column and call this again.
    SFLD_ONOMASTIKI = AppSettings.applicationId == 3 ? QStringLiteral("CEPONIMIA") : SFLD_ONOMASTIKI;
    SFLD_GENIKI = QStringLiteral("NOUNGENIKI");
    SFLD_AITIATIKI = QStringLiteral("NOUNAITIAT");
    SFLD_GENDERID = QStringLiteral("NOUNGENDID");
    DATALOAD();
}

void DLGNOUNSCOMPANY::DATALOAD() {
    if (!m_record.isBound())
        return;
    const auto value = [this](const QString& column) {
        return column.isEmpty() ? QString() : m_record.get(column).toString().trimmed();
    };
    selectCode(m_gender, m_record.get(SFLD_GENDERID));
    edit("ONOMASTIKI")->setText(value(SFLD_ONOMASTIKI));
    edit("GENIKI")->setText(value(SFLD_GENIKI));
    edit("AITIATIKI")->setText(value(SFLD_AITIATIKI));
}

void DLGNOUNSCOMPANY::DATASAVE() {
    if (!m_record.isBound())
        return;
    // The nominative is left out: the user may alter it in its box to get other suggestions, but
    // the record keeps its own.
    m_record.put(SFLD_GENDERID, chosenCode(m_gender));
    m_record.put(SFLD_GENIKI, edit("GENIKI")->text());
    m_record.put(SFLD_AITIATIKI, edit("AITIATIKI")->text());
}

bool DLGNOUNSCOMPANY::DATAVALIDATION() {
    return refuseWithoutChoice(m_gender, QStringLiteral("Πρέπει να ορίσετε το Γένος"),
                               QStringLiteral("You must define the Gender"));
}

void DLGNOUNSCOMPANY::SUGGESTPTOSEIS() {
    const int gender = chosenCode(m_gender).toInt();
    // A name of several words contains blanks, which the declension does not accept, so both boxes
    // then receive the name unchanged as a starting point for the user.
    const QString name = edit("ONOMASTIKI")->text().trimmed();
    if (name.isEmpty())
        return;
    // A company's name declines by its gender: a feminine one is no woman's
    // surname that keeps its form.
    fillIfEmpty(edit("GENIKI"), VELTONOUNSPTOSEIS(name, gender, declension::CompanyName, declension::Genitive));
    fillIfEmpty(edit("AITIATIKI"), VELTONOUNSPTOSEIS(name, gender, declension::CompanyName, declension::Accusative));
}

