// The list of the merge symbols a user-defined table offers to Office
// templates, in three groups: the fixed symbols of the template generator
// ("@@1" to "@@6", or "@@01" to "@@14" in editions 5 and 7), the field
// symbols of the table ("##001" ...) and its photo symbols ("P#001" - "P#999",
// table 5 of editions 1 and 2 only); printed through the report runner.
#pragma once

#include <QDialog>
#include <memory>

class ESCVELTOBBROWSER;
class QLabel;
class UDPTRANSLATOR;
class VELTOARRAYSERVER;

struct OfficeFixedSymbol {
    int number = 0;
    QString greek;
    QString english; // empty for the patient symbols
};

// The fixed symbols of the current edition, rebuilt by
// VELTOLOADOFFICEMERGEFIXEDSYMBOLSARRAY.
inline QList<OfficeFixedSymbol> AOFFICEMERGEFIXEDSYMBOLS;
void VELTOLOADOFFICEMERGEFIXEDSYMBOLSARRAY();
// True in the editions that merge the fourteen patient symbols.
bool patientMergeSymbols();

class DLGOFFICEMERGESYMBOLS : public QDialog {
    Q_OBJECT
public:
    DLGOFFICEMERGESYMBOLS(QWidget* owner, int tableId, QWidget* caller);
    ~DLGOFFICEMERGESYMBOLS() override;

    int SHOW();

    int NUDP_TABLEID = 0;
    QWidget* OCALLER = nullptr;
    QString CREPORTPROTITLE;
    std::shared_ptr<VELTOARRAYSERVER> OFIXED;
    std::shared_ptr<VELTOARRAYSERVER> OFIELD;

    void UPDATECAPTION();
    void UPDATEINFOTEXT();
    void VELTOTRANSLATE();
    void PREPAREARRAYSERVERS();
    void PREPAREDATABROWSERLISTFIXED();
    void PREPAREDATABROWSERLISTFIELD();
    void LOADSYMBOLSFIXED();
    void LOADSYMBOLSUDP();
    void LOADSYMBOLSIMAGES();
    void APPENDFIXEDRECORD(int id, const QString& description, const QString& symbol);
    void APPENDFIELDRECORD(int id, const QString& description, const QString& symbol);
    // The lines the print writes into its table, in order.
    QStringList printLines() const;
    // Writes the print table (a fresh private name); its path, empty on a failure.
    QString PRINTCREATETEMPDBF();

public Q_SLOTS:
    void PRINTBUTTON();
    void CANCELBUTTON();

private:
    void POSTINIT();
    QString groupCaption(const char* name) const;

    std::unique_ptr<UDPTRANSLATOR> OUDPTRANSLATOR;
    ESCVELTOBBROWSER* m_fixedList = nullptr;
    ESCVELTOBBROWSER* m_fieldList = nullptr;
};
