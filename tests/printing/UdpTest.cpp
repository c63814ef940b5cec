/*
 * Checks how stored definitions of user-defined printouts are read, picked and numbered. The
 * database tests insert their own UDPMaster and UDPDetail rows through the two fixture helpers,
 * then read them back through the loaders or the picker dialog. Dialogs are answered by handlers
 * queued with expectModal before the call that opens them, in the order in which the dialogs
 * appear. The catalogue and grid tests need no database.
 */
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "printing/udp/SelectUdpDialog.h"
#include "printing/udp/UdpPrintBrowser.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/UdpSqlFixture.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlQueries.h"

using testenv::expectModal;

namespace udptest {

class UdpSqlTest : public UdpSqlFixture {
protected:
    // The picker test switches this global to English; left on, it would change the captions that
    // later tests expect.
    void TearDown() override { GLFORCEENGLISH = false; }

    // The rest argument is raw SQL for FontID, FontSize, TitleFSize, HasGrid and PortLandID in
    // that order, so the default leaves PortLandID NULL. The title goes between quotes as it is
    // and must hold no apostrophe.
    qint64 master(const QString& title, int table, const QString& rest = QStringLiteral("0, 0, 0, 0, NULL"))
    {
        return VELTOSQLINSERTROW(QStringLiteral("UDPMaster"),
                                 QStringLiteral("INSERT INTO UDPMaster (Title, TableID, FontID, FontSize, TitleFSize, "
                                                "HasGrid, PortLandID) VALUES ('") +
                                     title + QStringLiteral("', ") + QString::number(table) + QStringLiteral(", ") +
                                     rest + QStringLiteral(")"),
                                 QStringLiteral("ID"));
    }
    void detail(qint64 masterId, int expr, int order, const QString& caption)
    {
        // The caption is filled in last, so a percent sign and digit inside it could not be taken
        // for a place marker. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(VELTOSQLSTATEMENT(
            QStringLiteral("INSERT INTO UDPDetail (MasterID, ExprID, PrintOrder, Caption) VALUES (%1, %2, %3, '%4')")
                .arg(masterId)
                .arg(expr)
                .arg(order)
                .arg(caption)));
    }

};

TEST_P(UdpSqlTest, DefinitionsReadWithTheirDefaultsAndColumnsInPrintOrder)
{
    // The blanks around the title are stored and must be gone when the header is read.
    const qint64 plain = master(QStringLiteral("  Λίστα  "), 901);
    const qint64 styled = master(QStringLiteral("Styled"), 901, QStringLiteral("3, 12, 14, 1, 2"));
    master(QStringLiteral("Other table"), 5);
    // The rows go in with print orders 3, 1 and 2, so insertion order cannot pass for print order.
    detail(plain, 4, 3, QStringLiteral("   "));
    detail(plain, 1, 1, QStringLiteral("Πότε"));
    detail(plain, 7, 2, QString());

    const auto header = loadUdpMaster(int(plain));
    // The ASSERT has to stop the test here, because the next lines dereference the optional.
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->title, QStringLiteral("Λίστα"));
    EXPECT_EQ(header->portLandId, 1); // NULL reads as portrait
    EXPECT_FALSE(header->hasGrid);
    EXPECT_EQ(udpFontName(header->fontId), QStringLiteral("Arial"));
    const auto second = loadUdpMaster(int(styled));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(udpFontName(second->fontId), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(second->portLandId, 2);
    EXPECT_TRUE(second->hasGrid);
    EXPECT_FALSE(loadUdpMaster(999).has_value());

    const QList<UdpDetailRow> rows = loadUdpDetails(int(plain));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).exprId, 1);
    EXPECT_EQ(rows.at(0).caption, QStringLiteral("Πότε"));
    EXPECT_EQ(rows.at(1).exprId, 7);
    EXPECT_EQ(rows.at(2).caption, QString()); // blanks only: the catalogue caption

    EXPECT_EQ(udpPrintoutsOfTable(901), (QList<QPair<QString, int>>{{QStringLiteral("Λίστα"), int(plain)},
                                                                    {QStringLiteral("Styled"), int(styled)}}));
}

TEST_P(UdpSqlTest, PickerReturnsTheChosenPrintoutOnlyAfterOk)
{
    master(QStringLiteral("First"), 901);
    const qint64 second = master(QStringLiteral("Second"), 901);

    // OK with nothing chosen warns and keeps the dialog; then a choice is taken.
    QString caption, warning;
    // This handler answers the picker and is queued first, since the warning opens only when OK is
    // clicked inside it.
    expectModal([&](QDialog& d) {
        caption = d.windowTitle();
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("OKBUTTON"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The click returns after the warning has been answered, so the result shows whether the
        // picker stayed open.
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        auto* list = d.findChild<QComboBox*>(QStringLiteral("UDPID"));
        EXPECT_EQ(list->count(), 2);
        list->setCurrentIndex(list->findText(QStringLiteral("Second")));
        QTest::mouseClick(ok, Qt::LeftButton);
        return d.result();
    });
    expectModal([&](QDialog& d) {
        warning = dynamic_cast<QMessageBox&>(d).text();
        return int(QMessageBox::Ok);
    });
    EXPECT_EQ(SELECTUDP(nullptr, 901), int(second));
    EXPECT_EQ(caption, QStringLiteral("Επιλογή User Defined Εκτύπωσης - Ιστορικό SMS"));
    EXPECT_EQ(warning, QStringLiteral("Πρέπει να επιλέξετε μία User Defind εκτύπωση..."));

    // Leaving after a choice gives 0.
    GLFORCEENGLISH = true;
    // The printout is chosen before Cancel, so the 0 comes from the way of leaving and not from an
    // empty choice.
    expectModal([&](QDialog& d) {
        caption = d.windowTitle();
        d.findChild<QComboBox*>(QStringLiteral("UDPID"))->setCurrentIndex(0);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(SELECTUDP(nullptr, 901), 0);
    EXPECT_EQ(caption, QStringLiteral("Select User Defined Printout - SMS Log"));
    expectModal(testenv::closeBox());
    EXPECT_EQ(SELECTUDP(nullptr, 901), 0);
}

INSTANTIATE_TEST_SUITE_P(DataSources, UdpSqlTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

TEST(UdpCatalogueTest, ExpressionsAreMergeSymbolsByNumber)
{
    EXPECT_EQ(udpMergeSymbol(7), QStringLiteral("##007"));
    EXPECT_EQ(udpMergeSymbol(120), QStringLiteral("##120"));
    const QList<UdpExpression> catalogue = udpCatalogue(UDP_TABLE_SMSLOG);
    ASSERT_FALSE(catalogue.isEmpty());
    // Numbers start at 1 without gaps, so expression n stands at index n - 1.
    for (int i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(catalogue.at(i).id, i + 1);
    // This record answers with the column's own name in capitals, which shows that expression 3
    // reads SRecipient.
    const UdpRecord record = [](const QString& column) { return QVariant(column.toUpper()); };
    EXPECT_EQ(catalogue.at(2).evaluate(record, {}).toString(), QStringLiteral("SRECIPIENT"));
    EXPECT_TRUE(udpCatalogue(12345).isEmpty());
}

TEST(UdpPrintBrowserTest, ADigitTypedInTheGridSaysNumber)
{
    UDPPRINTBROWSER grid;
    expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::keyClick(&grid, Qt::Key_5);
    // The letter must add no message: one handler is queued and one text is expected.
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(testenv::shownModals(), QStringList{QStringLiteral("Information: number")});
}

} // namespace udptest
