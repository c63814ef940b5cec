/*
 * Writes two small DBF tables, people and their visits, into the test's folder and puts table
 * objects, a record window and a find window over them. SetUp creates the tables, and that call
 * also sets the folder the path functions read, so a table object can find its file only after it.
 * The classes are registered by name because the windows refer to their tables and to each other
 * by strings. The static helpers open the files through a DbfTable of their own, apart from any
 * window, so tests can compare stored rows with what a window shows. Input helpers send key and
 * mouse events to child widgets found by object name.
 */
#include "DbfFixtures.h"

#include <QDir>
#include <QVBoxLayout>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "framework/DbfGridSource.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/VeltoBBrowser.h"

TOLVARIN_REGISTER_CLASS(DTFIXPEOPLE, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(DTFIXVISITS, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(DWFIXDBFPERSON, VELTOMAINWINDOW, QWidget)
TOLVARIN_REGISTER_CLASS(DWFIXDBFFIND, VELTOFINDWINDOW, QWidget)

namespace dbffixture {

// Empty until createTables runs; both path functions build on it at each call, so a new folder
// takes effect at once.
QString g_folder;

QString peoplePath() {
    return g_folder + QStringLiteral("/PEOPLE.DBF");
}

QString visitsPath() {
    return g_folder + QStringLiteral("/VISITS.DBF");
}

void createTables(const QString& folder) {
    g_folder = folder;
    // Rows left by an earlier test in the same folder must not survive. The result is ignored,
    // since on a first run there is nothing to remove.
    QFile::remove(peoplePath());
    QFile::remove(visitsPath());
    ASSERT_TRUE(DbfTable::create(
        peoplePath(), {{"CODE", u'N', 6, 0}, {"NAME", u'C', 30, 0}, {"BIRTH", u'D', 8, 0}}));
    ASSERT_TRUE(DbfTable::create(
        visitsPath(), {{"VCODE", u'N', 6, 0}, {"PCODE", u'N', 6, 0}, {"NOTE", u'C', 30, 0}}));
}

} // namespace dbffixture

// Orders are numbered from 1 as they are added: CODE is 1 and NAME is 2. The windows below use
// these numbers, so the two calls must keep their sequence. When the file does not open, no order
// is added.
DTFIXPEOPLE::DTFIXPEOPLE(QObject* owner) : VELTODBSERVER(owner) {
    if (open(dbffixture::peoplePath())) {
        table().addOrder(QStringLiteral("CODE"), QStringList{QStringLiteral("CODE")});
        table().addOrder(QStringLiteral("NAME"), QStringList{QStringLiteral("NAME")});
        setOrder(1);
        goTop();
    }
}

DTFIXVISITS::DTFIXVISITS(QObject* owner) : VELTODBSERVER(owner) {
    if (open(dbffixture::visitsPath())) {
        // PCODE comes first here, so order 1 finds the visits of a person, as the detail lists
        // expect, and order 2 (VCODE) serves the visit's own key.
        table().addOrder(QStringLiteral("PCODE"), QStringList{QStringLiteral("PCODE")});
        table().addOrder(QStringLiteral("VCODE"), QStringList{QStringLiteral("VCODE")});
        setOrder(1);
        goTop();
    }
}

DWFIXDBFPERSON::DWFIXDBFPERSON(QWidget* owner) : VELTOMAINWINDOW(owner) {
    setObjectName(QStringLiteral("DWFIXDBFPERSON"));
    declareControls({{QStringLiteral("Name"),
                      ControlKind::Text,
                      {QStringLiteral("Όνομα"), QStringLiteral("Name"), {}},
                      QStringLiteral("NAME")},
                     {QStringLiteral("Birth"),
                      ControlKind::Date,
                      {QStringLiteral("Γέννηση"), QStringLiteral("Birth"), {}},
                      QStringLiteral("BIRTH")}});
    addButton(QStringLiteral("OKButton"), {QStringLiteral("OK"), QStringLiteral("OK"), {}},
              [this] { OKBUTTON(); });
    addButton(QStringLiteral("CancelButton"),
              {QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), {}},
              [this] { CANCELBUTTON(); });
    addButton(QStringLiteral("NextButton"), {QStringLiteral(">"), QStringLiteral(">"), {}},
              [this] { MOVERECORD(1); });
    // Field and order belong together: order 1 of DTFIXPEOPLE is the one on CODE.
    CKEYFIELDNAME = QStringLiteral("CODE");
    NKEYFIELDORDER = 1;
    // Ties visits to a person through PCODE, using order 1 of DTFIXVISITS.
    ADETAILINFORMATION = {{QStringLiteral("DTFIXVISITS"), QStringLiteral("PCODE"), 1, 0, {}, {}}};
    BWINDOWCAPTION = [](VELTODBSERVER& table, VELTOMAINWINDOW&) {
        return table.fieldGet(QStringLiteral("NAME")).toString();
    };
}

// The text is trimmed first, so a name of blanks alone counts as empty. Returns false after the
// message.
bool DWFIXDBFPERSON::DATAVALIDATION() {
    // A name is required: an empty one is refused with a message.
    if (!findChild<QLineEdit*>(QStringLiteral("Name"))->text().trimmed().isEmpty())
        return true;
    VELTOWARNINGBOX(QStringLiteral("Δώστε όνομα"));
    return false;
}

// The strings set here must match the registered class names and the DBF field names, as nothing
// checks them at compile time.
DWFIXDBFFIND::DWFIXDBFFIND(QWidget* owner) : VELTOFINDWINDOW(owner) {
    setObjectName(QStringLiteral("DWFIXDBFFIND"));
    auto* code = new QLineEdit(m_body);
    code->setObjectName(QStringLiteral("SearchCode"));
    auto* name = new QLineEdit(m_body);
    name->setObjectName(QStringLiteral("SearchName"));
    m_bodyLayout->insertWidget(0, code);
    m_bodyLayout->insertWidget(1, name);
    OSEARCHBUTTON = addButton(QStringLiteral("SearchButton"), {}, [this] { SEARCHBUTTON(); });
    for (const auto& [button, slot] : QList<QPair<const char*, std::function<void()>>>{
             {"NewButton", [this] { NEWBUTTON(); }},
             {"EditButton", [this] { EDITBUTTON(); }},
             {"ViewButton", [this] { VIEWBUTTON(); }},
             {"DeleteButton", [this] { DELETEBUTTON(); }}}) {
        QPushButton* b =
            addButton(QString::fromLatin1(button), {QString::fromLatin1(button)}, slot);
        // qstrcmp gives 0 on a match, so Edit, View and Delete join ADYNAMICCONTROLS and New stays
        // out.
        if (qstrcmp(button, "NewButton") != 0)
            ADYNAMICCONTROLS << b;
    }
    // The leading numbers match the orders of DTFIXPEOPLE: 1 searches by CODE as a number, 2 by
    // NAME as text.
    ASEARCHING = {{1,
                   {QStringLiteral("Κωδικός"), QStringLiteral("Code"), {}},
                   {{code, QStringLiteral("N"), 0, 0, {}}}},
                  {2,
                   {QStringLiteral("Όνομα"), QStringLiteral("Name"), {}},
                   {{name, QStringLiteral("C"), 0, {}, {}}}}};
    SMAINWINDOWNAME = QStringLiteral("DWFIXDBFPERSON");
    SMAINTABLE = QStringLiteral("DTFIXPEOPLE");
    CKEYFIELDNAME = QStringLiteral("CODE");
    ADETAILINFORMATION = {{QStringLiteral("DTFIXVISITS"), QStringLiteral("PCODE"), 1, 0, {}, {}}};
    OBROWSEWINDOW = new VELTOBBROWSER(m_body);
    // Goes below the two search fields at 0 and 1; the stretch of 1 gives it the spare height.
    m_bodyLayout->insertWidget(2, OBROWSEWINDOW, 1);
}

void DbfFixtureTest::SetUp() {
    dbffixture::createTables(testenv::root());
    area = std::make_unique<QMdiArea>();
    area->resize(1280, 1024);
    area->show();
}

void DbfFixtureTest::TearDown() {
    // Destroying the area destroys the windows inside it. The registry is cleared after that, so
    // no entry is carried into the next test.
    area.reset();
    AppOpenWindowsRegistry.clear();
}

void DbfFixtureTest::addPerson(int code, const QString& name) {
    DbfTable table;
    ASSERT_TRUE(table.open(dbffixture::peoplePath()));
    ASSERT_TRUE(table.appendRow({code, name, QDate()}));
}

// The visit's own code comes first, then the person's: addVisit(10, 1, ...) is visit 10 of person
// 1.
void DbfFixtureTest::addVisit(int vcode, int pcode, const QString& note) {
    DbfTable table;
    ASSERT_TRUE(table.open(dbffixture::visitsPath()));
    ASSERT_TRUE(table.appendRow({vcode, pcode, note}));
}

// Scans the records from the top and stops at the first match, so of two equal codes the earlier
// one counts. A file that cannot be opened also gives an empty string.
QString DbfFixtureTest::nameOf(int code) {
    DbfTable table;
    if (!table.open(dbffixture::peoplePath()))
        return {};
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet(QStringLiteral("CODE")).toInt() == code)
            return table.fieldGet(QStringLiteral("NAME")).toString();
    return {};
}

// Returns -1 when the file cannot be opened, which keeps that case apart from an empty table.
int DbfFixtureTest::countOf(const QString& path) {
    DbfTable table;
    if (!table.open(path))
        return -1;
    int n = 0;
    for (table.goTop(); !table.eof(); table.skip(1))
        ++n;
    return n;
}

// Null when the window has no such line edit; type() uses the result unchecked, so its name must
// exist.
QLineEdit* DbfFixtureTest::edit(QWidget* window, const char* name) {
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

void DbfFixtureTest::type(QWidget* window, const char* name, const QString& text) {
    QLineEdit* line = edit(window, name);
    // Selecting and deleting the old text first makes the typed text replace it; an empty text
    // leaves the field blank.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

void DbfFixtureTest::click(QWidget* window, const char* button) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

DWFIXDBFFIND* DbfFixtureTest::openFind() {
    auto* find = new DWFIXDBFFIND;
    auto* table = new DTFIXPEOPLE;
    // The grid source and the window are given the same table object, and the source is set before
    // OPEN.
    find->OBROWSEWINDOW->SETDATAPROFILE(std::make_shared<DbfServerSource>(table),
                                        {{QStringLiteral("Κωδικός"), QStringLiteral("CODE"), 6},
                                         {QStringLiteral("Όνομα"), QStringLiteral("NAME"), 30}});
    find->OPEN(table);
    showDataWindow(find, area.get());
    return find;
}
