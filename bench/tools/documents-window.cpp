// Opens the manual scanning window and the documents list so a person can
// look at them on a screen: no command of this edition opens them. They work
// on a practice of the tool's own (ToolPractice.h: a temporary one, or the
// one kept in the folder --practice names), as its first doctor; the user's
// own practice is neither read nor written.
//
// The documents list serves the editions that keep documents of contacts,
// projects, properties and cases, whose tables this edition has none of: the
// tool's practice is given those tables (and the columns they read of its
// phones and property photos), a few documents of each kind with sample files
// in its data folder, their users, categories, projects and cases, the first
// time. The list opens in the work area with the filter panel of the edition
// named (contacts unless told), and Edit opens the document record of each kind.
//
// The manual scan saves into the practice's "scans" folder unless its folder
// is changed. With --test-scanner it scans from SANE's own test scanner
// (two virtual devices, colour pages), for a computer without a scanner;
// otherwise from the scanners SANE finds.
//
//   documents-window [--practice FOLDER] [--test-scanner]
//                    [scan|list [contacts|projects|properties|cases]]
//   The words open that window at once; the menu "Παράθυρα" opens each of them.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

#include "ToolApplication.h"
#include "ToolArguments.h"
#include "ToolDatabase.h"
#include "ToolShell.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "documents/DocumentOwnerKinds.h"
#include "documents/DocumentPaths.h"
#include "documents/list/DocumentsListWindow.h"
#include "platform/settings/AppPaths.h"
#include "scanning/ManualScanning.h"
#include "sql/SqlLiterals.h"

namespace {

// The editions whose panels the list shows, by the word that names them.
const QStringList kEditions{QStringLiteral("contacts"), QStringLiteral("projects"),
                            QStringLiteral("properties"), QStringLiteral("cases")};
// The document record's owner kinds of the four kinds of documents, beside this edition's own.
constexpr int kFirstOwnerKind = 90;

// The doctor at work answering the list and the document record: the
// edition, the users and categories, full rights, the masters' names.
class DocumentsToolApplication : public ToolApplication {
    Q_OBJECT
public:
    QString edition = kEditions.first();

    Q_INVOKABLE bool ISAPPLICATIONPROJECTS() const { return edition == QLatin1String("projects"); }
    Q_INVOKABLE bool ISAPPLICATIONDOMERIKO() const {
        return edition == QLatin1String("properties");
    }
    Q_INVOKABLE bool ISAPPLICATIONQUORIAN() const { return edition == QLatin1String("cases"); }
    Q_INVOKABLE QString MAKEUSEROVERALLFILTERDOCUMENTS(const QString&) const { return {}; }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOUSER() const {
        return QVariantList{1, rows(QStringLiteral("SalesMan"))};
    }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOCATEG(const QVariant& ownerKind) const {
        const DocumentsListSource* source =
            documentsListSource(ownerKind.toInt() - kFirstOwnerKind);
        return source ? rows(source->categoryTable) : QVariantList();
    }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSECURITY() const { return QVariantList{false, false}; }
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSUGGEST() const { return QVariantList{false}; }
    Q_INVOKABLE QVariant GETCOMPANYNAME(const QVariant& key) const {
        return name(
            QStringLiteral(
                "SELECT TRIM(COALESCE(PLastName, '') || ' ' || COALESCE(PFirstName, '')) FROM "
                "Phones WHERE PID = ?"),
            key);
    }
    Q_INVOKABLE QVariant RUNGETERGONAME(const QVariant& key) const {
        return name(QStringLiteral("SELECT EName FROM Erga WHERE EId = ?"), key);
    }
    Q_INVOKABLE QVariant RUNGETAJENDAPROSFORANAME(const QVariant& key) const {
        return QStringLiteral("ΑΚΙΝΗΤΟ %1").arg(key.toLongLong());
    }
    Q_INVOKABLE QVariant RUNGETCASENAME(const QVariant& key) const {
        return name(QStringLiteral("SELECT CaPerig FROM Cases WHERE CaCode = ?"), key);
    }

private:
    // The rows {name, key} of a table of names, after the blank one.
    static QVariantList rows(const QString& table) {
        QVariantList list{QVariant(QVariantList{QStringLiteral(" "), 0})};
        odbc::Statement st(*appSqlConnection());
        if (st.execute(QStringLiteral("SELECT BaName, BaId FROM %1 ORDER BY BaName").arg(table)))
            while (st.next())
                list << QVariant(QVariantList{st.getString(0).trimmed(), st.getInt64(1)});
        st.closeCursor();
        appSqlConnection()->commit();
        return list;
    }
    static QString name(const QString& sql, const QVariant& key) {
        const QString text =
            odbc::firstValue(*appSqlConnection(), sql, {key.toLongLong()}).toString().trimmed();
        appSqlConnection()->commit();
        return text;
    }
};

// The document record of each kind of the list, as the editions that keep them give it.
void registerDocumentKinds() {
    const char* const masterNames[] = {"GETCOMPANYNAME", "RUNGETERGONAME",
                                       "RUNGETAJENDAPROSFORANAME", "RUNGETCASENAME"};
    const char* const masters[][2] = {
        {"Επαφή", "Contact"}, {"Εργο", "Project"}, {"Ακίνητο", "Property"}, {"Υπόθεση", "Case"}};
    for (const DocumentsListSource& source : documentsListSources()) {
        const int kind = kFirstOwnerKind + source.kind;
        documentOwnerRows().append({14, source.ownerClass, kind, source.documentsOnly});
        DocumentTableProfile profile;
        profile.ownerKind = kind;
        profile.table = source.table;
        profile.keyColumn = source.idColumn;
        profile.masterColumn = source.linkColumn;
        profile.dateColumn = source.dateColumn;
        profile.userColumn = source.userColumn;
        profile.categoryColumn = source.categoryColumn;
        profile.fileColumn = source.fileColumn;
        profile.commentsColumn = source.commentColumn;
        profile.masterNameMethod = QLatin1String(masterNames[source.kind - 1]);
        profile.masterLabelGreek = QString::fromUtf8(masters[source.kind - 1][0]);
        profile.masterLabelEnglish = profile.autoFileWord =
            QLatin1String(masters[source.kind - 1][1]);
        documentTableProfiles().append(profile);
    }
}

// A sample file of the practice's data folder (a folder when the name ends in "/").
QString sampleFile(const QString& name) {
    const QString folder = QDir(AppPaths::dataDir()).filePath(QStringLiteral("document-samples"));
    const QString path = QDir(folder).filePath(name);
    if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(path);
        return QDir(path).canonicalPath() + QLatin1Char('/');
    }
    QDir().mkpath(folder);
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(QByteArrayLiteral("sample\n"));
    return QFileInfo(path).canonicalFilePath();
}

// The tables of the four kinds of documents and what they name, once.
bool makeSamples() {
    if (ToolDatabase::number(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Docs'")) > 0)
        return true;
    const char* const schema[] = {
        "CREATE TABLE SalesMan (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))",
        "CREATE TABLE DCateg (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))",
        "CREATE TABLE PrCatDoc (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))",
        "CREATE TABLE MsDocCat (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))",
        "CREATE TABLE CaDCat (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))",
        "CREATE TABLE Erga (EId INTEGER PRIMARY KEY, EName VARCHAR(30))",
        "CREATE TABLE Cases (CaCode INTEGER PRIMARY KEY, CaPerig VARCHAR(60))",
        "CREATE TABLE Docs (DId INTEGER PRIMARY KEY AUTOINCREMENT, DDate VARCHAR(23), DCompanyId "
        "INTEGER, "
        "DSalesManId INTEGER, DCategoryId INTEGER, DComment VARCHAR(80), DDocFile VARCHAR(200))",
        "CREATE TABLE PrErDocs (PId INTEGER PRIMARY KEY AUTOINCREMENT, DDate VARCHAR(23), PErgaId "
        "INTEGER, "
        "PSalId INTEGER, DCateg INTEGER, DComm VARCHAR(80), DDocFile VARCHAR(200))",
        "CREATE TABLE CaDocs (DocID INTEGER PRIMARY KEY AUTOINCREMENT, DocDate VARCHAR(23), "
        "DocCase INTEGER, "
        "DocLawyer INTEGER, DocCateg INTEGER, DocComm VARCHAR(80), DocFile VARCHAR(200))",
        "ALTER TABLE Phones ADD COLUMN PCompany VARCHAR(30)",
        "ALTER TABLE Phones ADD COLUMN PLastName VARCHAR(30)",
        "ALTER TABLE Phones ADD COLUMN PFirstName VARCHAR(30)",
        "ALTER TABLE DmPDocs ADD COLUMN DSalesman NUMERIC(11, 0) DEFAULT 0",
        "INSERT INTO SalesMan VALUES (1, 'ΙΑΤΡΟΣ-1'), (2, 'ΙΑΤΡΟΣ-2')",
        "INSERT INTO DCateg VALUES (1, 'ΕΠΙΣΤΟΛΕΣ'), (2, 'ΕΞΕΤΑΣΕΙΣ')",
        "INSERT INTO PrCatDoc VALUES (1, 'ΣΧΕΔΙΑ')",
        "INSERT INTO MsDocCat VALUES (1, 'ΣΥΜΒΟΛΑΙΑ')",
        "INSERT INTO CaDCat VALUES (1, 'ΔΙΚΟΓΡΑΦΑ')",
        "INSERT INTO Erga VALUES (1, 'ΓΕΦΥΡΑ'), (2, 'ΣΧΟΛΕΙΟ')",
        "INSERT INTO Cases VALUES (1, 'ΑΓΩΓΗ ΑΠΟΖΗΜΙΩΣΗΣ')",
        "INSERT INTO Phones (PID, PCompany, PLastName, PFirstName, PPhone1) VALUES "
        "(1, '', 'ΠΑΠΑΔΟΠΟΥΛΟΣ', 'ΓΕΩΡΓΙΟΣ', '2101234567'), (2, 'ACME', 'ΝΙΚΟΛΑΟΥ', 'ΜΑΡΙΑ', '')"};
    for (const char* statement : schema)
        if (!ToolDatabase::run(QString::fromUtf8(statement)))
            return false;
    const QDate today = practiceNow().date();
    const struct {
        const char* insert;
        int master;
        int user;
        int category;
        const char* comment;
        const char* file;
        int daysAgo;
    } documents[] = {
        {"INSERT INTO Docs (DCompanyId, DSalesManId, DCategoryId, DComment, DDocFile, DDate)", 1, 1,
         1, "Επιστολή", "letter.pdf", 40},
        {"INSERT INTO Docs (DCompanyId, DSalesManId, DCategoryId, DComment, DDocFile, DDate)", 2, 2,
         2, "Προσφορά 50% έκπτωση", "offer.docx", 20},
        {"INSERT INTO Docs (DCompanyId, DSalesManId, DCategoryId, DComment, DDocFile, DDate)", 1, 1,
         2, "Πίνακας", "figures.xlsx", 10},
        {"INSERT INTO Docs (DCompanyId, DSalesManId, DCategoryId, DComment, DDocFile, DDate)", 2, 1,
         0, "Φάκελος επαφής", "contact-folder/", 5},
        {"INSERT INTO Docs (DCompanyId, DSalesManId, DCategoryId, DComment, DDocFile, DDate)", 1, 2,
         0, "Μήνυμα", "message.eml", 2},
        {"INSERT INTO PrErDocs (PErgaId, PSalId, DCateg, DComm, DDocFile, DDate)", 1, 1, 1,
         "Σχέδια γέφυρας", "bridge.pdf", 30},
        {"INSERT INTO PrErDocs (PErgaId, PSalId, DCateg, DComm, DDocFile, DDate)", 2, 2, 0,
         "Βίντεο εργοταξίου", "site.avi", 3},
        {"INSERT INTO DmPDocs (PID, DSalesman, DCateg, DComm, DDocFile, DDate)", 1, 1, 1,
         "Συμβόλαιο", "contract.pdf", 15},
        {"INSERT INTO CaDocs (DocCase, DocLawyer, DocCateg, DocComm, DocFile, DocDate)", 1, 2, 1,
         "Αγωγή", "claim.docx", 8}};
    for (const auto& document : documents)
        if (!ToolDatabase::run(
                QLatin1String(document.insert) + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?)"),
                {document.master, document.user, document.category,
                 QString::fromUtf8(document.comment), sampleFile(QLatin1String(document.file)),
                 DATE2SQL(today.addDays(-document.daysAgo))}))
            return false;
    return true;
}

// SANE's test scanner in a configuration of the practice's own, read by SANE at its first use.
void useTestScanner(const QString& practice) {
    const QString folder = practice + QStringLiteral("/sane");
    QDir().mkpath(folder);
    for (const auto& [name, text] :
         {std::pair{"dll.conf", "test\n"},
          std::pair{"test.conf", "number_of_devices 2\nmode Color\ndepth 8\nresolution 50\n"
                                 "test-picture \"Color pattern\"\n"}}) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(folder));
}

class DocumentsToolShell : public ToolShell {
public:
    explicit DocumentsToolShell(DocumentsToolApplication& application)
        : m_application(application) {
        setWindowTitle(QStringLiteral("Tolvarin - Έγγραφα"));
        m_area = new QMdiArea(this);
        setCentralWidget(m_area);
        QMenu* menu = menuBar()->addMenu(QStringLiteral("&Παράθυρα"));
        menu->addAction(QStringLiteral("Χειροκίνητη Σάρωση"), this,
                        [this] { open(QStringLiteral("scan")); });
        const char* const captions[] = {
            "Διαχείριση Εγγράφων (επαφές)", "Διαχείριση Εγγράφων (έργα)",
            "Διαχείριση Εγγράφων (ακίνητα)", "Διαχείριση Εγγράφων (υποθέσεις)"};
        for (int i = 0; i < kEditions.size(); ++i)
            menu->addAction(QString::fromUtf8(captions[i]), this,
                            [this, i] { open(QStringLiteral("list"), kEditions.at(i)); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Εξοδος"), this, &QWidget::close);
    }

    void open(const QString& word, const QString& edition = QString()) {
        if (word == QLatin1String("scan")) {
            DDMANUALSCANNING scan(this);
            runModal(scan);
            std::printf("%s\n", scan.LOKPRESSED
                                    ? qPrintable(QStringLiteral("OK ") + scan.CSCANNEDFILE)
                                    : "Cancel");
            std::fflush(stdout);
            return;
        }
        // The edition is asked once, when the window opens.
        m_application.edition = edition.isEmpty() ? kEditions.first() : edition;
        auto* list = new DWDOCUMENTSLISTANDPRINT(nullptr);
        showDataWindow(list, m_area);
    }

private:
    DocumentsToolApplication& m_application;
    QMdiArea* m_area = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    SETGREEKFORMAT();
    static const char usage[] = "documents-window [--practice FOLDER] [--test-scanner]\n"
                                "       [scan|list [contacts|projects|properties|cases]]";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--practice")},
                                  {QStringLiteral("--test-scanner")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const QStringList& words = arguments.words;
    const QString window = words.value(0);
    const bool fits =
        words.isEmpty() || (window == QLatin1String("scan") && words.size() == 1) ||
        (window == QLatin1String("list") &&
         (words.size() == 1 || (words.size() == 2 && kEditions.contains(words.at(1)))));
    if (!fits)
        return toolUsage(usage);

    ToolDatabase database;
    if (!database.open(arguments.value(QStringLiteral("--practice")), "documents-window") ||
        !makeSamples())
        return 1;
    if (arguments.has(QStringLiteral("--test-scanner")))
        useTestScanner(database.practice.folder());
    if (VELTOGETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder")).isEmpty()) {
        const QString scans = database.practice.folder() + QStringLiteral("/scans");
        QDir().mkpath(scans);
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), scans);
    }
    reloadDocumentFolders();
    registerDocumentKinds();
    DocumentsToolApplication application;
    GNCURRENTUSERID = 1;

    DocumentsToolShell shell(application);
    shell.resize(1260, 900);
    shell.show();
    GOMAINWINDOW = &shell;
    if (!window.isEmpty())
        QTimer::singleShot(0, &shell,
                           [&shell, window, words] { shell.open(window, words.value(1)); });
    return app.exec();
}

#include "documents-window.moc"
