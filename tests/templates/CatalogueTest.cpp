// The template catalogue driven as a user: its tree, New under a tree node
// (the next free code of the level, taken at once), the checks of OK with
// their messages, the deletion rule, the header and footer lists, the rights,
// opening a template and generating from it; on SQLite and PostgreSQL.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "RecentDocuments.h"
#include "TypeKeys.h"
#include "core/PracticeTime.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "menus/controls/TreeAndListViews.h"
#include "templates/generator/MergeValuesDialogs.h"
#include "templates/generator/TemplateSelectDialog.h"
#include "templates/windows/HeaderFooterWindows.h"
#include "templates/windows/TemplateCatalogue.h"
#include "templates/windows/TemplateRecordWindows.h"

namespace {

using testenv::expectModal;

class Catalogue : public TemplatesFixture {
protected:
    DWFINDDOCTMPL* openCatalogue() {
        auto* catalogue = new DWFINDDOCTMPL(nullptr);
        showDataWindow(catalogue, area.get());
        return catalogue;
    }
    QTreeWidget* tree(DWFINDDOCTMPL* catalogue) const { return catalogue->OSPLIT->OTREE; }
    // New under the tree node of `code` ("" the top): the record window it opened.
    DWMAINSQLDOCTMPL* newUnder(DWFINDDOCTMPL* catalogue, const QString& code) {
        QTreeWidgetItem* item = code.isEmpty() ? tree(catalogue)->topLevelItem(0) : treeItem(tree(catalogue), code);
        EXPECT_TRUE(item) << code.toStdString();
        clickItem(tree(catalogue), item);
        const int before = int(windowsOf<DWMAINSQLDOCTMPL>().size());
        click(catalogue, "NEWBUTTON");
        const auto windows = windowsOf<DWMAINSQLDOCTMPL>();
        EXPECT_EQ(windows.size(), before + 1);
        return windows.isEmpty() ? nullptr : windows.last();
    }
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(edit, text);
    }
    // Edit on the list's row of the template `code`, shown under its group `group`.
    DWMAINSQLDOCTMPL* editTemplate(DWFINDDOCTMPL* catalogue, const QString& group, const QString& code) {
        clickItem(tree(catalogue), treeItem(tree(catalogue), group));
        VELTOSPLITWINDOW* split = catalogue->OSPLIT;
        for (int row = 0; row < split->OLIST->knownRows(true); ++row)
            if (split->listValue(row, QStringLiteral("BaCode")).toString().trimmed() == code)
                QTest::mouseClick(split->OLIST->viewport(), Qt::LeftButton, {},
                                  split->OLIST->visualRect(split->OLIST->model()->index(row, 0)).center());
        click(catalogue, "EDITBUTTON");
        const auto windows = windowsOf<DWMAINSQLDOCTMPL>();
        EXPECT_EQ(windows.size(), 1);
        return windows.isEmpty() ? nullptr : windows.last();
    }
    void clearCatalogue() {
        run(QStringLiteral("DELETE FROM DocTmpl"));
    }
};

struct NumberingCase {
    const char* what;
    QStringList children; // codes under 01.01
    const char* proposed;
};

TEST_P(Catalogue, NewRowsTakeTheNextFreeCodeOfTheirLevel)
{
    const QList<NumberingCase> cases = {
        {"the first gap", {"01.01.001", "01.01.002", "01.01.004"}, "003"},
        {"after a full run", {"01.01.001", "01.01.002", "01.01.003"}, "004"},
        {"below the lowest", {"01.01.002", "01.01.003"}, "001"},
        {"no child yet", {}, "001"},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearCatalogue();
        addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
        addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
        for (const QString& child : c.children)
            addRow(child, QStringLiteral("Υπόδειγμα ") + child);
        DWFINDDOCTMPL* catalogue = openCatalogue();
        DWMAINSQLDOCTMPL* window = newUnder(catalogue, QStringLiteral("01.01"));
        ASSERT_TRUE(window);
        TemplateForm& form = window->form();
        EXPECT_EQ(form.NLEVEL, 3);
        EXPECT_EQ(form.part(1)->text(), QStringLiteral("01"));
        EXPECT_EQ(form.part(2)->text(), QStringLiteral("01"));
        EXPECT_EQ(form.part(3)->text(), QString::fromLatin1(c.proposed));
        EXPECT_TRUE(form.part(1)->isReadOnly());
        EXPECT_FALSE(form.part(3)->isReadOnly());
        EXPECT_TRUE(form.control(QStringLiteral("GENERATEBUTTON"))->isEnabled());
        // Every button of the template is there beside the document-link buttons.
        for (const char* button : {"OPENHEADERFILE", "OPENRELATIVEFILE", "OPENFOOTERFILE", "SELECTPATH"})
            EXPECT_FALSE(form.control(QString::fromLatin1(button))->isHidden()) << button;
        // The code is taken while the window is open.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl WHERE BaCode = '01.01.") +
                        QString::fromLatin1(c.proposed) + u'\''),
                  1);
        // Exit gives the row, and with it the code, up.
        click(window, "CancelButton");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl")), 2 + c.children.size());
        catalogue->close();
    }
    // Every first-level number in use: the message, and zeros proposed.
    clearCatalogue();
    for (int n = 1; n <= 99; ++n)
        addRow(QString::number(n).rightJustified(2, u'0'), QStringLiteral("Ομάδα"));
    DWFINDDOCTMPL* catalogue = openCatalogue();
    expectModal(ok());
    DWMAINSQLDOCTMPL* window = newUnder(catalogue, QString());
    ASSERT_TRUE(window);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί")));
    EXPECT_EQ(window->form().NLEVEL, 1);
    EXPECT_EQ(window->form().part(1)->text(), QStringLiteral("00"));
    EXPECT_FALSE(window->form().part(2)->isEnabled());
    EXPECT_FALSE(window->form().control(QStringLiteral("GENERATEBUTTON"))->isEnabled());
    click(window, "CancelButton");
}

struct ValidationCase {
    const char* part3;
    const char* name;
    bool automatic;
    const char* message; // "" when OK saves
};

TEST_P(Catalogue, OkChecksTheCodeTheNameAndTheFolderOfAutomaticNames)
{
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"));
    DWFINDDOCTMPL* catalogue = openCatalogue();
    DWMAINSQLDOCTMPL* window = newUnder(catalogue, QStringLiteral("01.01"));
    ASSERT_TRUE(window);
    TemplateForm& form = window->form();
    EXPECT_EQ(form.part(3)->text(), QStringLiteral("002"));
    const QList<ValidationCase> cases = {
        {"5", "Νέο", false, "Ο κωδικός της τρίτης βαθμίδας δεν είναι σωστός"},
        {"000", "Νέο", false, "Ο κωδικός της τρίτης βαθμίδας απαιτήται"},
        {"001", "Νέο", false, "Ο κωδικός υπάρχει ήδη"},
        {"003", "", false, "Η ονομασία απαιτείται"},
        {"003", "Νέο", true, "Πρέπει να ορίσετε το path του παραγώμενου εγγράφου"},
        {"003", "Βεβαίωση", false, ""},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.part3);
        retype(form.part(3), QString::fromLatin1(c.part3));
        retype(form.edit(QStringLiteral("BANAME")), QString::fromUtf8(c.name));
        if (form.check(QStringLiteral("BAAUTO"))->isChecked() != c.automatic)
            QTest::mouseClick(form.check(QStringLiteral("BAAUTO")), Qt::LeftButton, {},
                              QPoint(4, form.check(QStringLiteral("BAAUTO"))->height() / 2));
        EXPECT_EQ(form.edit(QStringLiteral("BAPREFIX"))->isEnabled(), c.automatic);
        if (*c.message)
            expectModal(ok());
        click(window, "OKButton");
        if (*c.message) {
            EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(c.message))) << lastMessage().toStdString();
            EXPECT_TRUE(window->isVisible());
        }
    }
    EXPECT_EQ(text(QStringLiteral("SELECT BaName FROM DocTmpl WHERE BaCode = '01.01.003'")), QStringLiteral("Βεβαίωση"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl")), 4);
    // The tree shows the saved template under its group.
    EXPECT_TRUE(treeItem(tree(catalogue), QStringLiteral("01.01.003")));

    // A first-level code kept unpadded by the server is still the same code.
    run(QStringLiteral("INSERT INTO DocTmpl (BaCode, BaName) VALUES ('03', 'Χωρίς κενά')"));
    DWMAINSQLDOCTMPL* group = newUnder(catalogue, QString());
    ASSERT_TRUE(group);
    retype(group->form().part(1), QStringLiteral("03"));
    retype(group->form().edit(QStringLiteral("BANAME")), QStringLiteral("Διπλή"));
    expectModal(ok());
    click(group, "OKButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Ο κωδικός υπάρχει ήδη"))) << lastMessage().toStdString();
    click(group, "CancelButton");

    // Under a template: a sibling template, never a fourth level.
    DWMAINSQLDOCTMPL sibling;
    RecordOpening opening;
    opening.mode = 1;
    opening.extra = {count(QStringLiteral("SELECT BaID FROM DocTmpl WHERE BaCode = '01.01.001'"))};
    ASSERT_TRUE(sibling.OPEN(opening));
    EXPECT_EQ(sibling.form().NLEVEL, 3);
    EXPECT_EQ(sibling.form().ASSEMBLYKEY(), QStringLiteral("01.01.002"));
    click(&sibling, "CancelButton");
}

// How one of the template's three document buttons is given its file: the
// answers queued (or the desktop's list of recent documents written) first.
struct DocumentButton {
    const char* name;
    std::function<void(const QString& file)> prepare;
};

// Each document button fills the template's file, and what it filled is the
// template's: a new template stores it at OK, a template that had a file
// stores the new one, and a window closed without OK asks before the file
// chosen is given up.
TEST_P(Catalogue, TheFileEachDocumentButtonChoosesIsStored)
{
    const QList<DocumentButton> buttons = {
        {"LINKFILEBUTTON",
         [](const QString& file) {
             expectModal([](QDialog& chooser) {
                 click(&chooser, "BUTTON_CONNECT_DISK");
                 return chooser.result();
             });
             expectModal([file](QDialog& d) {
                 dynamic_cast<QFileDialog&>(d).selectFile(file);
                 d.accept();
                 return int(QDialog::Accepted);
             });
         }},
        {"LINKFILELASTBUTTON", [](const QString& file) { recentlyUsed(file); }},
        {"LINKFILEOPENEDBUTTON",
         [](const QString& file) {
             recentlyUsed(file);
             expectModal([](QDialog& picker) {
                 click(&picker, "OKBUTTON");
                 return picker.result();
             });
         }},
    };
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    const qint64 kept = addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), letter);
    DWFINDDOCTMPL* catalogue = openCatalogue();
    const QString fileOf = QStringLiteral("SELECT BaFile FROM DocTmpl WHERE BaID = %1");
    for (const DocumentButton& button : buttons) {
        SCOPED_TRACE(button.name);
        const QString chosen = touch(templates + QStringLiteral("/") + QLatin1String(button.name) + QStringLiteral(".docx"));
        const QString changed = touch(templates + QStringLiteral("/other-") + QLatin1String(button.name) + QStringLiteral(".docx"));

        // A new template.
        DWMAINSQLDOCTMPL* window = newUnder(catalogue, QStringLiteral("01.01"));
        ASSERT_TRUE(window);
        const qint64 made = window->XKEYFIELDVALUE.toLongLong();
        retype(window->form().edit(QStringLiteral("BANAME")), QStringLiteral("Βεβαίωση"));
        button.prepare(chosen);
        click(window, button.name);
        EXPECT_EQ(window->form().edit(QStringLiteral("BAFILE"))->text(), chosen);
        click(window, "OKButton");
        EXPECT_TRUE(windowsOf<DWMAINSQLDOCTMPL>().isEmpty());
        EXPECT_EQ(text(fileOf.arg(made)), chosen);

        // A template that has a file: the new one takes its place.
        window = editTemplate(catalogue, QStringLiteral("01.01"), QStringLiteral("01.01.001"));
        ASSERT_TRUE(window);
        button.prepare(changed);
        click(window, button.name);
        click(window, "OKButton");
        EXPECT_EQ(text(fileOf.arg(kept)), changed);

        // A file chosen and the window left without OK: asked, and kept when
        // the user stays.
        window = editTemplate(catalogue, QStringLiteral("01.01"), QStringLiteral("01.01.001"));
        ASSERT_TRUE(window);
        button.prepare(chosen);
        click(window, button.name);
        expectModal(testenv::clickButton(QMessageBox::No));
        window->close();
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν"))) << lastMessage().toStdString();
        ASSERT_TRUE(window->isVisible());
        expectModal(testenv::clickButton(QMessageBox::Yes));
        window->close();
        EXPECT_TRUE(windowsOf<DWMAINSQLDOCTMPL>().isEmpty());
        EXPECT_EQ(text(fileOf.arg(kept)), changed);
        EXPECT_EQ(testenv::pendingModals(), 0);
        run(QStringLiteral("DELETE FROM DocTmpl WHERE BaID = ?"), {made});
    }
}

TEST_P(Catalogue, RowsWithChildrenOrRepeatedCodesAreNotDeleted)
{
    const qint64 group = addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    const qint64 subgroup = addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    const qint64 single = addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"));
    const qint64 twin = addRow(QStringLiteral("01.01.002"), QStringLiteral("Α"));
    addRow(QStringLiteral("01.01.002"), QStringLiteral("Β"));
    for (const auto& [id, code, deletable] :
         {std::tuple{group, "01", false}, std::tuple{subgroup, "01.01", false}, std::tuple{single, "01.01.001", true},
          std::tuple{twin, "01.01.002", false}})
        EXPECT_EQ(DWFINDDOCTMPL::canDeleteTemplateRow(id, QString::fromLatin1(code).leftJustified(9, u' ')), deletable)
            << code;

    // As the user deletes: the group's row in the top list has children.
    DWFINDDOCTMPL* catalogue = openCatalogue();
    clickItem(tree(catalogue), tree(catalogue)->topLevelItem(0));
    catalogue->OSPLIT->OLIST->setCurrentRecord(0);
    expectModal(ok());
    click(catalogue, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl")), 5);
    // The single template goes after the question.
    clickItem(tree(catalogue), treeItem(tree(catalogue), QStringLiteral("01.01")));
    catalogue->OSPLIT->OLIST->setCurrentRecord(0);
    // The list's code column shows a template's whole code.
    VELTOBBROWSER* list = catalogue->OSPLIT->OLIST;
    EXPECT_GT(list->columnWidth(0), list->fontMetrics().horizontalAdvance(QStringLiteral("01.01.002")) + 8);
    expectModal(testenv::clickButton(QMessageBox::Yes));
    click(catalogue, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl WHERE BaID = ") + QString::number(single)), 0);
}

TEST_P(Catalogue, HeadersAndFootersInUseStayAndTheListsFollowTheTables)
{
    const qint64 used = addHeader(QStringLiteral("Κεφαλίδα"), header);
    const qint64 spare = addHeader(QStringLiteral("Παλιά"), header);
    addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), letter, generated, false, QString(), false, used);
    openCatalogue();
    EXPECT_EQ(TEMPLATEHEADERCHOICES().size(), 3);
    auto* headers = new HFTEMPLATESHEADERS(nullptr);
    showDataWindow(headers, area.get());
    ASSERT_TRUE(headers->GOKEY(used));
    expectModal(ok());
    headers->DELETEBUTTON();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("δεν μπορεί να διαγραφεί"))) << lastMessage().toStdString();
    ASSERT_TRUE(headers->GOKEY(spare));
    expectModal(testenv::clickButton(QMessageBox::Yes));
    headers->DELETEBUTTON();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STplHead")), 1);
    // A new header through its dialog: the name typed, the path from the link buttons.
    expectModal([this](QDialog& d) {
        auto& record = dynamic_cast<DDMAINHEADFOOT&>(d);
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("BA_NAME"));
        name->setFocus();
        typeKeys(name, QStringLiteral("Νέα"));
        EXPECT_TRUE(record.pathEdit()->isReadOnly());
        record.pathEdit()->setText(footer);
        click(&d, "OKBUTTON");
        return d.result();
    });
    headers->NEWBUTTON();
    EXPECT_EQ(text(QStringLiteral("SELECT BaPath FROM STplHead WHERE BaName = 'Νέα'")), footer);
    // Closing the list reloads the choices the record windows offer.
    headers->close();
    EXPECT_EQ(TEMPLATEHEADERCHOICES().size(), 3);
    EXPECT_EQ(TEMPLATEHEADERCHOICES().last().toList().value(0).toString(), QStringLiteral("Νέα"));
}

TEST_P(Catalogue, ChangingTemplatesAndGeneratingNeedTheDocumentRights)
{
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    application->mayEditDocuments = false;
    DWFINDDOCTMPL* catalogue = openCatalogue();
    expectModal(ok());
    click(catalogue, "NEWBUTTON");
    EXPECT_TRUE(windowsOf<DWMAINSQLDOCTMPL>().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl")), 1);
}

TEST_P(Catalogue, ATemplateIsOpenedOrADocumentMadeFromTheTree)
{
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), letter, generated, true, QStringLiteral("ΕΠ"),
           true);
    DWFINDDOCTMPL* catalogue = openCatalogue();
    QTreeWidgetItem* item = treeItem(tree(catalogue), QStringLiteral("01.01.001"));
    ASSERT_TRUE(item);
    clickItem(tree(catalogue), item);
    catalogue->POPUPTREEOPENTEMPLATE();
    EXPECT_EQ(opened, QStringList{letter});
    // No owner record: no automatic name and no notice; the user names the file.
    const QString chosen = generated + QStringLiteral("/Γενικό.docx");
    expectModal([](QDialog& d) {
        click(&d, "OKBUTTON");
        return d.result();
    });
    expectModal([chosen](QDialog& d) {
        dynamic_cast<QFileDialog&>(d).selectFile(chosen);
        d.accept();
        return int(QDialog::Accepted);
    });
    doubleClickItem(tree(catalogue), item);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(opened.value(1), chosen);
    EXPECT_EQ(documentParagraphs(chosen).value(0), templateMergeDate(practiceNow().date()));
    // A group is neither opened nor generated.
    clickItem(tree(catalogue), treeItem(tree(catalogue), QStringLiteral("01.01")));
    catalogue->POPUPTREEGENERATENEW();
    EXPECT_EQ(opened.size(), 2);
}

// The record window of a template shows its controls in three boxes, top to
// bottom: the row and its files, "Επιλογές merging" (Merge, its folder, the
// automatic name and its prefix) and "Στοιχεία που αφορούν το παραγόμενο
// έγγραφο" (the category and comment a generated document gets), beside the
// document icon.
TEST_P(Catalogue, TheRecordWindowGroupsItsControlsInThreeBoxes)
{
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    DWFINDDOCTMPL* catalogue = openCatalogue();
    DWMAINSQLDOCTMPL* window = newUnder(catalogue, QStringLiteral("01.01"));
    ASSERT_TRUE(window);
    const struct {
        const char* box;
        const char* caption;
        QList<const char*> controls;
    } boxes[] = {
        {"GROUPBOX2", "", {"PART1", "PART3", "BANAME", "OPENHEADERFILE", "BAHEADERID", "BAFILE", "BAFOOTERID"}},
        {"GROUPBOX4", "Επιλογές merging", {"SC_SUGGEST", "BASUGGEST", "BAPATH", "SELECTPATH", "BAAUTO", "BAPREFIX"}},
        {"GROUPBOX3", "Στοιχεία που αφορούν το παραγόμενο έγγραφο", {"SC_CATEGID", "BACATEGID", "BACOMMENT"}},
    };
    int below = -1;
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto* box = window->findChild<QGroupBox*>(QString::fromLatin1(b.box));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title(), QString::fromUtf8(b.caption));
        EXPECT_TRUE(box->isVisible());
        EXPECT_GT(box->y(), below) << "the boxes follow one another down the window";
        below = box->y();
        for (const char* name : b.controls)
            EXPECT_TRUE(box->isAncestorOf(window->form().control(QString::fromLatin1(name)))) << name;
    }
    QWidget* icon = window->findChild<QLabel*>(QStringLiteral("GENERICDOCUMENTICON"));
    ASSERT_TRUE(icon);
    EXPECT_FALSE(qobject_cast<QLabel*>(icon)->pixmap().isNull());
    EXPECT_LT(icon->mapTo(window, QPoint()).x(),
              window->findChild<QGroupBox*>(QStringLiteral("GROUPBOX2"))->mapTo(window, QPoint()).x())
        << "the icon stands left of the boxes";
    click(window, "CancelButton");
}

// The menu's and the toolbar's New, Edit and Delete are the commands of the
// window's own buttons and follow them: on a template node New makes nothing
// however it is given (the toolbar made a sibling template), and Print, which
// the catalogue does not offer, stays closed.
TEST_P(Catalogue, TheToolbarsRecordCommandsFollowTheWindowsButtons)
{
    addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
    addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
    addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), letter);
    DWFINDDOCTMPL* catalogue = openCatalogue();
    VELTOMENU* menu = catalogue->MENU;
    ASSERT_TRUE(menu && menu->TOOLBAR());
    const auto toolButton = [menu](const char* command) {
        VELTOTOOLBARBASE* toolbar = menu->TOOLBAR();
        return qobject_cast<QToolButton*>(
            toolbar->toolBar()->widgetForAction(toolbar->buttonAction(menu->GETITEMID(QString::fromLatin1(command)))));
    };
    const struct {
        const char* node; // "" the top
        bool newOpen;
    } nodes[] = {{"", true}, {"01", true}, {"01.01", true}, {"01.01.001", false}, {"01", true}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.node);
        clickItem(tree(catalogue), *n.node ? treeItem(tree(catalogue), QString::fromLatin1(n.node))
                                           : tree(catalogue)->topLevelItem(0));
        EXPECT_EQ(catalogue->button(QStringLiteral("NEWBUTTON"))->isEnabled(), n.newOpen);
        for (const char* command : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"}) {
            QToolButton* tool = toolButton(command);
            ASSERT_TRUE(tool) << command;
            const bool open = catalogue->button(QString::fromLatin1(command))->isEnabled();
            EXPECT_EQ(tool->isEnabled(), open) << command;
            EXPECT_EQ(menu->ITEMACTION(QString::fromLatin1(command))->isEnabled(), open) << command;
        }
        EXPECT_FALSE(menu->ITEMACTION(QStringLiteral("PRINTBUTTON"))->isEnabled());
    }

    // On the template: the toolbar's New, or the command from anywhere, makes no row.
    clickItem(tree(catalogue), treeItem(tree(catalogue), QStringLiteral("01.01.001")));
    QTest::mouseClick(toolButton("NEWBUTTON"), Qt::LeftButton);
    catalogue->NEWBUTTON();
    EXPECT_TRUE(windowsOf<DWMAINSQLDOCTMPL>().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DocTmpl")), 3);
    // On a group the toolbar's New begins its new row.
    clickItem(tree(catalogue), treeItem(tree(catalogue), QStringLiteral("01.01")));
    QTest::mouseClick(toolButton("NEWBUTTON"), Qt::LeftButton);
    const auto made = windowsOf<DWMAINSQLDOCTMPL>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->form().ASSEMBLYKEY(), QStringLiteral("01.01.002"));
    click(made.first(), "CancelButton");
}

TEST_P(Catalogue, TheStorageModeChoosesTheTableAndTheRecordWindow)
{
    for (const bool sql : {true, false}) {
        GLSQLMODE = sql;
        const SPLITPARAMSDOCTMPL params;
        EXPECT_EQ(params.SDATASERVER, sql ? QStringLiteral("DocTmpl") : QStringLiteral("DOCTMPLDBF"));
        EXPECT_EQ(params.SMAINWINDOW, sql ? QStringLiteral("DWMAINSQLDOCTMPL") : QStringLiteral("DWMAINDBFDOCTMPL"));
    }
    GLSQLMODE = true;
    GLFORCEENGLISH = true;
    const SPLITPARAMSDOCTMPL english;
    GLFORCEENGLISH = false;
    QStringList captions;
    for (const GridColumnProfile& column : english.ALISTCOLS)
        captions << column.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral(" "),
                                     QStringLiteral("File")}));
    EXPECT_EQ(english.CTREEHEADERCAPTION, QStringLiteral("Document Templates"));
}

INSTANTIATE_TEST_SUITE_P(Servers, Catalogue, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
