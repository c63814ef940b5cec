// The templates in DBF storage: the three table files with their orders and
// the F1_NAME name of the header and footer files, the template row as the
// generator reads it, the record window's codes and checks, the deletion rule
// and the header codes that are never given twice.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/DocumentsTestApplication.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "templates/data/TemplateTables.h"
#include "templates/generator/DocTmplGenerator.h"
#include "templates/windows/HeaderFooterWindows.h"
#include "templates/windows/TemplateCatalogue.h"
#include "templates/windows/TemplateRecordWindows.h"
#include "RecentDocuments.h"
#include "TypeKeys.h"

namespace {

using testenv::expectModal;

// The fixture gives each test newly created template, header and footer tables, so a test can
// count rows and expect exact codes from what it added itself. The helpers open their own table
// object for one task, which means a test reads what was really committed and not what a window
// still holds in memory.
class DbfTemplates : public testing::Test {
protected:
    // The old folder is saved first because TearDown also runs when an ASSERT here fails. create()
    // is given the root folder, while the tables are later opened without naming one, so the same
    // root is made current beforehand.
    void SetUp() override {
        m_folder = QDir::currentPath();
        QDir::setCurrent(testenv::root());
        GLSQLMODE = false;
        ASSERT_TRUE(DOCTMPLDBF::create(testenv::root()));
        ASSERT_TRUE(DTPLHEAD::create(testenv::root()));
        ASSERT_TRUE(DTPLFOOT::create(testenv::root()));
        application = std::make_unique<testenv::DocumentsTestApplication>();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
    }
    // The area goes before the application, since widgets must be destroyed while the application
    // object still exists. The SQL flag and the current directory belong to the whole process, and
    // tests that follow would inherit the DBF setting if they were not put back.
    void TearDown() override {
        area.reset();
        application.reset();
        GLSQLMODE = true;
        QDir::setCurrent(m_folder);
    }
    // A template row: {BAID, code, name, file}.
    static void addRow(qint64 id, const QString& code, const QString& name, const QString& file = {},
                       qint64 headerId = 0) {
        // A failing ASSERT leaves only this helper, not the calling test, which then goes on with
        // the row missing or incomplete.
        DOCTMPLDBF table;
        ASSERT_TRUE(table.isOpen());
        ASSERT_TRUE(table.append());
        table.fieldPut(QStringLiteral("BAID"), double(id));
        table.fieldPut(QStringLiteral("BACODE"), code);
        table.fieldPut(QStringLiteral("BANAME"), name);
        table.fieldPut(QStringLiteral("BAFILE"), file);
        table.fieldPut(QStringLiteral("BAHEADERID"), double(headerId));
        ASSERT_TRUE(table.commit());
        table.close();
    }
    static qint64 addHeader(const QString& name, const QString& path) {
        DTPLHEAD table;
        // No append() is called here: the fields put next go to the record this call leaves
        // current, with its code already in F_CODE. The checks are EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(table.VELTOGETNEWCODE(QStringLiteral("F_CODE"), 1));
        table.fieldPut(QStringLiteral("F1_NAME"), name);
        table.fieldPut(QStringLiteral("F_PATH"), path);
        EXPECT_TRUE(table.commit());
        // The code is read back while the record is still current and locked, before unlock() and
        // close().
        const qint64 code = qint64(table.fieldGet(QStringLiteral("F_CODE")).toDouble());
        table.unlock();
        table.close();
        return code;
    }
    // {code, name} of the records not deleted, in record order.
    static QStringList rows() {
        // Values are trimmed because the fields are stored padded to their width. A row without a
        // name therefore ends in the bar, as in "01.01.003|", which lets a test tell it from the
        // same row once named.
        QStringList found;
        DOCTMPLDBF table;
        for (table.goTop(); !table.eof(); table.skip())
            found << table.fieldGet(QStringLiteral("BACODE")).toString().trimmed() + u'|' +
                         table.fieldGet(QStringLiteral("BANAME")).toString().trimmed();
        return found;
    }
    // The tests use mode 1 with an owner's id to add a row below that owner, and mode 2 with a
    // record number to edit an existing row. recno counts records in the file and is not the BAID,
    // though both are 1 where it is used here. The area takes ownership of the window, so callers
    // never delete it.
    DWMAINDBFDOCTMPL* open(int mode, qint64 ownerId, qint64 recno = 0) {
        auto* window = new DWMAINDBFDOCTMPL;
        area->addSubWindow(window);
        DbfRecordOpening opening;
        opening.mode = mode;
        opening.recno = recno;
        opening.masterId = ownerId;
        EXPECT_TRUE(window->OPEN(nullptr, opening));
        window->show();
        return window;
    }
    // The old text is selected and deleted first, otherwise the typed keys would be added to it.
    // Real key events are used so that the field's own key handling takes part.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(edit, text);
    }
    static void click(QWidget* window, const char* name) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    static QString lastMessage() {
        // With no box shown yet the result is empty, so a contains() check fails plainly instead
        // of reading from an empty list.
        return testenv::shownModals().isEmpty() ? QString() : testenv::shownModals().last();
    }

    // Declared before the area because members are destroyed in reverse order: the area goes first
    // even without the explicit resets.
    std::unique_ptr<testenv::DocumentsTestApplication> application;
    std::unique_ptr<QMdiArea> area;

private:
    QString m_folder;
};

TEST_F(DbfTemplates, TheFilesAsTheGeneratorAndTheListsReadThem)
{
    const qint64 headerId = addHeader(QStringLiteral("Κεφαλίδα"), QStringLiteral("/t/header.docx"));
    addRow(7, QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), QStringLiteral("/t/letter.docx"), headerId);
    {
        // The name column of the file is F_NAME; the program reads it as F1_NAME.
        DTPLHEAD table;
        EXPECT_EQ(table.fieldGet(QStringLiteral("F1_NAME")).toString().trimmed(), QStringLiteral("Κεφαλίδα"));
        EXPECT_EQ(table.fieldGet(QStringLiteral("F_NAME")).toString().trimmed(), QStringLiteral("Κεφαλίδα"));
    }
    EXPECT_EQ(FINDHEADERPATH(headerId), QStringLiteral("/t/header.docx"));
    // A code no header has and the 0 of a template without a footer both give an empty path.
    EXPECT_TRUE(FINDHEADERPATH(99).isEmpty());
    EXPECT_TRUE(FINDFOOTERPATH(0).isEmpty());
    loadTemplateHeaderChoices();
    // One header gives two choices: index 0 is an entry ahead of the headers, and the header
    // itself stands at index 1 with its name as first value.
    EXPECT_EQ(TEMPLATEHEADERCHOICES().size(), 2);
    EXPECT_EQ(TEMPLATEHEADERCHOICES().value(1).toList().value(0).toString().trimmed(), QStringLiteral("Κεφαλίδα"));
    // The fixed-width fields come back without their blanks.
    DOCTMPLGENERATOR generator(nullptr);
    generator.SETUPID(7, QString(), 0, 0);
    ASSERT_TRUE(generator.LOADPARAMS_DBF());
    EXPECT_EQ(generator.CTEMPLATEFILE, QStringLiteral("/t/letter.docx"));
    EXPECT_EQ(generator.CHEADERFILE, QStringLiteral("/t/header.docx"));
    // addRow stores no comment, so the template's name is expected in its place.
    EXPECT_EQ(generator.CCOMMENT, QStringLiteral("Παραπεμπτικό"));
    EXPECT_EQ(DWFINDDOCTMPL::GETFILENAME(7), QStringLiteral("/t/letter.docx"));
    EXPECT_TRUE(DWFINDDOCTMPL::GETFILENAME(8).isEmpty());
    DOCTMPLGENERATOR missing(nullptr);
    missing.SETUPID(8, QString(), 0, 0);
    EXPECT_FALSE(missing.LOADPARAMS_DBF());
}

TEST_F(DbfTemplates, NewRowsTakeTheNextCodeAndOkChecksIt)
{
    addRow(1, QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(2, QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    // The codes leave a gap at 003, so the next code must fill it: 01.01.003 and not 01.01.005.
    for (const auto& [id, code] : {std::pair{3, "01.01.001"}, std::pair{4, "01.01.002"}, std::pair{5, "01.01.004"}})
        addRow(id, QString::fromLatin1(code), QStringLiteral("Υπόδειγμα"));
    // Owner 2 is "01.01", a second-level row, which puts the new row on level 3.
    DWMAINDBFDOCTMPL* window = open(1, 2);
    TemplateForm& form = window->form();
    EXPECT_EQ(form.NLEVEL, 3);
    EXPECT_EQ(form.ASSEMBLYKEY(), QStringLiteral("01.01.003"));
    // Taken at once, with the next free id.
    EXPECT_TRUE(rows().contains(QStringLiteral("01.01.003|")));
    // A duplicate at the third level names the third part, which can be changed.
    retype(form.part(3), QStringLiteral("002"));
    retype(form.edit(QStringLiteral("BANAME")), QStringLiteral("Βεβαίωση"));
    // The answer is queued before the click, because the click does not return until the box it
    // opens has been closed.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "OKButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Ο κωδικός υπάρχει ήδη"))) << lastMessage().toStdString();
    // Automatic names need a folder in this form too.
    retype(form.part(3), QStringLiteral("003"));
    form.check(QStringLiteral("BAAUTO"))->click();
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "OKButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Πρέπει να ορίσετε το path"))) << lastMessage().toStdString();
    // The second click turns automatic naming off again, so no folder is needed and OK stores the
    // row without a box.
    form.check(QStringLiteral("BAAUTO"))->click();
    click(window, "OKButton");
    EXPECT_TRUE(rows().contains(QStringLiteral("01.01.003|Βεβαίωση")));
    // Five rows were added and the window made one: OK filled in the row taken at opening and
    // appended no other.
    EXPECT_EQ(rows().size(), 6);
}

TEST_F(DbfTemplates, OpeningAWorkbookTemplateKeepsItsMerge)
{
    addRow(1, QStringLiteral("01.01.001"), QStringLiteral("Τιμολόγιο"), QStringLiteral("/t/prices.xlsx"));
    {
        DOCTMPLDBF table;
        // The table holds a single record and is on it when opened, so no positioning is needed.
        table.fieldPut(QStringLiteral("BASUGGEST"), true);
        table.commit();
    }
    DWMAINDBFDOCTMPL* window = open(2, 0, 1);
    TemplateForm& form = window->form();
    EXPECT_TRUE(form.check(QStringLiteral("BASUGGEST"))->isChecked());
    EXPECT_TRUE(form.check(QStringLiteral("BASUGGEST"))->isEnabled());
    // Header and footer documents are joined to Word documents only.
    EXPECT_FALSE(form.control(QStringLiteral("BAHEADERID"))->isEnabled());
    // Nothing was changed in the window, so OK has to write the switch back as it was read.
    click(window, "OKButton");
    DOCTMPLDBF table;
    EXPECT_TRUE(table.fieldGet(QStringLiteral("BASUGGEST")).toBool());
    // A PDF chosen instead cannot be merged: the switch goes off.
    window = open(2, 0, 1);
    // The switch is checked straight after the path changes, before any button is pressed.
    window->form().edit(QStringLiteral("BAFILE"))->setText(QStringLiteral("/t/leaflet.pdf"));
    EXPECT_FALSE(window->form().check(QStringLiteral("BASUGGEST"))->isChecked());
    EXPECT_FALSE(window->form().check(QStringLiteral("BASUGGEST"))->isEnabled());
    click(window, "CancelButton");
}

// A file a document button fills in is the template's file at OK, in this
// form as in the SQL one.
TEST_F(DbfTemplates, TheFileADocumentButtonChoosesIsStored)
{
    addRow(1, QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), QStringLiteral("/t/old.docx"));
    const QString chosen = testenv::root() + QStringLiteral("/chosen.docx");
    // An empty file is enough, as only its path is followed through the button, the edit and the
    // stored field.
    QFile(chosen).open(QIODevice::WriteOnly);
    recentlyUsed(chosen);
    DWMAINDBFDOCTMPL* window = open(2, 0, 1);
    click(window, "LINKFILELASTBUTTON");
    EXPECT_EQ(window->form().edit(QStringLiteral("BAFILE"))->text(), chosen);
    click(window, "OKButton");
    DOCTMPLDBF table;
    EXPECT_EQ(table.fieldGet(QStringLiteral("BAFILE")).toString().trimmed(), chosen);
}

TEST_F(DbfTemplates, DeletionRefusesTheSameRowsAsSql)
{
    addRow(1, QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(2, QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    addRow(3, QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"));
    addRow(4, QStringLiteral("01.01.002"), QStringLiteral("Α"));
    addRow(5, QStringLiteral("01.01.002"), QStringLiteral("Β"));
    // Rows 1 and 2 have rows below them, and rows 4 and 5 share one code, so only row 3 may go.
    // The code is passed padded to nine characters, as the field holds it: "01" comes with seven
    // blanks.
    for (const auto& [id, code, deletable] :
         {std::tuple{1, "01", false}, std::tuple{2, "01.01", false}, std::tuple{3, "01.01.001", true},
          std::tuple{4, "01.01.002", false}, std::tuple{5, "01.01.002", false}})
        EXPECT_EQ(DWFINDDOCTMPL::canDeleteTemplateRow(id, QString::fromLatin1(code).leftJustified(9, u' ')), deletable)
            << code;
}

TEST_F(DbfTemplates, AHeaderInUseStaysAndADeletedCodeIsNotGivenAgain)
{
    const qint64 used = addHeader(QStringLiteral("Κεφαλίδα"), QStringLiteral("/t/header.docx"));
    const qint64 spare = addHeader(QStringLiteral("Παλιά"), QStringLiteral("/t/old.docx"));
    addRow(1, QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), QStringLiteral("/t/letter.docx"), used);
    auto* headers = new HFTEMPLATESHEADERS(nullptr);
    area->addSubWindow(headers);
    headers->show();
    // DELETEBUTTON acts on the current record, so the header is made current first. This one is
    // named by the template row's BAHEADERID, and the only box is the refusal.
    ASSERT_TRUE(headers->GOKEY(double(used)));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    headers->DELETEBUTTON();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("δεν μπορεί να διαγραφεί"))) << lastMessage().toStdString();
    ASSERT_TRUE(headers->GOKEY(double(spare)));
    // No template uses this header, so the box is a question and Yes deletes it.
    expectModal(testenv::clickButton(QMessageBox::Yes));
    headers->DELETEBUTTON();
    headers->close();
    // The highest code went: the next header still gets a code of its own.
    EXPECT_EQ(addHeader(QStringLiteral("Νέα"), QStringLiteral("/t/new.docx")), spare + 1);
    EXPECT_EQ(FINDHEADERPATH(used), QStringLiteral("/t/header.docx"));
    EXPECT_TRUE(FINDHEADERPATH(spare).isEmpty());
}

} // namespace
