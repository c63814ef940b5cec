// DLGUDP: the designer of the user-defined printouts of one table. The upper
// half lists the table's printouts and edits the chosen one's title, font,
// sizes, orientation and grid; the lower half moves expressions of the
// table's catalogue between the available and the chosen list, where the
// print order and an own caption are typed. OK saves the chosen list as one
// transaction. The storage mode at its opening decides the form: SQL
// statements on UDPMaster and UDPDetail, or the DBF tables of the same
// names (UdpDbfTables.h; UdpDesignerDbf.cpp).
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

#include "printing/udp/UdpDefinitions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class VELTODBSERVER;

class DLGUDP : public QDialog {
public:
    // parameters: {table id, edition flag}
    DLGUDP(QWidget* owner, const QVariantList& parameters);
    ~DLGUDP() override;

    struct FieldRow {
        int exprId = 0;
        QString name;
        int printOrder = 0;
        QString caption;
    };

    void LOADDETAILS();
    void SELECTBUTTON();
    void DESELECTBUTTON();
    bool SAVEDETAILS();
    bool DELETEDETAILS(int masterId);
    bool NEWBUTTON();
    bool NEWBUTTON_SQL();
    bool NEWBUTTON_DBF();
    void OPENSERVERS();
    void CLOSESERVERS();
    void DELETEBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    // The save question; true unless a wanted save failed.
    bool ASKFORSAVE();
    void ENABLEDISABLECONTROLS();
    void UPDATECAPTION();
    void VELTOTRANSLATE();
    void HYPERLINKSYMBOLSCLICK();
    void PRESENTATIONBUTTON();

    int NTABLEID = 0;
    bool LDOMERIKO = false;
    int NMAXORDERPRINT = 0;
    bool LSOMETHINGCHANGED = false;

    // The DBF form's tables (none in the SQL form).
    std::unique_ptr<VELTODBSERVER> OMASTER;
    std::unique_ptr<VELTODBSERVER> ODETAIL;

    int currentMasterId() const { return m_masterId; }
    const QList<FieldRow>& available() const { return m_available; }
    const QList<FieldRow>& chosen() const { return m_chosen; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    using MasterRow = UdpMasterRow;
    void loadMasters(int selectId);
    void showMaster();
    void masterChanged(QTreeWidgetItem* current);
    void writeMasterColumn(const QString& column, const QVariant& value);
    void flushMaster();
    void fillFieldGrid();
    void fillPrintGrid();
    void printCellEdited(QTreeWidgetItem* item, int column);
    void CALCMAXPRINTORDER();
    QString expressionName(const UdpExpression& e) const;
    bool queryClose();
    // The DBF form's reads and writes.
    QList<UdpMasterRow> dbfMasters();
    bool dbfGoToMaster(int masterId);
    QList<qint64> dbfDetailRecords(int masterId, bool catalogueOnly);
    QList<UdpDetailRow> dbfDetails(int masterId);
    bool dbfWriteMaster(int masterId, const QString& column, const QVariant& value);
    bool dbfDeleteRecords(const QList<qint64>& records);
    bool dbfSaveDetails(int masterId);
    bool dbfDeletePrintout(int masterId);

    QList<UdpExpression> m_catalogue;
    QList<MasterRow> m_masters;
    QList<FieldRow> m_available;
    QList<FieldRow> m_chosen;
    int m_masterId = 0;
    bool m_loading = false;
    bool m_closing = false;
    bool m_dbf = false;

    QTreeWidget* m_list = nullptr;
    QTreeWidget* m_fields = nullptr;
    QTreeWidget* m_print = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_font = nullptr;
    QLineEdit* m_titleSize = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QComboBox* m_orientation = nullptr;
    QCheckBox* m_grid = nullptr;
};
