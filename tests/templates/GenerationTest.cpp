// A patient's document made from a template as a user makes it: the document
// dialog's entry point opens the template choice, the user picks the template
// in the tree, confirms the merge values, and the new file is named by the
// folder, prefix, patient and next number, its symbols merged with the header
// and footer joined, opened through the desktop, and linked to the patient;
// the naming cases, the refusals that write nothing; on SQLite and PostgreSQL.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "TypeKeys.h"
#include "core/PracticeTime.h"
#include "documents/DocumentDialog.h"
#include "office/OutlookMail.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "templates/generator/DocTmplGenerator.h"
#include "templates/generator/MergeValuesDialogs.h"
#include "templates/generator/TemplateSelectDialog.h"
#include "templates/windows/TemplateCatalogue.h"

namespace {

using testenv::expectModal;

// Each test runs once for every data source the suite is instantiated with. The files and folders
// used as letter, header, footer, templates and generated come from the base fixture, as does the
// opened list, which stands in the checks for what went to the desktop.
class Generation : public TemplatesFixture {
protected:
    // The letter template with its header and footer under 01 / 01.01.
    qint64 addLetter(const QString& prefix = QStringLiteral("../ΕΠ"), bool suggest = true) {
        // Header and footer rows are added first because the template row stores their ids. The
        // two group rows give the template a path to hang on in the tree: 01, then 01.01, then
        // 01.01.001.
        const qint64 headerId = addHeader(QStringLiteral("Κεφαλίδα"), header);
        const qint64 footerId = addFooter(QStringLiteral("Υποσέλιδο"), footer);
        addRow(QStringLiteral("01"), QStringLiteral("Επιστολές"));
        addRow(QStringLiteral("01.01"), QStringLiteral("Προς ιατρούς"));
        // The 5 is the document category, expected later in the dialog's combo box and in the
        // linked row. The comment is left empty, so the template's name takes its place.
        return addRow(QStringLiteral("01.01.001"), QStringLiteral("Παραπεμπτικό"), letter, generated, true, prefix,
                      suggest, headerId, footerId, 5, QString());
    }
    // The template choice: the template's tree node double-clicked.
    static void pickInTree(const QString& code) {
        // This only queues the handler, which runs when the dialog appears, after this function
        // has returned. The code is therefore captured by value.
        expectModal([code](QDialog& d) {
            auto* tree = d.findChild<QTreeWidget*>();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Επιλογή Υποδειγμάτων Εγγράφων"));
            QTreeWidgetItem* item = tree ? treeItem(tree, code) : nullptr;
            EXPECT_TRUE(item) << code.toStdString();
            if (item)
                doubleClickItem(tree, item);
            return d.result();
        });
    }
    // The merge values: what it proposes is kept in `proposed`, `company`
    // typed as @@3 and the attention completed, then OK.
    static void confirmValues(QStringList* proposed, const QString& company) {
        // The handler runs later and writes through the pointer, so the caller's list must still
        // exist when the dialog opens. Values are appended: a list used for two runs holds twelve
        // entries, the first run's six in front.
        expectModal([proposed, company](QDialog& d) {
            auto& values = dynamic_cast<DDSUGGESTDATA&>(d);
            // The proposals are read before anything is typed, or the third and fourth would
            // already show the test's own text.
            for (int n = 1; n <= 6; ++n)
                *proposed << values.VALUE(n);
            values.edit(3)->setFocus();
            typeKeys(values.edit(3), company);
            values.edit(4)->setFocus();
            // The caret goes behind the proposed title without selecting it, so the name is added:
            // "κου " becomes "κου Γ. Παπαδόπουλου".
            values.edit(4)->end(false);
            typeKeys(values.edit(4), QStringLiteral("Γ. Παπαδόπουλου"));
            click(&d, "OKBUTTON");
            return d.result();
        });
    }
};

TEST_P(Generation, APatientsLetterIsNamedMergedOpenedAndLinked)
{
    addLetter();
    VELTODOCDIALOG dialog;
    // The 7 is the patient, the same number given to GENERATEDOCCUST and looked up as ACode in the
    // Documents table.
    ASSERT_TRUE(dialog.INIT(QVariantList{1, 7, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("DOCFILE"));
    auto* category = dialog.findChild<QComboBox*>(QStringLiteral("DOCCATEGORYID"));
    auto* comment = dialog.findChild<QLineEdit*>(QStringLiteral("DOCCOMMENTS"));

    QStringList proposed;
    // Handlers are queued in the order in which the dialogs will appear: first the template tree,
    // then the merge values. Both must be in place before the call below, which returns only when
    // the dialogs are done.
    pickInTree(QStringLiteral("01.01.001"));
    confirmValues(&proposed, QStringLiteral("Κλινική Α"));
    GENERATEDOCCUST(&dialog, 7, 0, file, category, comment);
    // An empty queue shows that both dialogs really came up. Without this check, a dialog that was
    // skipped would go unnoticed here.
    EXPECT_EQ(testenv::pendingModals(), 0);

    // "5 Μαρτίου 2024"-style date, the male titles, the rest empty.
    EXPECT_EQ(proposed, (QStringList{templateMergeDate(practiceNow().date()), QString(), QString(),
                                     QStringLiteral("κου "), QString(), QStringLiteral("Αγαπητέ κύριε ")}));
    // The prefix keeps its letters only: the name stays in the template's folder.
    const QString made = generated + QStringLiteral("/ΕΠ_@000007_0001.docx");
    EXPECT_EQ(file->text(), made);
    EXPECT_EQ(category->currentData().toLongLong(), 5);
    EXPECT_EQ(comment->text(), QStringLiteral("Παραπεμπτικό"));
    EXPECT_EQ(opened, QStringList{made});
    // The header's paragraph comes first and the footer's last, around the three of the letter.
    // The company typed as the third value and the completed fourth value meet in one paragraph,
    // which shows that several symbols in a paragraph are replaced.
    EXPECT_EQ(documentParagraphs(made),
              (QStringList{QStringLiteral("ΙΑΤΡΕΙΟ"), templateMergeDate(practiceNow().date()),
                           QStringLiteral("Προς Κλινική Α, κου Γ. Παπαδόπουλου"), QStringLiteral("Αγαπητέ κύριε,"),
                           QStringLiteral("ΤΕΛΟΣ")}));
    // The template itself is untouched.
    EXPECT_EQ(documentParagraphs(letter).value(0), QStringLiteral("@@1"));

    // OK links the new file to the patient.
    click(&dialog, "OKBUTTONSTANDARD");
    EXPECT_EQ(text(QStringLiteral("SELECT DocFile FROM Documents WHERE ACode = 7")), made);
    EXPECT_EQ(count(QStringLiteral("SELECT CategoryID FROM Documents WHERE ACode = 7")), 5);

    // The next one for the same patient takes the next number.
    VELTODOCDIALOG second;
    ASSERT_TRUE(second.INIT(QVariantList{1, 7, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    pickInTree(QStringLiteral("01.01.001"));
    confirmValues(&proposed, QString());
    // Category and comment widgets are optional: null is passed for both and the file name is
    // still filled in. File 0001 from the first run is still in the folder, so this one becomes
    // 0002.
    GENERATEDOCCUST(&second, 7, 0, second.findChild<QLineEdit*>(QStringLiteral("DOCFILE")), nullptr, nullptr);
    EXPECT_EQ(second.findChild<QLineEdit*>(QStringLiteral("DOCFILE"))->text(),
              generated + QStringLiteral("/ΕΠ_@000007_0002.docx"));
}

TEST_P(Generation, AChoiceOrValuesLeftWithoutOkMakeAndLinkNothing)
{
    addLetter();
    VELTODOCDIALOG dialog;
    ASSERT_TRUE(dialog.INIT(QVariantList{1, 7, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("DOCFILE"));
    // A category is not a template: the pick is refused and Exit leaves.
    expectModal([](QDialog& d) {
        auto* tree = d.findChild<QTreeWidget*>();
        clickItem(tree, treeItem(tree, QStringLiteral("01.01")));
        // Queued from inside the running handler, because the refusal box appears on top of the
        // template choice while that dialog is still open.
        expectModal(ok());
        // The tree popup's "Επιλογή".
        QMetaObject::invokeMethod(dynamic_cast<DLGSELECTDOCTMPL&>(d).OSPLIT, "TREESELECT");
        EXPECT_TRUE(dynamic_cast<DLGSELECTDOCTMPL&>(d).selectedRecords().isEmpty());
        click(&d, "CANCELBUTTON");
        return d.result();
    });
    GENERATEDOCCUST(&dialog, 7, 0, file, nullptr, nullptr);
    // Either language of the message is accepted.
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("τελαυταίο επίπεδο")) ||
                lastMessage().contains(QStringLiteral("last level")))
        << lastMessage().toStdString();
    // The merge values left with Exit: no file, nothing handed back.
    pickInTree(QStringLiteral("01.01.001"));
    expectModal([](QDialog& d) {
        click(&d, "CANCELBUTTON");
        return d.result();
    });
    GENERATEDOCCUST(&dialog, 7, 0, file, nullptr, nullptr);
    EXPECT_TRUE(file->text().isEmpty());
    // The folder is checked as well as the dialog's field: a name reserved or a copy begun before
    // the values were confirmed would show up here.
    EXPECT_TRUE(QDir(generated).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(Generation, TheTemplateIsChosenInTheTreeByKeys)
{
    const qint64 id = addLetter();
    DLGSELECTDOCTMPL dialog(nullptr, {1, QVariantList{}, 0});
    expectModal([](QDialog& d) {
        d.show();
        d.activateWindow();
        // Focus is given only within the active window, so the keys wait until the dialog has been
        // activated. Otherwise focusWidget() could be null or belong elsewhere.
        EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
        auto* tree = d.findChild<QTreeWidget*>();
        EXPECT_TRUE(tree);
        if (!tree)
            return d.result();
        // Ten Tabs at most, so a tree that cannot be reached fails the check below instead of
        // looping for ever. When nothing has the focus yet, the key goes to the dialog itself.
        for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != tree; ++tabs)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tree) << "Tab reaches the tree";
        QTreeWidgetItem* group = treeItem(tree, QStringLiteral("01"));
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_EQ(tree->currentItem(), group);
        // Return on a group opens it, a second Return closes it.
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_TRUE(group->isExpanded());
        EXPECT_TRUE(d.isVisible()) << "Return on a group leaves the choice open";
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_FALSE(group->isExpanded());
        // The group was just closed, so it is opened again before moving on. Down then goes to
        // 01.01, Right opens that, and the last Down reaches 01.01.001. With either group closed,
        // Down would have no child row to go to.
        QTest::keyClick(tree, Qt::Key_Return);
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_EQ(tree->currentItem(), treeItem(tree, QStringLiteral("01.01.001")));
        // Return on the template chooses it as a double click does.
        QTest::keyClick(tree, Qt::Key_Return);
        return d.result();
    });
    dialog.SHOW();
    // The handler ran and the dialog closed by the Return key alone: no button was clicked.
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(dialog.LOKPRESSED);
    ASSERT_EQ(dialog.selectedRecords().size(), 1);
    EXPECT_EQ(dialog.selectedRecords().first().id, id);
    // The code is trimmed before comparing, so padding kept from the storage does not matter.
    EXPECT_EQ(dialog.selectedRecords().first().code.trimmed(), QStringLiteral("01.01.001"));
}

// One naming case: the files already in the folder, the prefix and the name made.
struct NamingCase {
    const char* what;
    QStringList existing;
    QString prefix;
    QString expected; // "" when nothing may be made
};

TEST_P(Generation, AutomaticNamesFollowTheFolderTheOwnerAndTheNextNumber)
{
    // The next number is one more than the highest among files with the same prefix, owner and
    // extension. With 0001 and 0003 present it is 0004, not 0002. The .xlsx numbered 7 is ignored
    // because the template is a .docx, and "_copy" counts as no number. The prefix "../a/b.C-1" is
    // reduced to "abC-1", and an empty one also drops the underscore behind it. After 9999 four
    // digits are used up, so the run is refused.
    const QList<NamingCase> cases = {
        {"gaps are not filled", {"INV_#000123_0001.docx", "INV_#000123_0003.docx"}, "INV", "INV_#000123_0004.docx"},
        {"an empty folder starts at 1", {}, "INV", "INV_#000123_0001.docx"},
        {"other kinds are not counted", {"INV_#000123_0007.xlsx"}, "INV", "INV_#000123_0001.docx"},
        {"a name without a number resets nothing", {"INV_#000123_0002.docx", "INV_#000123_copy.docx"}, "INV",
         "INV_#000123_0003.docx"},
        {"no prefix, no leading _", {}, "", "#000123_0001.docx"},
        {"a prefix keeps letters, digits, _ and -", {}, "../a/b.C-1", "abC-1_#000123_0001.docx"},
        {"past 9999 nothing is made", {"INV_#000123_9999.docx"}, "INV", ""},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, because a file made by the case before would be
        // counted: the 0004 of the first would turn the second case's 0001 into 0005.
        QDir(generated).removeRecursively();
        QDir().mkpath(generated);
        for (const QString& name : c.existing)
            touch(generated + u'/' + name);
        DOCTMPLGENERATOR generator(nullptr);
        // SETUP hands the values over directly, without a template row. The mark "#" and owner 123
        // give the middle part #000123.
        generator.SETUP(letter, generated, true, c.prefix, QStringLiteral("#"), 123);
        // A box is expected only in the refused case. Queued for the others, the handler would
        // stay waiting and answer some later dialog.
        if (c.expected.isEmpty())
            expectModal(ok());
        const bool made = generator.GENERATE(true);
        EXPECT_EQ(made, !c.expected.isEmpty());
        EXPECT_EQ(generator.CTARGETFILE, c.expected.isEmpty() ? QString() : generated + u'/' + c.expected);
        // Exactly one file more than before, or none on refusal, so nothing temporary is left
        // beside the result.
        EXPECT_EQ(QDir(generated).entryList(QDir::Files).size(), c.existing.size() + (made ? 1 : 0));
    }
}

TEST_P(Generation, TwoGenerationsAtOneMomentMakeTwoFiles)
{
    // Both count the folder before either has made its file.
    DOCTMPLGENERATOR first(nullptr);
    DOCTMPLGENERATOR second(nullptr);
    // The steps of a generation are called one by one to stop both generators at the same point.
    // The extension and the folder are settled before counting, since the count looks at files of
    // one kind in one folder.
    for (DOCTMPLGENERATOR* g : {&first, &second}) {
        g->SETUP(letter, generated, true, QString(), QStringLiteral("@"), 7);
        g->SETFILEEXTENSION();
        g->SETINITIALDIR();
    }
    // Equal numbers are the starting point of the test: both generators would choose the same name
    // if the count alone decided.
    EXPECT_EQ(first.CALCNEXTAA(generated + QStringLiteral("/@000007_")),
              second.CALCNEXTAA(generated + QStringLiteral("/@000007_")));
    // GENERATEAUTO creates the file and so reserves the name. The second call finds the number
    // taken and has to move on to another, although both counted the same. The files are checked
    // for existence before COPY has run.
    ASSERT_TRUE(first.GENERATEAUTO());
    ASSERT_TRUE(second.GENERATEAUTO());
    EXPECT_NE(first.CTARGETFILE, second.CTARGETFILE);
    EXPECT_TRUE(QFileInfo::exists(first.CTARGETFILE));
    EXPECT_TRUE(QFileInfo::exists(second.CTARGETFILE));
    // COPY fills the reserved file with the template, and MERGE works on that copy, so the order
    // matters. No merge values, header or footer were asked for, which is why the paragraphs must
    // equal the template's own.
    ASSERT_TRUE(first.COPY() && first.MERGE());
    ASSERT_TRUE(second.COPY() && second.MERGE());
    EXPECT_EQ(documentParagraphs(first.CTARGETFILE), documentParagraphs(letter));
    EXPECT_EQ(documentParagraphs(second.CTARGETFILE), documentParagraphs(letter));
}

TEST_P(Generation, TemplatesThatCannotBeMadeWriteNothing)
{
    // The refused files hold only a few bytes each, enough to tell the cases apart. "broken.docx"
    // and "locked.docx" share an extension and differ in content, so their different messages must
    // come from looking inside the file.
    const QString binary = touch(templates + QStringLiteral("/old.doc"), "\xD0\xCF\x11\xE0");
    const QString damaged = touch(templates + QStringLiteral("/broken.docx"), "not a zip");
    const QString publication = touch(templates + QStringLiteral("/flyer.pub"), "\xD0\xCF\x11\xE0");
    const QString outlookItem = touch(templates + QStringLiteral("/letter.msg"), "\xD0\xCF\x11\xE0");
    // Office's form of a .docx under a password: a compound file.
    const QString locked = touch(templates + QStringLiteral("/locked.docx"),
                                 QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0'));
    // The message is a part the shown box must contain, not its whole text. Where it ends in the
    // file's path, the check also covers that the user is told which file is meant.
    struct Refusal {
        const char* what;
        QString file;
        QString message;
    };
    const QList<Refusal> refusals = {
        {"no template file", QString(), QStringLiteral("Δεν έχει επιλεχθεί πρότυπο έγγραφο")},
        {"a missing file", templates + QStringLiteral("/gone.docx"), QStringLiteral("δεν βρέθηκε")},
        {"a binary Office file", binary, QStringLiteral(".doc")},
        {"a file the merge cannot read", damaged,
         QStringLiteral("Το αρχείο δεν διαβάζεται ως έγγραφο Office: είναι κατεστραμμένο ή άλλης μορφής.\n") + damaged},
        {"an encrypted template", locked, QStringLiteral("αποθηκεύστε το ξανά.\n") + locked},
        {"a Publisher file", publication, QStringLiteral("Τα αρχεία Publisher (.pub) δεν μπορούν να συμπληρωθούν")},
        {"an Outlook item", outlookItem, QStringLiteral("(ένα e-mail ως .eml)")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        DOCTMPLGENERATOR generator(nullptr);
        generator.SETUP(r.file, generated, true, QStringLiteral("INV"), QStringLiteral("@"), 7);
        // One box is queued for each case, so a refusal is expected to be told once, with a single
        // OK.
        expectModal(ok());
        EXPECT_FALSE(generator.GENERATE(true));
        EXPECT_TRUE(generator.CTARGETFILE.isEmpty());
        EXPECT_TRUE(lastMessage().contains(r.message)) << lastMessage().toStdString();
        // The folder is not emptied between cases, so a file left by one refusal would also fail
        // the cases after it.
        EXPECT_TRUE(QDir(generated).entryList(QDir::Files).isEmpty());
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(Generation, TheTemplateRowSteersTheGeneration)
{
    const qint64 headerId = addHeader(QStringLiteral("Κεφαλίδα"), header);
    // A long name and no comment: the comment is the name's first 80 characters.
    const QString name = QString(100, u'Α');
    // Naming and merging are both switched off, and footer 999 does not exist, so one row covers
    // several branches of the loading and of the generation below.
    const qint64 id = addRow(QStringLiteral("01.01.001"), name, letter, generated, false, QString(), false,
                             headerId, 999, 5, QString());
    DOCTMPLGENERATOR generator(nullptr);
    generator.SETUPID(id, QStringLiteral("@"), 7, 0);
    // Loading is called by itself first, so the values taken from the row can be checked before a
    // generation does anything with them.
    ASSERT_TRUE(generator.LOADPARAMS_SQL());
    EXPECT_EQ(generator.CCOMMENT, QString(80, u'Α'));
    EXPECT_EQ(generator.CHEADERFILE, header);
    EXPECT_TRUE(generator.CFOOTERFILE.isEmpty()); // a footer no row has
    EXPECT_EQ(generator.NCATEGID, 5);
    // Automatic naming off: the user names the file in the save dialog.
    QString chosen = generated + QStringLiteral("/Επιστολή.docx");
    // The save dialog is answered by selecting the full path and accepting. The handler returns
    // Accepted itself as the dialog's outcome.
    expectModal([chosen](QDialog& d) {
        auto& save = dynamic_cast<QFileDialog&>(d);
        save.selectFile(chosen);
        d.accept();
        return int(QDialog::Accepted);
    });
    // Each attempt uses a new generator, so no value loaded or target name from the one before can
    // carry over.
    DOCTMPLGENERATOR run(nullptr);
    run.SETUPID(id, QStringLiteral("@"), 7, 0);
    ASSERT_TRUE(run.GENERATE(true));
    EXPECT_EQ(run.CTARGETFILE, chosen);
    // No merge asked: the header joined, the symbols left as they were.
    EXPECT_EQ(documentParagraphs(chosen).value(0), QStringLiteral("ΙΑΤΡΕΙΟ"));
    EXPECT_EQ(documentParagraphs(chosen).value(1), QStringLiteral("@@1"));
    // The same name again: the overwrite question, No keeps the file.
    QFile::resize(chosen, 3);
    expectModal([chosen](QDialog& d) {
        dynamic_cast<QFileDialog&>(d).selectFile(chosen);
        d.accept();
        return int(QDialog::Accepted);
    });
    // Queued second because the overwrite question comes after the name has been chosen in the
    // save dialog.
    expectModal(testenv::clickButton(QMessageBox::No));
    DOCTMPLGENERATOR again(nullptr);
    again.SETUPID(id, QStringLiteral("@"), 7, 0);
    EXPECT_FALSE(again.GENERATE(true));
    EXPECT_EQ(QFileInfo(chosen).size(), 3);
    EXPECT_TRUE(again.CTARGETFILE.isEmpty());
}

// An e-mail template as a user makes a patient's message from it: picked,
// values confirmed, the question whether to keep it on disk; Yes writes the
// merged message under the automatic name, links it and hands it to the mail
// program; No writes no file there, links nothing and opens nothing: the
// message stays among the drafts. Read back by the program's own reader and
// by its headers.
TEST_P(Generation, AnEmailTemplateIsMergedAndHandedToTheMailProgram)
{
    const QString eml = templates + QStringLiteral("/results.eml");
    // The subject is a base64 encoded word with @@3 inside it, so the symbol cannot be found in
    // the raw bytes: the merge has to decode the header, replace, and encode it again. The body is
    // plain UTF-8 and carries @@6 and a second @@3.
    const QByteArray message =
        "From: iatreio@example.gr\r\n"
        "Subject: =?UTF-8?B?" + QStringLiteral("Αποτελέσματα για @@3").toUtf8().toBase64() + "?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n" +
        QStringLiteral("@@6,\r\nτα αποτελέσματα της @@3 είναι έτοιμα.\r\n").toUtf8();
    touch(eml, message);
    addRow(QStringLiteral("02"), QStringLiteral("Μηνύματα"));
    addRow(QStringLiteral("02.01"), QStringLiteral("Αποτελέσματα"));
    addRow(QStringLiteral("02.01.001"), QStringLiteral("Ενημέρωση"), eml, generated, true, QStringLiteral("EM"), true,
           0, 0, 5, QString());
    const QString question = QStringLiteral("Προσοχή!: Θέλετε να αποθηκεύσετε το email στο δίσκο;");
    // The folder is listed anew at each call, so the same lambda serves for the count after Yes
    // and after No.
    const auto drafts = [] { return QDir(outlookfiles::draftsFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files); };

    VELTODOCDIALOG dialog;
    ASSERT_TRUE(dialog.INIT(QVariantList{1, 7, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("DOCFILE"));
    QStringList proposed;
    // Three answers are queued in the order of the run: the tree, the merge values, and the
    // question about keeping the message on disk.
    pickInTree(QStringLiteral("02.01.001"));
    confirmValues(&proposed, QStringLiteral("Κλινική Α"));
    expectModal(testenv::clickButton(QMessageBox::Yes));
    GENERATEDOCCUST(&dialog, 7, 0, file, nullptr, nullptr);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(testenv::shownModals().contains(question)) << testenv::shownModals().join(u'|').toStdString();

    const QString made = generated + QStringLiteral("/EM_@000007_0001.eml");
    EXPECT_EQ(file->text(), made);
    EXPECT_EQ(opened, QStringList{made}) << "the new message goes to the mail program";
    VELTOOUTLOOK reader;
    // The saved file is read back through the program's own reader, which decodes the subject, so
    // the comparison is with plain text whatever encoding was written.
    ASSERT_TRUE(reader.CREATEMERGEMAILITEMFROMFILE(made));
    EXPECT_EQ(reader.SUBJECT(), QStringLiteral("Αποτελέσματα για Κλινική Α"));
    // The sixth value is proposed with a blank at its end, "Αγαπητέ κύριε ", yet the comma follows
    // directly: the blank does not reach the text.
    EXPECT_EQ(reader.BODY(), QStringLiteral("Αγαπητέ κύριε,\r\nτα αποτελέσματα της Κλινική Α είναι έτοιμα.\r\n"));
    QFile written(made);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray raw = written.readAll();
    // The headers end at the first empty line. The two extra bytes keep the line break of the last
    // header, so a search such as "\r\nX-Unsent: 1\r\n" also matches when that header is the last
    // one.
    const QByteArray headers = raw.left(raw.indexOf("\r\n\r\n") + 2);
    EXPECT_TRUE(headers.startsWith("From: iatreio@example.gr\r\n")) << headers.toStdString();
    // The line break in front ties the match to the start of a header line, so the word inside
    // another header's value does not count.
    EXPECT_TRUE(headers.contains("\r\nSubject: =?UTF-8?B?")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("\r\nX-Unsent: 1\r\n")) << "opened as a message to send";
    // This covers what is written as plain text. The base64 alphabet has no @, so a symbol left in
    // the subject would not be seen here and is covered by the reader's check above.
    EXPECT_FALSE(raw.contains("@@")) << "no symbol left";
    QFile templateFile(eml);
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change of line ends or encoding in the template would be
    // noticed too.
    EXPECT_EQ(templateFile.readAll(), message) << "the template itself is never changed";
    EXPECT_EQ(drafts().size(), 1) << "kept among the drafts too";
    click(&dialog, "OKBUTTONSTANDARD");
    EXPECT_EQ(text(QStringLiteral("SELECT DocFile FROM Documents WHERE ACode = 7")), made);

    // No: the message among the drafts only; no file named, nothing linked, nothing opened.
    opened.clear();
    VELTODOCDIALOG second;
    ASSERT_TRUE(second.INIT(QVariantList{1, 7, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    auto* secondFile = second.findChild<QLineEdit*>(QStringLiteral("DOCFILE"));
    pickInTree(QStringLiteral("02.01.001"));
    confirmValues(&proposed, QStringLiteral("Κλινική Β"));
    expectModal(testenv::clickButton(QMessageBox::No));
    GENERATEDOCCUST(&second, 7, 0, secondFile, nullptr, nullptr);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(secondFile->text().isEmpty());
    // The folder must hold the first message and nothing else, which shows that No neither adds a
    // file nor removes the earlier one.
    EXPECT_EQ(QDir(generated).entryList(QDir::Files), QStringList{QFileInfo(made).fileName()});
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u'|').toStdString();
    const QStringList kept = drafts();
    // After Yes there was one draft, so this run must have added exactly one. The number is
    // asserted because the loop below reads every file listed.
    ASSERT_EQ(kept.size(), 2);
    VELTOOUTLOOK draft;
    bool found = false;
    // The names of the drafts are not known to the test, so each is opened and the second message
    // is recognised by its subject, which carries the company typed in this run.
    for (const QString& name : kept) {
        ASSERT_TRUE(draft.CREATEMERGEMAILITEMFROMFILE(outlookfiles::draftsFolder() + u'/' + name));
        found = found || draft.SUBJECT() == QStringLiteral("Αποτελέσματα για Κλινική Β");
    }
    EXPECT_TRUE(found) << "the second message is kept among the drafts";
}

// A template of each kind the Office-file layer merges: the part holding the
// symbols and how its paragraphs are read back.
struct KindCase {
    // part is the entry inside the zip file that holds the symbols. paragraph and text are the
    // element names without their namespace prefix by which the test collects the text. An empty
    // text means that the characters stand directly in the paragraph element, as in the .odt case.
    const char* extension;
    officefiles::Entries entries;
    const char* part;
    const char* paragraph;
    const char* text;
};

TEST_P(Generation, EachKindOfOfficeFileIsMerged)
{
    const QString date = templateMergeDate(practiceNow().date());
    // Each package is cut down to the entries needed to find its text, and that text is the single
    // symbol @@1. In the workbook it sits among the shared strings and not in a sheet, so the
    // merge has to follow the relationship to that part. The presentation reaches its slide the
    // same way. The .odt begins with its mimetype entry, as OpenDocument packages do.
    const QList<KindCase> kinds = {
        {"docx", officefiles::docx(paragraph(QStringLiteral("@@1"))), "word/document.xml", "p", "t"},
        {"xlsx",
         {{QStringLiteral("[Content_Types].xml"), QByteArray("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")},
          {QStringLiteral("xl/workbook.xml"),
           QByteArray("<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/></workbook>")},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           officefiles::relationships(officefiles::relation(QStringLiteral("rId1"), QStringLiteral("sharedStrings"),
                                                            QStringLiteral("sharedStrings.xml")))},
          {QStringLiteral("xl/sharedStrings.xml"),
           QByteArray("<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "count=\"1\" uniqueCount=\"1\"><si><t>@@1</t></si></sst>")}},
         "xl/sharedStrings.xml", "si", "t"},
        {"pptx",
         {{QStringLiteral("[Content_Types].xml"), QByteArray("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")},
          {QStringLiteral("ppt/presentation.xml"),
           QByteArray("<?xml version=\"1.0\"?><p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>")},
          {QStringLiteral("ppt/_rels/presentation.xml.rels"),
           officefiles::relationships(officefiles::relation(QStringLiteral("rId1"), QStringLiteral("slide"),
                                                            QStringLiteral("slides/slide1.xml")))},
          {QStringLiteral("ppt/slides/slide1.xml"),
           QByteArray("<?xml version=\"1.0\"?><p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:cSld><p:spTree><p:sp><p:txBody>"
                      "<a:p><a:r><a:t>@@1</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>")}},
         "ppt/slides/slide1.xml", "p", "t"},
        {"odt",
         {{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text")},
          {QStringLiteral("content.xml"),
           QByteArray("<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                      "<text:p>@@1</text:p></office:text></office:body></office:document-content>")}},
         "content.xml", "p", ""},
    };
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.extension);
        const QString file = templates + QStringLiteral("/form.") + QString::fromLatin1(kind.extension);
        ASSERT_TRUE(officefiles::writeZip(file, kind.entries));
        DOCTMPLGENERATOR generator(nullptr);
        generator.SETUP(file, generated, true, QString(), QStringLiteral("@"), 7);
        // SETUP has no argument for merging, so the switch a template row would set is put on by
        // hand afterwards. Without it the symbols would stay as they are and no values dialog
        // would appear.
        generator.LSUGGESTDATA = true;
        // OK is clicked with nothing typed, so the proposals are merged as they stand. The first
        // one is the date, which makes it the whole expected text.
        expectModal([](QDialog& d) {
            click(&d, "OKBUTTON");
            return d.result();
        });
        ASSERT_TRUE(generator.GENERATE(false));
        // The same part is taken out of the generated file, not the template. One paragraph equal
        // to the date shows that the symbol was replaced and that no paragraph was added or lost.
        EXPECT_EQ(officefiles::paragraphs(officefiles::zipEntry(generator.CTARGETFILE, QString::fromLatin1(kind.part)),
                                          QString::fromLatin1(kind.paragraph), QString::fromLatin1(kind.text)),
                  QStringList{date});
    }
}

// The parameterised tests run only through this instantiation. The data sources are listed when
// the tests are registered, and the name function makes each run recognisable by its source in the
// results.
INSTANTIATE_TEST_SUITE_P(Servers, Generation, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
