/*
 * Lists the placeholders a document template may use and prints that list. The constructor builds
 * the dialog and hands over to POSTINIT, which creates two in-memory tables, attaches them to the
 * two browsers and fills them: one with the fixed symbols from a global array, the other with the
 * fields the translator knows for the table id. Printing reads the same tables and the group
 * titles back as lines of text, writes them into a temporary table, runs a report over it and
 * deletes it. The edition and the forced-English flag decide which symbols and which language
 * appear.
 */
#include "office/MergeSymbolsDialog.h"

#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/TempDbf.h"
#include "core/TextFunctions.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "menus/translator/VeltoTranslator.h"
#include "office/UdpMergeSymbols.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpTranslator.h"

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

// These editions have their own list of fixed symbols, with Greek names only and numbers formatted
// by LEADZERO. LOADSYMBOLSFIXED asks the same question, so the list and its formatting change
// together.
bool patientMergeSymbols() {
    return AppSettings.applicationId == 5 || AppSettings.applicationId == 7;
}

void VELTOLOADOFFICEMERGEFIXEDSYMBOLSARRAY() {
    if (patientMergeSymbols()) {
        const char16_t* names[] = {u"Ημερομηνία", u"Ιατρός",      u"Επώνυμο",   u"Ονομα",
                                   u"Πατρώνυμο",  u"Επάγγελμα",   u"Διεύθυνση", u"Ταχ.Κώδικας",
                                   u"Πόλη",       u"Ημ/νία Γέννησης", u"Ηλικία", u"A.M.K.A.",
                                   u"Αρ.Ταυτότητας", u"Α.Φ.Μ."};
        // The array is global and outlives the dialog; without clearing it, each opening would
        // append the list again.
        AOFFICEMERGEFIXEDSYMBOLS.clear();
        // The limit must equal the number of names above. A name's place becomes its symbol
        // number, so inserting one in the middle renumbers the symbols that existing templates
        // use. The English text stays empty.
        for (int i = 0; i < 14; ++i)
            AOFFICEMERGEFIXEDSYMBOLS.append({i + 1, QString::fromUtf16(names[i]), QString()});
        return;
    }
    AOFFICEMERGEFIXEDSYMBOLS = {
        {1, QStringLiteral("Ημερομηνία"), QStringLiteral("Date")},
        {2, QStringLiteral("Συντάκτης"), QStringLiteral("Author")},
        {3, QStringLiteral("Εταιρία"), QStringLiteral("Company")},
        {4, QStringLiteral("Υπ' όψιν"), QStringLiteral("Attention")},
        {5, QStringLiteral("Fax"), QStringLiteral("Fax")},
        {6, QStringLiteral("Προσφώνηση"), QStringLiteral("Compellation")},
    };
}

DLGOFFICEMERGESYMBOLS::DLGOFFICEMERGESYMBOLS(QWidget* owner, int tableId, QWidget* caller)
    : QDialog(owner), NUDP_TABLEID(tableId), OCALLER(caller),
      OUDPTRANSLATOR(std::make_unique<UDPTRANSLATOR>(tableId)) {
    setObjectName(QStringLiteral("DLGOFFICEMERGESYMBOLS"));
    DialogResource::build(this, QStringLiteral("DLGOfficeMergeSymbols"));
    m_fixedList = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("LISTFIXED"));
    m_fieldList = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("LISTFIELD"));
    // The lookup result is tested, so a resource without this button still gives a working dialog;
    // the button below is treated the same way.
    if (auto* print = DialogResource::control<QPushButton>(this, QStringLiteral("PRINTBUTTON")))
        connect(print, &QPushButton::clicked, this, &DLGOFFICEMERGESYMBOLS::PRINTBUTTON);
    if (auto* exit = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")))
        connect(exit, &QPushButton::clicked, this, &DLGOFFICEMERGESYMBOLS::CANCELBUTTON);
    POSTINIT();
}

DLGOFFICEMERGESYMBOLS::~DLGOFFICEMERGESYMBOLS() = default;

// The order matters. The fixed symbol array must be filled before LOADSYMBOLSFIXED reads it, and
// the in-memory tables must exist before the browsers are attached and the rows loaded.
// VELTOTRANSLATE follows the general translator, so its English group titles are the ones that
// remain.
void DLGOFFICEMERGESYMBOLS::POSTINIT() {
    VELTOLOADOFFICEMERGEFIXEDSYMBOLSARRAY();
    UPDATECAPTION();
    UPDATEINFOTEXT();
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    VELTOTRANSLATE();
    PREPAREARRAYSERVERS();
    PREPAREDATABROWSERLISTFIXED();
    PREPAREDATABROWSERLISTFIELD();
    LOADSYMBOLSFIXED();
    LOADSYMBOLSUDP();
    LOADSYMBOLSIMAGES();
}

int DLGOFFICEMERGESYMBOLS::SHOW() {
    return runModal(*this);
}

void DLGOFFICEMERGESYMBOLS::UPDATECAPTION() {
    const QString table = GETUDPCAPTION(NUDP_TABLEID);
    setWindowTitle(greekOrEnglish(QStringLiteral("Διαθεσιμα σύμβολα για merge"),
                                  QStringLiteral("Available merge symbols")) +
                   QStringLiteral(" - ") + table);
    // Kept in a member because PRINTBUTTON passes it to the report as its title parameter.
    CREPORTPROTITLE = greekOrEnglish(QStringLiteral("Αναλυτική Εκτύπωση Διαθέσιμων Συμβόλων Merge"),
                                     QStringLiteral("Available Merge Symbols Analytical Report")) +
                      QStringLiteral(" - ") + table;
}

void DLGOFFICEMERGESYMBOLS::UPDATEINFOTEXT() {
    const QString text =
        GLFORCEENGLISH ? QStringLiteral("You can create an save automatically new documents "
                                    "(Word, Excel, Publisher, Powerpoint) using existing templates, "
                                    "including data from the related entities.") +
                         Crlf + Crlf + QStringLiteral("You have the following data fields available :")
                   : QStringLiteral("Μπορείτε να δημιουργήσετε και να σώσετε αυτόματα νέα έγγραφα "
                                    "(Word, Excel, Publisher, Powerpoint) από έτοιμα υποδείγματα, "
                                    "συμπεριλαμβάνοντας δεδομένα των σχετιζομένων ενοτήτων.") +
                         Crlf + Crlf + QStringLiteral("Εχετε στη διάθεσή σας τα ακόλουθα πεδία :");
    if (auto* info = DialogResource::control<QLabel>(this, QStringLiteral("TXTINFO"))) {
        info->setWordWrap(true);
        // The label gets plain line feeds in place of the carriage return pairs used in the text.
        info->setText(QString(text).replace(Crlf, QStringLiteral("\n")));
    }
}

void DLGOFFICEMERGESYMBOLS::VELTOTRANSLATE() {
    // In Greek the titles from the resource stay. Whichever titles are set also become the section
    // headings of the printout, through groupCaption.
    if (!GLFORCEENGLISH)
        return;
    const QPair<const char*, const char*> captions[] = {
        {"GB_FIXED", "Available fixed symbols"},
        {"GB_FIELDS", "Available field symbols"},
        {"GB_PHOTOS", "Available symbols for photos"}};
    for (const auto& [name, caption] : captions)
        if (auto* box = DialogResource::control<QGroupBox>(this, QLatin1String(name)))
            box->setTitle(QLatin1String(caption));
}

void DLGOFFICEMERGESYMBOLS::PREPAREARRAYSERVERS() {
    // Both tables share this structure. The browser columns and printLines refer to the fields by
    // name, and the append methods fill them by order, so a change here must be carried into all
    // of them.
    const QList<ArrayField> structure = {{QStringLiteral("ExprID"), QLatin1Char('N'), 11, 0},
                                         {QStringLiteral("ExprSymbol"), QLatin1Char('C'), 10, 0},
                                         {QStringLiteral("ExprName"), QLatin1Char('C'), 100, 0}};
    OFIELD = std::make_shared<VELTOARRAYSERVER>(structure);
    OFIXED = std::make_shared<VELTOARRAYSERVER>(structure);
}

namespace {

// Makes a fresh profile for each list, with captions in the language of the moment. ExprID is kept
// in the rows but gets no column.
GridProfile symbolColumns() {
    return {GridColumnProfile(greekOrEnglish(QStringLiteral("Σύμβολο"), QStringLiteral("Symbol")),
                              QStringLiteral("ExprSymbol"), 8),
            GridColumnProfile(greekOrEnglish(QStringLiteral("Περιγραφή"),
                                             QStringLiteral("Description")),
                              QStringLiteral("ExprName"), 50)};
}

} // namespace

void DLGOFFICEMERGESYMBOLS::PREPAREDATABROWSERLISTFIXED() {
    if (m_fixedList)
        m_fixedList->SETDATAPROFILE(OFIXED, symbolColumns());
}

void DLGOFFICEMERGESYMBOLS::PREPAREDATABROWSERLISTFIELD() {
    if (m_fieldList)
        m_fieldList->SETDATAPROFILE(OFIELD, symbolColumns());
}

void DLGOFFICEMERGESYMBOLS::APPENDFIXEDRECORD(int id, const QString& description,
                                              const QString& symbol) {
    // The row follows the field order, symbol before name, whereas the parameters come the other
    // way round. The author symbol is stored as 2, "@@2", "Author".
    OFIXED->Append({id, symbol, description});
}

void DLGOFFICEMERGESYMBOLS::APPENDFIELDRECORD(int id, const QString& description,
                                              const QString& symbol) {
    OFIELD->Append({id, symbol, description});
}

void DLGOFFICEMERGESYMBOLS::LOADSYMBOLSFIXED() {
    // Qt stacks override cursors, so each one set needs its own restore; a return added in between
    // would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Emptied first, so loading again replaces the rows instead of doubling them.
    OFIXED->Zap();
    const bool patient = patientMergeSymbols();
    for (const OfficeFixedSymbol& s : std::as_const(AOFFICEMERGEFIXEDSYMBOLS))
        APPENDFIXEDRECORD(s.number,
                          patient || !GLFORCEENGLISH ? s.greek : s.english,
                          QStringLiteral("@@") + (patient ? LEADZERO(s.number, 2)
                                                          : QString::number(s.number)));
    OFIXED->GoTop();
    if (m_fixedList)
        m_fixedList->REFRESH();
    QGuiApplication::restoreOverrideCursor();
}

void DLGOFFICEMERGESYMBOLS::LOADSYMBOLSUDP() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    OFIELD->Zap();
    // The symbol text comes from udpMergeSymbol, not from the "@@" prefix used for the fixed
    // symbols.
    for (const UdpExpression& e : std::as_const(OUDPTRANSLATOR->ATABLEINFO))
        APPENDFIELDRECORD(e.id, GLFORCEENGLISH ? e.english : e.greek, udpMergeSymbol(e.id));
    OFIELD->GoTop();
    if (m_fieldList)
        m_fieldList->REFRESH();
    QGuiApplication::restoreOverrideCursor();
}

void DLGOFFICEMERGESYMBOLS::LOADSYMBOLSIMAGES() {
    const int edition = AppSettings.applicationId;
    const QString text =
        (edition == 1 || edition == 2) && NUDP_TABLEID == 5
            ? greekOrEnglish(QStringLiteral("Τα διαθέσιμα σύμβολα για της αριθμημένες φωτογραφίες "
                                            "του ακινήτου είναι "),
                             QStringLiteral("The available symbols for the numbered property "
                                            "photos are ")) +
                  udpPhotoSymbol(1) + QStringLiteral(" - ") + udpPhotoSymbol(999)
            : greekOrEnglish(QStringLiteral("Δεν υπάρχουν διαθέσιμα σύμβολα φωτογραφίες"),
                             QStringLiteral("There are no available symbols for photos"));
    if (auto* label = DialogResource::control<QLabel>(this, QStringLiteral("TXTPROPERTYIMAGES")))
        label->setText(text);
}

QString DLGOFFICEMERGESYMBOLS::groupCaption(const char* name) const {
    auto* box = DialogResource::control<QGroupBox>(const_cast<DLGOFFICEMERGESYMBOLS*>(this),
                                                   QLatin1String(name));
    // A missing group box yields an empty heading, so the printout keeps its line order.
    return box ? FULLGREEKUPPER(box->title()) : QString();
}

// Produces the printout as three sections, fixed symbols, fields and photos, each under its group
// title and parted by a line holding one blank. It reads what the dialog has loaded, so it must
// run after POSTINIT.
QStringList DLGOFFICEMERGESYMBOLS::printLines() const {
    QStringList lines;
    // The width of 10 equals the length of ExprSymbol, so the descriptions line up behind the
    // symbols.
    const auto rowsOf = [&lines](VELTOARRAYSERVER& list) {
        for (int row = 0; row < list.LastRec(); ++row)
            lines << VELTOJUSTIFY(list.FieldGet(row, QStringLiteral("ExprSymbol")).toString(),
                                  QStringLiteral("L"), 10, QLatin1Char(' ')) +
                         QLatin1Char(' ') +
                         list.FieldGet(row, QStringLiteral("ExprName")).toString().trimmed();
    };
    lines << groupCaption("GB_FIXED");
    rowsOf(*OFIXED);
    lines << QStringLiteral(" ") << groupCaption("GB_FIELDS");
    rowsOf(*OFIELD);
    lines << QStringLiteral(" ") << groupCaption("GB_PHOTOS");
    auto* photos = DialogResource::control<QLabel>(const_cast<DLGOFFICEMERGESYMBOLS*>(this),
                                                   QStringLiteral("TXTPROPERTYIMAGES"));
    lines << (photos ? photos->text().trimmed() : QString());
    return lines;
}

// Returns the path of the filled table, or an empty text if any step fails. The caller owns the
// file and has to delete it.
QString DLGOFFICEMERGESYMBOLS::PRINTCREATETEMPDBF() {
    // A name of its own in the private temporary folder: two prints, or two
    // windows printing, never write into one table.
    const QString name = tempdbf::reserveUniqueName(QStringLiteral("TolvarTmp"));
    // The field length and the cut at 200 characters below belong together; a longer line loses
    // its end.
    DbfStructure structure = {{QStringLiteral("PrintLine"), QLatin1Char('C'), 200, 0}};
    if (name.isEmpty() || !VELTOCREATETEMPDBF(name, structure))
        return {};
    const QString path = tempdbf::tablePathFor(name);
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Exclusive))
        return {};
    bool ok = true;
    for (const QString& line : printLines())
        ok = ok && table.appendRow({line.left(200)});
    // The table was opened exclusively, so it has to be closed before the file is removed or
    // handed to the report.
    table.close();
    if (!ok) {
        // A partly written table is not left behind, since the caller gets no path by which to
        // delete it.
        QFile::remove(path);
        return {};
    }
    return path;
}

void DLGOFFICEMERGESYMBOLS::PRINTBUTTON() {
    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false});
    // The first element tells whether to go on. The value call returns an invalid variant beyond
    // the end, so an empty list counts as cancelled. Elements 1 and 2 go to the report unchanged,
    // and element 3 completes the title.
    if (!destination.value(0).toBool())
        return;
    const QString title =
        greekOrEnglish(QStringLiteral("Εκτύπωση Συμβόλων Merge"), QStringLiteral("Printing Merge Symbols")) +
        QLatin1Char(' ') + destination.value(3).toString();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString table = PRINTCREATETEMPDBF();
    // If the table could not be made, the report is skipped without a message and the cursor is
    // still restored below.
    if (!table.isEmpty()) {
        // The explicit QVariant around the table description keeps it as one element of the outer
        // list; a single inner list in braces could be taken for the outer list itself.
        VELTOEXECUTEREPORT(
            QVariantList{QVariant::fromValue<QWidget*>(this), QStringLiteral("_Merge01.RPT"),
                         destination.value(1), title,
                         greekOrEnglish(QStringLiteral("Εκτύπωση - Παρακαλώ Περιμένετε..."),
                                        QStringLiteral("Printing - Please Wait...")),
                         true, destination.value(2)},
            QVariantList{QVariant(QVariantList{1, QStringLiteral("Norvatmp"), table, QString(), QString(),
                                      QStringLiteral("DBFCDX"), QString(), QString(), QString()})},
            QVariantList{QVariantList{1, QStringLiteral("iTitle"), CREPORTPROTITLE},
                         QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH}});
        // Deleted as soon as the call returns, so the report must have finished reading the table
        // by then.
        QFile::remove(table);
    }
    QGuiApplication::restoreOverrideCursor();
}

void DLGOFFICEMERGESYMBOLS::CANCELBUTTON() {
    reject();
}
