/*
 * Fills in Office documents by working directly on their files. A handle opens one document,
 * gathers text replacements, puts pictures and joined documents in at once, and writes the result
 * on saving. The base class holds the open document, its file name and the waiting replacements;
 * the word-processing and presentation handles supply the accepted extensions and the kind named
 * in messages. Without an open document, the merging and saving calls do nothing or answer false.
 * SAVE goes through SAVEAS, which makes the waiting replacements before it writes, and CLOSE drops
 * both the document and the replacements.
 */
#include "office/OfficeAutomation.h"

#include <QFile>
#include <QFileInfo>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/office/PptxWriter.h"

namespace {

// Lower case, so that "Letter.DOCX" yields "docx" and matches the lists in formats(). Only the
// part after the last dot counts.
QString extensionOf(const QString& file) {
    return QFileInfo(file).suffix().toLower();
}

const QString Caution = QStringLiteral("Προσοχή!");

} // namespace

// The answer is false in every case, so a caller can show the message and leave in one return
// statement. The detail goes on a line of its own below the text.
bool OfficeFileHandle::failure(const QString& greek, const QString& english,
                               const QString& detail) const {
    QString text = greekOrEnglish(greek, english);
    if (!detail.isEmpty())
        text += QLatin1Char('\r') + detail;
    MSGBOX(greekOrEnglish(Caution, QStringLiteral("Warning!")), text, QStringLiteral("!"),
           QStringLiteral("O"), 1, true);
    return false;
}

// The texts come with Greek at index 0 and English at index 1; value() gives an empty string
// rather than failing if one is absent.
bool OfficeFileHandle::refused(office::Refusal refusal, const QString& file) const {
    const QStringList texts = office::refusalTexts(refusal, file);
    return failure(texts.value(0), texts.value(1));
}

// The refusal is read from the open document, since that is the object that took the insertion;
// the inserted file only lends its name to the text. With no refusal recorded, the technical error
// passes through unchanged.
QString OfficeFileHandle::refusalDetail(const QString& file, const QString& error) {
    if (!m_document || m_document->refusal() == office::Refusal::None)
        return error;
    const QStringList texts = office::refusalTexts(m_document->refusal(), file);
    return greekOrEnglish(texts.value(0), texts.value(1));
}

bool OfficeFileHandle::OPEN(const QString& file) {
    // Closing comes first, so an opening that fails below leaves the handle without a document,
    // not with the previous one.
    CLOSE();
    const QString extension = extensionOf(file);
    // Tested before the list of formats, because a macro-enabled extension is missing from that
    // list too and would otherwise get the more general message.
    if (office::isMacroEnabledName(file))
        return failure(QStringLiteral("Τα έγγραφα με μακροεντολές (.%1) δεν γίνονται δεκτά.")
                           .arg(extension),
                       QStringLiteral("Documents with macros (.%1) are not accepted.").arg(extension),
                       file);
    if (!formats().contains(extension))
        return failure(QStringLiteral("Το αρχείο δεν είναι %1 που μπορεί να συμπληρωθεί εδώ "
                                      "(δεκτά: .%2). Αποθηκεύστε το υπόδειγμα σε μία από αυτές "
                                      "τις μορφές.")
                           .arg(kindText(), formats().join(QStringLiteral(", ."))),
                       QStringLiteral("The file is not a document that can be merged here "
                                      "(accepted: .%1). Save the template in one of these formats.")
                           .arg(formats().join(QStringLiteral(", ."))),
                       file);
    // Opened in a local object and moved into the handle only on success, so m_document never
    // holds a half-opened file.
    auto document = std::make_unique<office::OfficeDocument>();
    QString error;
    if (!document->open(file, &error))
        return document->refusal() != office::Refusal::None
                   ? refused(document->refusal(), file)
                   : failure(QStringLiteral("Το αρχείο δεν ανοίγει."), QStringLiteral("The file cannot be opened."),
                             error);
    m_document = std::move(document);
    m_file = file;
    return true;
}

// Without an open document the pair is dropped silently. SEARCHTEXT does not see the pairs waiting
// here, as it looks at the document itself.
void OfficeFileHandle::SEARCHANDREPLACETEXT(const QString& symbol, const QString& value) {
    if (m_document)
        m_replacements << office::Replacement{symbol, value};
}

bool OfficeFileHandle::SEARCHTEXT(const QString& text) const {
    return m_document && m_document->contains(text);
}

bool OfficeFileHandle::SEARCHANDREPLACEIMAGE(const QString& symbol, const QString& pictureFile) {
    if (!m_document)
        return false;
    QString error;
    // A negative count is an error and gets a message. Zero means that nothing carries the symbol:
    // the answer is false, but the user is told nothing.
    const int count = m_document->replacePicture(symbol.trimmed(), pictureFile, &error);
    if (count < 0)
        return failure(QStringLiteral("Η εικόνα δεν μπήκε στο έγγραφο."),
                       QStringLiteral("The picture was not put into the document."), error);
    return count > 0;
}

// Needs an open document, which SAVEAS checks before calling. If the merge fails, the pairs stay
// collected.
bool OfficeFileHandle::applyReplacements() {
    if (m_replacements.isEmpty())
        return true;
    QString error;
    if (m_document->replaceTexts(m_replacements, Qt::CaseSensitive, &error) < 0)
        return m_document->refusal() == office::Refusal::MergedTooLarge
                   ? refused(office::Refusal::MergedTooLarge, m_file)
                   : failure(QStringLiteral("Τα στοιχεία δεν μπήκαν στο έγγραφο."),
                             QStringLiteral("The values were not merged into the document."), error);
    // Emptied once merged, so a second save does not run the same pairs over text that already
    // holds their values.
    m_replacements.clear();
    return true;
}

bool OfficeFileHandle::SAVE() {
    return SAVEAS(m_file);
}

bool OfficeFileHandle::SAVEAS(const QString& file) {
    if (!m_document || file.isEmpty())
        return false;
    if (!applyReplacements())
        return false;
    QString error;
    if (!m_document->saveAs(file, &error))
        return failure(QStringLiteral("Το έγγραφο δεν αποθηκεύτηκε."),
                       QStringLiteral("The document was not saved."), error);
    // Changed only after a successful write; from then on SAVE and SHOW use the new name.
    m_file = file;
    return true;
}

// m_file is kept, so SHOW can still open the saved file after the document has been closed.
void OfficeFileHandle::CLOSE() {
    m_document.reset();
    m_replacements.clear();
}

void OfficeFileHandle::SHOW() {
    if (QFileInfo(m_file).isFile())
        VELTOOPENFILE(m_file);
}

QStringList VELTOWORD::formats() const {
    return {QStringLiteral("docx"), QStringLiteral("odt")};
}

QString VELTOWORD::kindText() const {
    return QStringLiteral("έγγραφο κειμένου");
}

// With no document open this answers false without a message; a message appears only when the
// insertion itself fails.
bool VELTOWORD::INSERTFILETOSTART(const QString& file) {
    QString error;
    if (document() &&
        !document()->insertDocument(file, office::OfficeDocument::Place::Start, &error))
        return failure(QStringLiteral("Η κεφαλίδα δεν μπήκε στο έγγραφο."),
                       QStringLiteral("The header was not put into the document."), refusalDetail(file, error));
    return document() != nullptr;
}

bool VELTOWORD::INSERTFILETOEND(const QString& file) {
    QString error;
    if (document() && !document()->insertDocument(file, office::OfficeDocument::Place::End, &error))
        return failure(QStringLiteral("Το υποσέλιδο δεν μπήκε στο έγγραφο."),
                       QStringLiteral("The footer was not put into the document."), refusalDetail(file, error));
    return document() != nullptr;
}

bool VELTOWORD::ADDEMPTYDOCUMENT(const QString& file, const QString& templateFile) {
    QString error;
    // A blank document is made only when no template is named. Otherwise the extensions must
    // agree, as a copy does not convert the format: a .docx template for an .odt file is turned
    // down before anything is copied. QFile::copy also fails when the target already exists.
    if (templateFile.isEmpty()) {
        if (!office::createBlankDocument(file, &error))
            return failure(QStringLiteral("Το νέο έγγραφο δεν δημιουργήθηκε."),
                           QStringLiteral("The new document was not created."), error);
    } else if (extensionOf(templateFile) != extensionOf(file) || !QFile::copy(templateFile, file)) {
        return failure(QStringLiteral("Το νέο έγγραφο δεν δημιουργήθηκε."),
                       QStringLiteral("The new document was not created."),
                       templateFile + QStringLiteral(" -> ") + file);
    }
    return OPEN(file);
}

QStringList VELTOPOWERPOINT::formats() const {
    return {QStringLiteral("pptx")};
}

QString VELTOPOWERPOINT::kindText() const {
    return QStringLiteral("παρουσίαση");
}

bool VELTOPOWERPOINT::CREATEFROMPROFILE(int profile) {
    return profile == 1 && PROFILE1();
}

bool VELTOPOWERPOINT::PROFILE1() {
    using office::SlideShape;
    // Two blank slides; shapes go on the first, which is then copied, and
    // the copy pasted after the slides for each later one (the slides are
    // counted before the paste).
    const office::Slide first{
        {SlideShape::Kind::Rectangle, QString(), QRectF(10, 10, 150, 20), QColor(), QString()},
        {SlideShape::Kind::TextBox, QStringLiteral("Shape1"), QRectF(10, 10, 150, 20), QColor(100, 231, 55),
         QStringLiteral("Test")},
        {SlideShape::Kind::Rectangle, QStringLiteral("Shape2"), QRectF(100, 50, 250, 30), QColor(35, 35, 120),
         QString()}};
    // The count is fixed at 2 before the loop, because append makes the list grow and a live size
    // would never be reached. One pass runs, giving three slides: the shapes, the blank one, the
    // shapes again.
    QList<office::Slide> slides{first, {}};
    for (qsizetype later = 1, count = slides.size(); later < count; ++later)
        slides.append(first);
    const QString file = newExclusiveFile(QString(), QStringLiteral("Presentation"), QStringLiteral("pptx"));
    QString error = file.isEmpty() ? QStringLiteral("no file in the temporary folder") : QString();
    if (file.isEmpty() || !office::writePresentation(slides, file, &error))
        return failure(QStringLiteral("Η παρουσίαση δεν δημιουργήθηκε."),
                       QStringLiteral("The presentation was not created."), error);
    // OPEN has already shown its own message when it fails, so none is added here.
    if (!OPEN(file))
        return false;
    SHOW();
    return true;
}

// The message is the constructor's only effect; LPUBLISHEROPENED stays false with or without it.
VELTOPUBLISHER::VELTOPUBLISHER(bool showMessage) {
    if (showMessage)
        SHOWINITERRORMESSAGE();
}

void VELTOPUBLISHER::SHOWINITERRORMESSAGE() const {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QStringLiteral("Τα αρχεία Publisher (.pub) δεν μπορούν να συμπληρωθούν "
                                         "σε αυτό το σύστημα: η μορφή τους δεν γράφεται εδώ."),
                          QStringLiteral("Publisher files (.pub) cannot be merged on this system: "
                                         "their format cannot be written here.")),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}
