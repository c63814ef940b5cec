// A small data window built of the edit controls over a fixture table: the
// user types into it, saves, and the table holds exactly what the edits show.
#include <QPushButton>

#include "ControlsTestSupport.h"
#include "controls/PurposeEdits.h"
#include "fields/FieldCatalogue.h"
#include "sql/SqlFixture.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTable.h"

namespace {

// Builds a column's format with an empty label. Type, length and decimals are what the table
// needs, and the decimals stay 0 unless given.
FIELDSPEC spec(char type, int length, int decimals = 0) {
    return FIELDSPEC(HyperLabel{}, QLatin1Char(type), length, decimals);
}

// The table's columns in a fixed order: the numbers passed to SetPrimaryKey and SETDATAFIELD are
// 1-based positions in the INIT list, so a column added or moved there shifts them too.
class VISIT : public VELTOSQLTABLE {
public:
    VISIT() {
        INIT("Visit", {"ID", "DocName", "Weight", "VisitDate"});
        // A true Status means that INIT failed, in which case no fields are set; the test checks
        // it before using the table.
        if (!Status()) {
            SetPrimaryKey(1);
            SETDATAFIELD(1, DataField("ID", spec('N', 10)));
            SETDATAFIELD(2, DataField("DocName", spec('C', 10)));
            SETDATAFIELD(3, DataField("Weight", spec('N', 6, 2)));
            // The date is kept as text, so it passes through SQL2DATE wherever a real date is
            // needed.
            SETDATAFIELD(4, DataField("VisitDate", spec('C', 23)));
        }
    }
};

// The record window: one edit per column, bound by name, and a save button.
class VisitWindow : public QWidget {
public:
    // Only a reference to the table is kept, so the table must outlive the window.
    explicit VisitWindow(VISIT& table) : m_table(table) {
        auto add = [this](RIGHTSLE* edit, const char* column, std::shared_ptr<FIELDSPEC> fieldSpec,
                          int row) {
            // The object name is the column name. Saving and edit() both depend on it, so it must
            // match the INIT list exactly.
            edit->setObjectName(QString::fromLatin1(column));
            if (fieldSpec)
                edit->setFieldSpec(std::move(fieldSpec));
            edit->setGeometry(10, 10 + row * 30, 200, 24);
            edit->setControlValue(m_table.FieldGet(QString::fromLatin1(column)));
            m_edits << edit;
        };
        add(new RIGHTSLE(this), "DocName", std::make_shared<VELTO_FS_C10>(), 0);
        add(new RIGHTSLE(this), "Weight", std::make_shared<VELTO_FS_999_99>(), 1);
        auto* date = new DATESLE(this);
        add(date, "VisitDate", nullptr, 2);
        // add has just put in the column's raw text; the parsed date now takes its place.
        date->setControlValue(SQL2DATE(m_table.FieldGet(QStringLiteral("VisitDate"))));
        save = new QPushButton(QStringLiteral("OK"), this);
        save->setGeometry(10, 110, 80, 24);
        // All edits are copied into the table's row first and written with one update keyed on ID.
        QObject::connect(save, &QPushButton::clicked, this, [this] {
            for (RIGHTSLE* edit : m_edits)
                m_table.FieldPut(edit->objectName(), edit->controlValue());
            saved = m_table.VELTOSQLUPDATE("ID");
        });
    }
    RIGHTSLE* edit(const char* name) const {
        return findChild<RIGHTSLE*>(QString::fromLatin1(name));
    }

    QPushButton* save = nullptr;
    bool saved = false;

private:
    VISIT& m_table;
    QList<RIGHTSLE*> m_edits;
};

class DataWindowTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // A skip or failure in the base SetUp returns only from that function, so it is checked
        // here before the database is touched.
        if (IsSkipped() || HasFailure())
            return;
        createTable("Visit", "DocName VARCHAR(10), Weight NUMERIC(6,2), VisitDate VARCHAR(23)");
        exec("INSERT INTO Visit (DocName, Weight, VisitDate) VALUES (?, ?, ?)",
             {QStringLiteral("OLD"), 70.5, QVariant(QString())});
    }
};

TEST_P(DataWindowTest, SavesWhatTheEditsShow) {
    Separators greek;
    VISIT table;
    ASSERT_FALSE(table.Status());
    // Moves to the row before the window is built, because its constructor reads the fields at
    // once.
    ASSERT_TRUE(table.GOKEY("DocName", "OLD"));
    VisitWindow window(table);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.edit("Weight")->text(), u" 70,50");

    auto typeInto = [](QWidget* edit, const QString& keys) {
        edit->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QTest::keyClicks(edit, keys);
    };
    RIGHTSLE* name = window.edit("DocName");
    name->selectAll();
    typeInto(name, QString());
    // Selected again once the edit has the focus, so that the typing replaces OLD and is not added
    // to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("PAPADOPOULOS"));
    // The third decimal is dropped, not rounded: 81,257 stays 81,25.
    typeInto(window.edit("Weight"), QStringLiteral("81,257"));
    RIGHTSLE* date = window.edit("VisitDate");
    typeInto(date, QString());
    // From the start of the edit eight digits are enough; the dashes are already part of the
    // date's format.
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("15061980"));

    EXPECT_EQ(name->text(), u"PAPADOPOUL") << "the doctor's name stops at the field's width";
    EXPECT_EQ(window.edit("Weight")->text(), u" 81,25");
    EXPECT_EQ(date->text(), u"15-06-1980");
    QTest::mouseClick(window.save, Qt::LeftButton);
    ASSERT_TRUE(window.saved);

    // Read back with a separate query, so the check sees the stored row and not the values held by
    // the table object.
    SQLSelect check("SELECT DocName, Weight, VisitDate FROM Visit", nullptr, {});
    ASSERT_TRUE(check.VELTOSQLEXECUTE());
    EXPECT_EQ(check.GETSQLDATA(1, QString()).toString(), u"PAPADOPOUL");
    EXPECT_DOUBLE_EQ(check.GETSQLDATA(2, 0).toDouble(), 81.25);
    EXPECT_EQ(SQL2DATE(check.GETSQLDATA(3, QVariant())), QDate(1980, 6, 15));
    check.Close();
}

// A TEST_P body runs only once it is instantiated with parameters, which is done here.
TOLVARIN_SQL_SERVERS(DataWindowTest);

} // namespace
