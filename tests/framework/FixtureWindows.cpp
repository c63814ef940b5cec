/*
 * Gives a test its own people, visits and lab tables, an MDI area to open windows in, and record
 * and find windows over them. The window constructors only describe themselves: table, key, link
 * columns and controls. The person and find windows are also registered by class name, so they can
 * be opened from a string. SetUp points the activity logger at FxLog, where logCount reads it
 * back, and TearDown detaches it before windows, registry and data source go. The helpers add rows
 * through SQL and drive line edits with key events.
 */
#include "FixtureWindows.h"

#include "core/ClassRegistry.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

std::shared_ptr<FIELDSPEC> weightSpec()
{
    auto spec = std::make_shared<FIELDSPEC>(HyperLabel{QStringLiteral("Weight"), QStringLiteral("Weight"), {}, {}},
                                            QLatin1Char('N'), 3, 0);
    // The bounds and the label's "1 - 500" text must change together. The weight of 70 that
    // addVisit writes lies inside them, so fixture rows satisfy the check.
    spec->SETRANGE(1, 500, HyperLabel{QStringLiteral("Weight"), QStringLiteral("Weight"), QStringLiteral("Weight 1 - 500"), {}});
    return spec;
}

class VisitsPage : public VELTOSQLPAGEWINDOW {
public:
    explicit VisitsPage(QWidget* parent) : VELTOSQLPAGEWINDOW(parent)
    {
        setObjectName(QStringLiteral("VisitsPage"));
        CTABLE = QStringLiteral("FxVisit");
        // The person's ID is matched with PersonId here: a person with ID 3 gets the visits whose
        // PersonId is 3.
        CRELATIONMASTERFIELDNAME = QStringLiteral("ID");
        CRELATIONDETAILFIELDNAME = QStringLiteral("PersonId");
        ALISTCOLUMNS = {QStringLiteral("ID"), QStringLiteral("Note"), QStringLiteral("Weight")};
        // Keys grow as rows are added, so descending ID puts the newest visit in the first row.
        AORDERBY = {QStringLiteral("ID DESC")};
        POSTINIT({{QStringLiteral("Note"), ControlKind::Text, {QStringLiteral("Note")}, QStringLiteral("Note"), {}},
                  {QStringLiteral("Weight"), ControlKind::Number, {QStringLiteral("Weight")}, QStringLiteral("Weight"),
                   weightSpec()}});
    }
};

class LabPage : public VELTOSQLPAGEWINDOW {
public:
    explicit LabPage(QWidget* parent) : VELTOSQLPAGEWINDOW(parent)
    {
        setObjectName(QStringLiteral("LabPage"));
        CTABLE = QStringLiteral("FxLab");
        CRELATIONMASTERFIELDNAME = QStringLiteral("ID");
        CRELATIONDETAILFIELDNAME = QStringLiteral("PersonId");
        // Without an AORDERBY, unlike the visits page, lab rows have no stated order for a test to
        // rely on.
        ALISTCOLUMNS = {QStringLiteral("ID"), QStringLiteral("Test")};
        POSTINIT({{QStringLiteral("Test"), ControlKind::Text, {QStringLiteral("Test")}, QStringLiteral("Test"), {}}});
    }
};

} // namespace

DWFIXTUREPERSON::DWFIXTUREPERSON(QWidget* owner) : VELTOSQLMAINWINDOW(owner)
{
    CTABLE = QStringLiteral("FxPerson");
    CKEYFIELDNAME = QStringLiteral("ID");
    // Only Name is filled, with empty text; the other columns stay null, whereas addPerson also
    // writes 0 to Visits.
    CINSERTINTO = QStringLiteral("INSERT INTO FxPerson (Name) VALUES ('')");
    ADETAILINFORMATION = {{QStringLiteral("FxVisit"), QStringLiteral("PersonId"), {}},
                          {QStringLiteral("FxLab"), QStringLiteral("PersonId"), {}}};
    declareControls({{QStringLiteral("Name"), ControlKind::Text, {QStringLiteral("Όνομα"), QStringLiteral("Name")},
                      QStringLiteral("Name"), {}},
                     {QStringLiteral("Born"), ControlKind::Date, {QStringLiteral("Γέννηση"), QStringLiteral("Born")},
                      QStringLiteral("Born"), {}},
                     {QStringLiteral("Visits"), ControlKind::Number, {QStringLiteral("Επισκέψεις")},
                      QStringLiteral("Visits"), {}}});
    // Each page is handed over as a factory that captures nothing, so it can be built with
    // whatever parent it is called with.
    addPage(QStringLiteral("Visits"), [](QWidget* parent) { return new VisitsPage(parent); });
    addPage(QStringLiteral("Lab"), [](QWidget* parent) { return new LabPage(parent); });
}

TOLVARIN_REGISTER_CLASS(DWFIXTUREPERSON, VELTOSQLMAINWINDOW, QWidget)

DWFIXTUREFIND::DWFIXTUREFIND(QWidget* owner) : VELTOSQLFINDWINDOW(owner)
{
    CTABLE = QStringLiteral("FxPerson");
    CKEYFIELDNAME = QStringLiteral("ID");
    ACOLUMNS = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Born")};
    // This string must equal the name the record window is registered under above, since nothing
    // ties the two at compile time.
    SMAINWINDOWNAME = QStringLiteral("DWFIXTUREPERSON");
    ADETAILINFORMATION = {{QStringLiteral("FxVisit"), QStringLiteral("PersonId"), {}}};
    // Each SF_ name must appear both here and in the POSTINIT list below, as the name is what
    // joins a search box to its condition. SF_NAME and SF_PART both search the Name column, but
    // with the different kinds "C" and "C%".
    ASEARCHING = {{{QStringLiteral("Name")},
                   {QStringLiteral("Αναζήτηση"), QStringLiteral("Search")},
                   {{QStringLiteral("Name"), QStringLiteral("SF_NAME"), QStringLiteral("C"), 0, {}},
                    {QStringLiteral("Name"), QStringLiteral("SF_PART"), QStringLiteral("C%"), 0, {}},
                    {QStringLiteral("Born"), QStringLiteral("SF_BORN"), QStringLiteral("D"), 0, {}},
                    {QStringLiteral("Code"), QStringLiteral("SF_CODE"), QStringLiteral("N"), 4, {}}}}};
    // The column name is left empty here, unlike in the record window: these boxes hold search
    // values and belong to no column.
    POSTINIT({{QStringLiteral("SF_NAME"), ControlKind::Text, {QStringLiteral("Όνομα")}, {}, {}},
              {QStringLiteral("SF_PART"), ControlKind::Text, {QStringLiteral("Μέρος")}, {}, {}},
              {QStringLiteral("SF_BORN"), ControlKind::Date, {QStringLiteral("Γέννηση")}, {}, {}},
              {QStringLiteral("SF_CODE"), ControlKind::Number, {QStringLiteral("Κωδικός")}, {}, {}}});
}

TOLVARIN_REGISTER_CLASS(DWFIXTUREFIND, VELTOSQLFINDWINDOW, QWidget)

void FrameworkTest::SetUp()
{
    SqlTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // tested here before any table is created.
    if (IsSkipped() || HasFatalFailure())
        return;
    // ID is missing from these column lists although the windows use it as their key, so
    // createTable has to supply it. Born is text of 23 characters, the length of a value such as
    // "2024-03-01 00:00:00.000".
    createTable(QStringLiteral("FxPerson"),
                QStringLiteral("Name VARCHAR(40), Born VARCHAR(23), Visits INTEGER, Code VARCHAR(4), "
                               "LastUser VARCHAR(20)"));
    createTable(QStringLiteral("FxVisit"), QStringLiteral("PersonId INTEGER, Note VARCHAR(40), Weight INTEGER"));
    createTable(QStringLiteral("FxLab"), QStringLiteral("PersonId INTEGER, Test VARCHAR(40)"));
    createTable(QStringLiteral("FxLog"), QStringLiteral("Action INTEGER, TableName VARCHAR(40), RecKey INTEGER"));
    // The logger captures nothing and drops its fourth argument; its result is that of the insert.
    setRecordActivityLogger([](int action, const QString& table, qint64 key, const QString&) {
        SQLStatement log(QStringLiteral("INSERT INTO FxLog (Action, TableName, RecKey) VALUES (?, ?, ?)"), nullptr,
                         {action, table, key});
        return log.VELTOSQLEXECUTE();
    });
    area = std::make_unique<QMdiArea>();
    area->resize(1280, 1024);
    area->show();
}

void FrameworkTest::TearDown()
{
    // Detached first, so nothing that happens while the windows are destroyed reaches FxLog.
    setRecordActivityLogger({});
    // Windows still open are thrown away without their close questions.
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
    // The area is null when SetUp returned early, hence the test above. The loop ran over a copy
    // of the window list, so deleting inside it did not disturb it.
    area.reset();
    // The registry outlives the test, and a leftover entry could match a key that the next test's
    // new tables hand out again.
    AppOpenWindowsRegistry.clear();
    SqlTest::TearDown();
}

qint64 FrameworkTest::addPerson(const QString& name)
{
    return VELTOSQLINSERTROW(QStringLiteral("FxPerson"),
                             QStringLiteral("INSERT INTO FxPerson (Name, Visits) VALUES (") + ASSQLSTRING(name) +
                                 QStringLiteral(", 0)"),
                             QStringLiteral("ID"));
}

void FrameworkTest::addVisit(qint64 person, const QString& note)
{
    // The weight is fixed at 70 and the new key is not returned.
    exec(QStringLiteral("INSERT INTO FxVisit (PersonId, Note, Weight) VALUES (?, ?, 70)"), {person, note});
}

qint64 FrameworkTest::logCount(int action)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM FxLog WHERE Action = ") + QString::number(action));
}

QString FrameworkTest::nameOf(qint64 id)
{
    return VELTOSQLSELECTSTRING(QStringLiteral("SELECT Name FROM FxPerson WHERE ID = ") + QString::number(id));
}

// Searches all descendants by object name, which is the name given in the control declarations.
// The result is null when no line edit has that name.
QLineEdit* FrameworkTest::edit(QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

void FrameworkTest::type(QWidget* window, const char* name, const QString& text)
{
    QLineEdit* e = edit(window, name);
    e->setFocus();
    // Selecting and deleting comes before typing, so an empty text leaves the edit empty. Key
    // events take the same path as a user's input, unlike setText.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}
