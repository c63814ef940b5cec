/*
 * Gathers the values merged into a new document, offering defaults that the user can edit, and
 * explains the merge symbols. Most defaults come from the application object, which is asked by
 * method name, so an operation it lacks leaves its fields empty. Both value dialogs build their
 * controls first, then take the owner mark and id from extra, then fill the edits, because the
 * lookups need the id and the edits must exist. The general dialog keeps its result in the edits,
 * while the patient dialog copies its own into AMERGEVALUES on OK. LOKPRESSED tells the caller how
 * the dialog ended.
 */
#include "templates/generator/MergeValuesDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "gui/DialogResource.h"
#include "menus/translator/VeltoTranslator.h"
#include "office/GreekDeclension.h"

namespace {

// The blank at the end of each title is part of it: the name is joined straight on, and
// leadingTitle recognises a title only together with that blank.
const QString kMaleAttention = QStringLiteral("κου ");
const QString kFemaleAttention = QStringLiteral("κας ");
const QString kMaleSalutation = QStringLiteral("Αγαπητέ κύριε ");
const QString kFemaleSalutation = QStringLiteral("Αγαπητή κυρία ");
const QString kMaleAttentionEn = QStringLiteral("Mr. ");
const QString kFemaleAttentionEn = QStringLiteral("Md. ");
const QString kMaleSalutationEn = QStringLiteral("Dear Sir ");
const QString kFemaleSalutationEn = QStringLiteral("Dear Madam ");

// The title a value begins with, among those given; "" for none.
QString leadingTitle(const QString& value, const QStringList& titles) {
    // The first match wins. No title in the lists passed here is the beginning of another, so
    // their order does not change the result; a longer variant of an existing title would have to
    // come before it.
    for (const QString& title : titles)
        if (value.startsWith(title))
            return title;
    return {};
}

// Calls an operation of the application object; invalid when it has none.
QVariant applicationAnswer(const char* method, const QVariant& argument = {}, bool withArgument = false) {
    auto* app = dynamic_cast<QObject*>(applicationControl());
    // The signature must match exactly: an operation has to be invokable and take either nothing
    // or one QVariant, as in "GETDOCTMPLCOMPANYFAX(QVariant)". One declared with a qint64
    // parameter would count as absent.
    const QByteArray signature = QByteArray(method) + (withArgument ? "(QVariant)" : "()");
    // An absent operation is an ordinary case, not an error. The invalid QVariant turns into "", 0
    // or an empty list in the callers' conversions, so they need no test of their own.
    if (!app || app->metaObject()->indexOfMethod(signature.constData()) < 0)
        return {};
    // A direct call runs to its end before invokeMethod returns, so the answer is filled in when
    // it is read below. A queued call could not deliver a return value.
    QVariant answer;
    if (withArgument)
        QMetaObject::invokeMethod(app, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                                  Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(app, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer));
    return answer;
}

void connectButton(QWidget* dialog, const char* name, std::function<void()> slot) {
    // A button the resource does not have is passed over. The dialog is the context object of the
    // connection, so the slot, which captures the dialog, is dropped when the dialog is destroyed.
    if (auto* button = DialogResource::control<QPushButton>(dialog, QString::fromLatin1(name)))
        QObject::connect(button, &QPushButton::clicked, dialog, std::move(slot));
}

void buildDialog(QDialog* dialog, const QString& resource) {
    // The build has to come first, since the translator works on the captions of controls that
    // exist only after it. Captions set by a constructor after this call replace the translated
    // ones.
    DialogResource::build(dialog, resource);
    if (translatorWanted())
        VELTOTRANSLATOR(dialog).REPLACECAPTIONS();
}

} // namespace

const QStringList& greekGenitiveMonths() {
    // Built once, on the first call, and shared by reference afterwards. The position is the month
    // number less one, so December, month 12, stands at index 11.
    static const QStringList months{
        QStringLiteral("Ιανουαρίου"), QStringLiteral("Φεβρουαρίου"), QStringLiteral("Μαρτίου"),
        QStringLiteral("Απριλίου"),   QStringLiteral("Μαίου"),       QStringLiteral("Ιουνίου"),
        QStringLiteral("Ιουλίου"),    QStringLiteral("Αυγούστου"),   QStringLiteral("Σεπτεμβρίου"),
        QStringLiteral("Οκτωβρίου"),  QStringLiteral("Νοεμβρίου"),   QStringLiteral("Δεκεμβρίου")};
    return months;
}

QString templateMergeDate(const QDate& date) {
    // An invalid date has month 0, which would ask the list for index -1; the early return
    // prevents that and gives an empty merge value.
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + u' ' + greekGenitiveMonths().at(date.month() - 1) + u' ' +
           QString::number(date.year());
}

bool templatePatientSymbols() {
    return AppSettings.applicationId == 5 || AppSettings.applicationId == 7;
}

void showTemplateSymbols(QWidget* owner) {
    if (templatePatientSymbols()) {
        // The dialog lives on the stack and is destroyed as soon as SHOW returns, so this relies
        // on SHOW blocking until the user closes it.
        DLGDOCTMPLSYMBOLSPATIENT dialog(owner);
        dialog.SHOW();
    } else {
        DLGDOCTMPLSYMBOLS dialog(owner);
        dialog.SHOW();
    }
}

// --- DDSUGGESTDATA

DDSUGGESTDATA::DDSUGGESTDATA(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DDSUGGESTDATA"));
    buildDialog(this, QStringLiteral("DDSuggestData"));
    // The position in the list is the edit's number less one. A control that is not found still
    // takes its place as null, so the numbers of the others do not shift.
    for (int n = 1; n <= 6; ++n)
        m_values << DialogResource::control<QLineEdit>(this, QStringLiteral("VALUE%1").arg(n));
    m_female = DialogResource::control<QCheckBox>(this, QStringLiteral("CHECKPROSFONISI"));
    // Its text stands to the left of the box.
    m_female->setLayoutDirection(Qt::RightToLeft);
    // The clicked signal comes from the user's action and not from setChecked, so the reset
    // further down does not run this handler. The opening titles therefore need their own call.
    connect(m_female, &QCheckBox::clicked, this, [this] { CHANGEPROSFONISIGENDER(false); });
    connectButton(this, "OKBUTTON", [this] { OKBUTTON(); });
    connectButton(this, "CANCELBUTTON", [this] { CANCELBUTTON(); });
    VELTOTRANSLATE();
    LOKPRESSED = false;
    COWNERMARK = extra.value(0).toString();
    NOWNERID = extra.value(1).toLongLong();
    m_female->setChecked(false);
    // The order matters: the defaults put bare names into edits 4 and 6, and the opening call
    // after them sets the titles in front. The other way round, the defaults would overwrite the
    // titles.
    GETDEFAULTVALUES();
    CHANGEPROSFONISIGENDER(true);
    POSTINIT();
    m_values.first()->setFocus();
}

QLineEdit* DDSUGGESTDATA::edit(int n) const {
    // Numbers run from 1, as in the control names. A number out of range gives null, which VALUE
    // reads as "" and setVALUE ignores.
    return n >= 1 && n <= m_values.size() ? m_values.at(n - 1) : nullptr;
}

QString DDSUGGESTDATA::VALUE(int n) const {
    const QLineEdit* e = edit(n);
    return e ? e->text() : QString();
}

void DDSUGGESTDATA::setVALUE(int n, const QString& value) {
    if (QLineEdit* e = edit(n))
        e->setText(value);
}

void DDSUGGESTDATA::VELTOTRANSLATE() {
    // Applies only under forced English; otherwise the captions stay as the resource and the
    // translator left them. The array follows the order of the edits, so names[3], "Attention",
    // labels edit 4.
    if (!GLFORCEENGLISH)
        return;
    const char* names[] = {"Date", "Author", "Company", "Attention", "Fax", "Compellation"};
    for (int n = 1; n <= 6; ++n)
        if (auto* label = DialogResource::control<QLabel>(this, QStringLiteral("SC_VALUE%1").arg(n)))
            label->setText(QString::fromLatin1(names[n - 1]));
    m_female->setText(QStringLiteral("Female Compellation"));
}

void DDSUGGESTDATA::GETDEFAULTVALUES() {
    const int app = AppSettings.applicationId;
    const bool edition = app == 1 || app == 2 || app == 3;
    setVALUE(1, templateMergeDate(practiceNow().date()));
    // Emptied before the early return, so an edition other than 1, 2 or 3 shows the date alone and
    // no text from an earlier call.
    for (int n = 2; n <= 6; ++n)
        setVALUE(n, QString());
    if (!edition)
        return;
    setVALUE(2, applicationAnswer("GETDOCTMPLSIGNATURE").toString());
    // Only the mark "@" with a positive id leads to the contact lookups. For another owner the
    // user gets the date and the author and fills in the rest.
    if (COWNERMARK == QLatin1String("@") && NOWNERID > 0) {
        const QString contact = applicationAnswer("GETDOCTMPLLASTANDFIRST", NOWNERID, true).toString();
        setVALUE(3, applicationAnswer("GETDOCTMPLCOMPANYNAME", NOWNERID, true).toString());
        setVALUE(4, MAKEPROSFONISEIS(contact, 4));
        setVALUE(5, applicationAnswer("GETDOCTMPLCOMPANYFAX", NOWNERID, true).toString());
        setVALUE(6, MAKEPROSFONISEIS(contact, 6));
    }
}

QString DDSUGGESTDATA::MAKEPROSFONISEIS(const QString& name, int mode) {
    // The first word is taken as the surname and the first letter after it as the initial, so the
    // name must come surname first. "Παπαδόπουλος Γιώργος" splits at index 12 into "Παπαδόπουλος"
    // and "Γ". A single word has no initial, and mode 4 then returns the declined surname without
    // the ". " part.
    const QString text = name.trimmed();
    const int blank = text.indexOf(u' ');
    QString surname = text;
    QString initial;
    if (blank >= 0) {
        surname = text.left(blank).trimmed();
        initial = text.mid(blank).trimmed().left(1);
    }
    // Reached only for an empty or blank name: after trimming, a text that contains a blank always
    // has a word before it.
    if (surname.isEmpty())
        return {};
    if (mode == 4) {
        const QString declined = VELTOPROSFONISI(surname, 1);
        return initial.isEmpty() ? declined : VELTOPROSFONISI(initial, 1) + QStringLiteral(". ") + declined;
    }
    if (mode == 6)
        return VELTOPROSFONISI(surname, 2);
    return {};
}

void DDSUGGESTDATA::CHANGEPROSFONISIGENDER(bool opening) {
    const bool female = m_female->isChecked();
    if (GLFORCEENGLISH) {
        CYPOPSINTITLE = female ? kFemaleAttentionEn : kMaleAttentionEn;
        CPROSFONTITLE = female ? kFemaleSalutationEn : kMaleSalutationEn;
    } else {
        CYPOPSINTITLE = female ? kFemaleAttention : kMaleAttention;
        CPROSFONTITLE = female ? kFemaleSalutation : kMaleSalutation;
    }
    // On opening, the edits hold names without titles, so the title is simply put in front.
    // Calling this twice would double it, as in "κου κου ...", which is why later changes take the
    // other path.
    if (opening) {
        setVALUE(4, CYPOPSINTITLE + VALUE(4).trimmed());
        setVALUE(6, CPROSFONTITLE + VALUE(6).trimmed());
        return;
    }
    // Titles of both languages are looked for, so the old one is found whichever language it was
    // written in. If the user has deleted or reworded the title, nothing matches and the line is
    // left alone.
    const QString attention = leadingTitle(VALUE(4), {kFemaleAttentionEn, kFemaleAttention, kMaleAttentionEn,
                                                       kMaleAttention});
    // With the box just ticked, "κου Παπαδόπουλου" loses its first 4 characters and becomes "κας
    // Παπαδόπουλου". If the line is the title alone, trimming would strip its closing blank and
    // the next click would no longer recognise it, so the blank is added again.
    if (!attention.isEmpty())
        setVALUE(4, (CYPOPSINTITLE + VALUE(4).mid(attention.size())).trimmed() +
                        (VALUE(4).size() == attention.size() ? QStringLiteral(" ") : QString()));
    const QString salutation = leadingTitle(VALUE(6), {kFemaleSalutationEn, kMaleSalutationEn, kFemaleSalutation,
                                                       kMaleSalutation});
    // Same rule as for the attention line: a salutation without a name keeps its closing blank.
    if (!salutation.isEmpty())
        setVALUE(6, (CPROSFONTITLE + VALUE(6).mid(salutation.size())).trimmed() +
                        (VALUE(6).size() == salutation.size() ? QStringLiteral(" ") : QString()));
}

void DDSUGGESTDATA::OKBUTTON() {
    // Set before accept, so the flag is already right for whatever runs when the dialog finishes.
    LOKPRESSED = true;
    accept();
}

void DDSUGGESTDATA::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

// --- DLGSUGGESTDATAPATIENT

DLGSUGGESTDATAPATIENT::DLGSUGGESTDATAPATIENT(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DLGSUGGESTDATAPATIENT"));
    buildDialog(this, QStringLiteral("DLGSuggestDataPatient"));
    // The control names have two digits, "VALUE01" to "VALUE14". Number 2 is the doctor combo box,
    // so a null holds its place and edit 3 stays at index 2.
    for (int n = 1; n <= 14; ++n)
        m_edits << (n == 2 ? nullptr
                           : DialogResource::control<QLineEdit>(this, QStringLiteral("VALUE%1").arg(n, 2, 10, QChar(u'0'))));
    m_doctor = DialogResource::control<QComboBox>(this, QStringLiteral("VALUE02"));
    connectButton(this, "OKBUTTON", [this] { OKBUTTON(); });
    connectButton(this, "CANCELBUTTON", [this] { CANCELBUTTON(); });
    COWNERMARK = extra.value(0).toString();
    NOWNERID = extra.value(1).toLongLong();
    LCALLEDFROMSPLITWIN = extra.value(2).toBool();
    // The initial values empty edits 3 to 14, so they must be set before the patient data are
    // fetched, and the fetch needs NOWNERID from above.
    SETINITIALVALUES();
    GETASTHENDATA();
    POSTINIT();
}

QLineEdit* DLGSUGGESTDATAPATIENT::edit(int n) const {
    return n >= 1 && n <= m_edits.size() ? m_edits.at(n - 1) : nullptr;
}

void DLGSUGGESTDATAPATIENT::SETINITIALVALUES() {
    AMERGEVALUES.clear();
    edit(1)->setText(templateMergeDate(practiceNow().date()));
    // The doctors and the doctor at work, as the application object gives them.
    const QVariantList user = applicationAnswer("GETDOCDIALOGINFOUSER").toList();
    m_doctor->clear();
    qint64 current = 0;
    // The first item of the answer is the current doctor, either as a bare id or as a pair with
    // the id in second place; both forms are accepted. With no answer the id is 0.
    const QVariant currentValue = user.value(0);
    current = currentValue.canConvert<QVariantList>() && currentValue.typeId() == QMetaType::QVariantList
                  ? currentValue.toList().value(1).toLongLong()
                  : currentValue.toLongLong();
    QVariantList doctors = user.value(1).toList();
    // The first row must be one with id 0, meaning no doctor. It is added when the list is empty
    // or begins with a real id, and not doubled when the list already has it.
    if (doctors.isEmpty() || doctors.first().toList().value(1).toLongLong() != 0)
        doctors.prepend(QVariant(QVariantList{QStringLiteral(" "), 0}));
    for (const QVariant& row : doctors) {
        const QVariantList pair = row.toList();
        m_doctor->addItem(pair.value(0).toString(), pair.value(1));
    }
    // An unknown id gives -1 from findData, which qMax raises to 0, the row for no doctor.
    m_doctor->setCurrentIndex(qMax(0, m_doctor->findData(current)));
    for (int n = 3; n <= 14; ++n)
        edit(n)->clear();
}

void DLGSUGGESTDATAPATIENT::GETASTHENDATA() {
    const QVariantList values = applicationAnswer("GETDOCSUGGESTASTHENDATA", NOWNERID, true).toList();
    // Item 0 of the answer belongs to edit 3 and item 11 to edit 14. A short or missing answer
    // leaves the remaining edits empty.
    for (int n = 3; n <= 14; ++n)
        edit(n)->setText(values.value(n - 3).toString());
}

void DLGSUGGESTDATAPATIENT::CREATEMERGEVALUESARRAY() {
    AMERGEVALUES.clear();
    for (int n = 1; n <= 14; ++n) {
        // The id decides, not the text: a row with id 0 merges as "" whatever it shows. Each value
        // lands at its number less one, and empty ones are kept so that the positions hold.
        if (n == 2)
            AMERGEVALUES << (m_doctor->currentData().toLongLong() == 0 ? QString() : m_doctor->currentText().trimmed());
        else
            AMERGEVALUES << edit(n)->text().trimmed();
    }
}

void DLGSUGGESTDATAPATIENT::OKBUTTON() {
    LOKPRESSED = true;
    // The values are copied only here, so after a cancel AMERGEVALUES is still empty from
    // SETINITIALVALUES.
    CREATEMERGEVALUESARRAY();
    accept();
}

void DLGSUGGESTDATAPATIENT::CANCELBUTTON() {
    reject();
}

// --- the symbol explanations

DLGDOCTMPLSYMBOLS::DLGDOCTMPLSYMBOLS(QWidget* owner) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DLGDOCTMPLSYMBOLS"));
    buildDialog(this, QStringLiteral("DLGDocTmplSymbols"));
    connectButton(this, "CANCELBUTTON", [this] { reject(); });
    // Runs after buildDialog, so under forced English these fixed texts replace whatever the
    // translator put there.
    if (GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("Explanation of symbols"));
        const char* names[] = {"Date", "Author", "Company", "Attention", "Fax", "Compellation"};
        for (int n = 1; n <= 6; ++n)
            if (auto* label = DialogResource::control<QLabel>(this, QStringLiteral("SC_VALUE%1").arg(n)))
                label->setText(QString::fromLatin1(names[n - 1]));
    }
    POSTINIT();
}

DLGDOCTMPLSYMBOLSPATIENT::DLGDOCTMPLSYMBOLSPATIENT(QWidget* owner) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DLGDOCTMPLSYMBOLSPATIENT"));
    buildDialog(this, QStringLiteral("DLGDocTmplSymbolsPatient"));
    connectButton(this, "CANCELBUTTON", [this] { reject(); });
    POSTINIT();
}
