// The code-table windows with the program's own record dialog and print
// dialog (no stand-ins), on SQLite and PostgreSQL, driven as a user: opened as
// the menu opens them, New / Edit / OK-and-new / Cancel through the record
// dialog, a code in use kept, print to PDF and export to a spreadsheet read
// back, the lookup array reloaded at close, and the doctors' rules.
#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/SystemFunctions.h"
#include "dialogs/PickDriving.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/CodeTableWindows.h"
#include "lookup/LookupArrays.h"
#include "lookup/MainHelpFiles.h"
#include "lookup/OpenHelpFile.h"
#include "patients/PatientsDbFixture.h"
#include "platform/process/DesktopOpen.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlQueries.h"

namespace codetablestogether {

using testenv::expectModal;

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every cell of the first sheet, {address: value}, read by a real .xlsx reader.
QJsonObject sheetCells(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "print(json.dumps({c.coordinate: c.value for r in ws.iter_rows() "
                                 "for c in r if c.value is not None}))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

void click(QWidget& parent, const char* name)
{
    auto* b = parent.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

void press(QWidget& dialog, const char* name)
{
    auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(radio, nullptr) << name;
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    EXPECT_TRUE(radio->isChecked()) << name;
}

QLineEdit* nameEdit(QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("BA_NAME"));
}

// Replaces the text of the record dialog's name as a user does.
void typeName(QDialog& dialog, const QString& text)
{
    QLineEdit* name = nameEdit(dialog);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    pickdriving::typeText(name, text);
}

// The next modal is the program's record dialog: the name is typed and the
// button clicked; the parameters the window gave it are checked by `check`.
void answerRecordDialog(const QString& name, const char* button,
                        std::function<void(VELTOMAINHELPFILES&)> check = {})
{
    expectModal([name, button, check](QDialog& d) {
        auto* dialog = qobject_cast<VELTOMAINHELPFILES*>(&d);
        EXPECT_NE(dialog, nullptr) << "the window opens the program's record dialog";
        if (dialog && check)
            check(*dialog);
        typeName(d, name);
        click(d, button);
        return d.result();
    });
}

class CodeTablesTogether : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GLSQLMODE = true;
        GLFORCEENGLISH = false;
        setAdministratorCheck([this] { return administrator; });
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                                 [this](const QUrl& url) {
                                     // Read at once: the next print may reuse the file name.
                                     opened << url.toLocalFile();
                                     if (opened.last().endsWith(QStringLiteral(".pdf")))
                                         printed << pdfText(opened.last());
                                     else
                                         sheets << sheetCells(opened.last());
                                     return true;
                                 }});
        main = std::make_unique<QMainWindow>();
        main->setCentralWidget(new QMdiArea);
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        desktopopen::setBackend({});
        setAdministratorCheck({});
        PatientsDbFixture::TearDown();
    }

    static qint64 add(const QString& table, const QString& name)
    {
        const qint64 id = appSqlDialect().insertReturningKey(
            *appSqlConnection(), QStringLiteral("INSERT INTO %1 (BaName) VALUES (?)").arg(table), {name},
            QStringLiteral("BaId"));
        EXPECT_TRUE(appSqlConnection()->commit());
        return id;
    }
    static QStringList names(const QString& table)
    {
        QStringList all;
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT BaName FROM %1 ORDER BY BaId").arg(table)));
        while (st.next())
            all << st.getString(0).trimmed();
        st.closeCursor();
        appSqlConnection()->commit();
        return all;
    }
    static qint64 codeOf(const QString& table, const QString& name)
    {
        return VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM %1 WHERE BaName = '%2'").arg(table, name));
    }
    static QStringList listed(VELTOFINDHELPFILES* window)
    {
        QStringList all;
        for (int r = 0; r < window->listedRows(); ++r)
            all << window->LIST->fieldValue(r, QStringLiteral("BaName")).toString().trimmed();
        return all;
    }
    DWSQLFINDHELPFILES* open(const char* windowClass)
    {
        auto* window = qobject_cast<DWSQLFINDHELPFILES*>(OPENHELPFILE(main.get(), QString::fromLatin1(windowClass)));
        EXPECT_NE(window, nullptr) << windowClass;
        return window;
    }
    // Answers the next message box with `button`, keeping its text.
    void answerBox(QMessageBox::StandardButton button)
    {
        expectModal([this, button](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            boxes << (box ? box->text() : QString());
            return testenv::clickButton(button)(d);
        });
    }

    bool administrator = true;
    testenv::TestApplication application;
    std::unique_ptr<QMainWindow> main;
    QStringList boxes;
    QStringList opened;
    QStringList printed;        // the text of each PDF when it was opened
    QList<QJsonObject> sheets;  // the cells of each workbook when it was opened
};

TEST_P(CodeTablesTogether, NewEditOkAndNewAndCancelThroughTheRecordDialog)
{
    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);

    // New: the dialog comes up empty in new mode under the window's caption.
    answerRecordDialog(QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"), "OKBUTTON", [](VELTOMAINHELPFILES& d) {
        EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("Διαχείριση Αντιδιαβητικών")))
            << d.windowTitle().toStdString();
        EXPECT_TRUE(nameEdit(d)->text().isEmpty());
    });
    click(*window, "NEWBUTTON");
    const qint64 metformin = codeOf(QStringLiteral("Diabit"), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"));
    ASSERT_GT(metformin, 0);
    EXPECT_EQ(names(QStringLiteral("Diabit")), QStringList{QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ")});
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ")});
    EXPECT_EQ(window->currentCode().toLongLong(), metformin) << "the new row is selected";

    // Edit: the dialog shows the row; the change is stored under the same code.
    answerRecordDialog(QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ 850"), "OKBUTTON", [metformin](VELTOMAINHELPFILES& d) {
        EXPECT_EQ(nameEdit(d)->text().trimmed(), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("BA_CODE"))->text().trimmed(),
                  QString::number(metformin));
    });
    click(*window, "EDITBUTTON");
    EXPECT_EQ(names(QStringLiteral("Diabit")), QStringList{QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ 850")});
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ 850")});
    EXPECT_EQ(window->currentCode().toLongLong(), metformin);

    // OK-and-new twice, then the dialog is left: the two rows saved stay, the
    // third (never named) is not stored, and the saved ones are not renamed.
    expectModal([](QDialog& d) {
        typeName(d, QStringLiteral("ΔΠΠ4/ΣΙΤΑ"));
        click(d, "OKSAMETREEBUTTON");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(nameEdit(d)->text(), QStringLiteral("ΔΠΠ4/"));
        pickdriving::typeText(nameEdit(d), QStringLiteral("ΒΙΛΔΑ"));
        click(d, "OKSAMETREEBUTTON");
        EXPECT_EQ(nameEdit(d)->text(), QStringLiteral("ΔΠΠ4/"));
        click(d, "CANCELBUTTON");
        return d.result();
    });
    click(*window, "NEWBUTTON");
    EXPECT_EQ(names(QStringLiteral("Diabit")),
              (QStringList{QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ 850"), QStringLiteral("ΔΠΠ4/ΣΙΤΑ"),
                           QStringLiteral("ΔΠΠ4/ΒΙΛΔΑ")}));
    // The dialog did not end with OK: the list shows the new rows after a search.
    window->SEARCHBUTTON();
    EXPECT_EQ(listed(window).size(), 3);

    // New, a name typed, Cancel: nothing stored, the list as it was.
    answerRecordDialog(QStringLiteral("ΠΡΟΧΕΙΡΟ"), "CANCELBUTTON");
    click(*window, "NEWBUTTON");
    EXPECT_EQ(names(QStringLiteral("Diabit")).size(), 3);
    EXPECT_EQ(listed(window).size(), 3);
    // Escape gives it up too.
    expectModal([](QDialog& d) {
        typeName(d, QStringLiteral("ΠΡΟΧΕΙΡΟ"));
        QTest::keyClick(nameEdit(d), Qt::Key_Escape);
        return d.result();
    });
    click(*window, "NEWBUTTON");
    EXPECT_EQ(names(QStringLiteral("Diabit")).size(), 3);
}

TEST_P(CodeTablesTogether, DeleteInUsePrintExportAndTheReloadAtClose)
{
    const qint64 acarbose = add(QStringLiteral("Diabit"), QStringLiteral("ΑΚΑΡΒΟΖΗ"));
    add(QStringLiteral("Diabit"), QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ"));
    add(QStringLiteral("Diabit"), QStringLiteral("ΒΙΛΔΑ"));
    run(QStringLiteral("INSERT INTO Cure (ACode, CSoulf) VALUES (1, ?)"), {acarbose});
    SETLOOKUPARRAY(QStringLiteral("DIABIT"), {});
    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);

    // A code a treatment row uses is kept.
    ASSERT_TRUE(window->GOKEY(acarbose));
    answerBox(QMessageBox::Ok);
    click(*window, "DELETEBUTTON");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\nΥπάρχουν συνδεδεμένες πληροφορίες")});
    EXPECT_EQ(names(QStringLiteral("Diabit")).size(), 3);

    // Print: by code and by name to PDF, then the spreadsheet.
    const auto pdfDestination = [] {
        expectModal([](QDialog& destination) {
            press(destination, "PDFBUTTON");
            click(destination, "PRINTBUTTON");
            return destination.result();
        });
        expectModal(testenv::acceptSaveAs());
    };
    expectModal([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("RADIOORDERCODE"))->isChecked());
        click(d, "PRINTBUTTON");
        press(d, "RADIOORDERNAME");
        click(d, "PRINTBUTTON");
        press(d, "RBEXCELFILE");
        click(d, "PRINTBUTTON");
        click(d, "CANCELBUTTON");
        return d.result();
    });
    pdfDestination();
    pdfDestination();
    expectModal(testenv::acceptSaveAs()); // the spreadsheet
    click(*window, "PRINTBUTTON");
    ASSERT_EQ(printed.size(), 2) << opened.join(QLatin1Char(' ')).toStdString();
    const auto inOrder = [](const QString& text, const QStringList& wanted) {
        QList<qsizetype> at;
        for (const QString& n : wanted)
            at << text.indexOf(n);
        return !at.contains(-1) && std::is_sorted(at.begin(), at.end());
    };
    for (const QString& text : printed)
        EXPECT_NE(text.indexOf(QStringLiteral("ΕΚΤΥΠΩΣΗ ΑΝΤΙΔΙΑΒΗΤΙΚΩΝ")), -1) << text.toStdString();
    EXPECT_TRUE(inOrder(printed[0], {QStringLiteral("ΑΚΑΡΒΟΖΗ"), QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ"),
                                     QStringLiteral("ΒΙΛΔΑ")}))
        << printed[0].toStdString();
    EXPECT_TRUE(inOrder(printed[1], {QStringLiteral("ΑΚΑΡΒΟΖΗ"), QStringLiteral("ΒΙΛΔΑ"),
                                     QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ")}))
        << printed[1].toStdString();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject cells = sheets[0];
    EXPECT_EQ(cells[QStringLiteral("A1")].toString(), QStringLiteral("ΑΝΤΙΔΙΑΒΗΤΙΚΩΝ"));
    EXPECT_EQ(cells[QStringLiteral("A4")].toDouble(), double(acarbose));
    EXPECT_EQ(cells[QStringLiteral("B4")].toString(), QStringLiteral("ΑΚΑΡΒΟΖΗ"));
    EXPECT_EQ(cells[QStringLiteral("B6")].toString(), QStringLiteral("ΒΙΛΔΑ"));

    // Closing the window reloads the drug classes' list the pages offer.
    EXPECT_TRUE(LOOKUPARRAY(QStringLiteral("DIABIT")).isEmpty());
    click(*window, "CANCELBUTTON");
    QStringList loaded;
    for (const QVariant& row : LOOKUPARRAY(QStringLiteral("DIABIT")))
        loaded << row.toList().value(0).toString().trimmed();
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{QString(), QStringLiteral("ΑΚΑΡΒΟΖΗ"), QStringLiteral("ΒΙΛΔΑ"),
                                   QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ")}));
}

TEST_P(CodeTablesTogether, DoctorsThroughTheRecordDialogOnlyForAnAdministrator)
{
    const qint64 alpha = add(QStringLiteral("Doctor"), QStringLiteral("ΑΛΦΑ"));
    run(QStringLiteral("UPDATE Doctor SET S_SCode = 'salted-hash' WHERE BaId = ?"), {alpha});
    application.doctorId = alpha;
    DWSQLFINDHELPFILES* window = open("HF_DOCTOR");
    ASSERT_NE(window, nullptr);
    const QStringList before = names(QStringLiteral("Doctor"));

    // Not an administrator: New and Edit open no dialog and change nothing.
    administrator = false;
    for (const char* command : {"NEWBUTTON", "EDITBUTTON"}) {
        SCOPED_TRACE(command);
        boxes.clear();
        answerBox(QMessageBox::Ok);
        ASSERT_TRUE(window->GOKEY(alpha));
        click(*window, command);
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("Μόνο ο διαχειριστής")));
    }
    EXPECT_EQ(names(QStringLiteral("Doctor")), before);

    // An administrator adds a doctor and renames one; the log-in code stays.
    administrator = true;
    answerRecordDialog(QStringLiteral("ΒΗΤΑ"), "OKBUTTON");
    click(*window, "NEWBUTTON");
    const qint64 beta = codeOf(QStringLiteral("Doctor"), QStringLiteral("ΒΗΤΑ"));
    ASSERT_GT(beta, 0);
    EXPECT_EQ(window->currentCode().toLongLong(), beta);
    ASSERT_TRUE(window->GOKEY(alpha));
    answerRecordDialog(QStringLiteral("ΑΛΦΑ ΝΕΟ"), "OKBUTTON");
    click(*window, "EDITBUTTON");
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM Doctor WHERE BaId = %1").arg(alpha)).trimmed(),
              QStringLiteral("ΑΛΦΑ ΝΕΟ"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT S_SCode FROM Doctor WHERE BaId = %1").arg(alpha)).trimmed(),
              QStringLiteral("salted-hash"));
    EXPECT_TRUE(listed(window).contains(QStringLiteral("ΑΛΦΑ ΝΕΟ")));
    // The doctor at work is not deleted; the new one is.
    boxes.clear();
    answerBox(QMessageBox::Ok);
    click(*window, "DELETEBUTTON");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Ο ιατρός με τον οποίο εργάζεστε δεν μπορεί να διαγραφεί.")});
    ASSERT_TRUE(window->GOKEY(beta));
    answerBox(QMessageBox::Yes);
    click(*window, "DELETEBUTTON");
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaId = %1").arg(beta)), 0);
}

// Every window of the menu as the user sees it: inside the work area, no
// caption of its grid or of its buttons cut.
TEST_P(CodeTablesTogether, EveryWindowFitsItsWorkAreaAndShowsItsCaptionsWhole)
{
    const char* const windows[] = {"HF_ACE",  "HF_FARMALL", "HF_CA",     "HF_DIABIT", "HF_BANAST", "HF_DIOURIT",
                                   "HF_DOCTOR", "HF_STATIN", "HF_SXIMA", "HF_FIMPRAT", "HF_XOLIST", "HF_DOCCATEG"};
    auto* area = qobject_cast<QMdiArea*>(main->centralWidget());
    for (const char* windowClass : windows) {
        SCOPED_TRACE(windowClass);
        DWSQLFINDHELPFILES* window = open(windowClass);
        ASSERT_NE(window, nullptr);
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
        EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry()))
            << frame->geometry().width() << "x" << frame->geometry().height();
        QHeaderView* header = window->LIST->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << window->LIST->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisibleTo(window))
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        window->close();
    }
}

INSTANTIATE_TEST_SUITE_P(DataSources, CodeTablesTogether, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace codetablestogether
