// The record windows of one row of the template catalogue: DWMAINSQLDOCTMPL
// over DocTmpl (SQL storage) and DWMAINDBFDOCTMPL over "DocTmpl.Dbf" (DBF
// storage; it also shows the row's id and its notes). A row is a group (levels
// 1 and 2) or a template (level 3) with a code NN.NN.NNN.
//
// A new row takes its level from its owner (the tree node it is made under;
// a template's own level when the owner is a template, never a fourth level)
// and the next free number of that level, written at once so another window
// sees it taken. An existing row's code never changes. The template fields
// are enabled for level 3 only. OK checks the code parts (required, full
// width, not another row's: codes compared without their blanks), the name,
// and that an automatically named template has a folder.
//
// What both forms share lives in TemplateForm; the windows supply the table.
#pragma once

#include <QPointer>
#include <functional>

#include "framework/DbfRecordWindow.h"
#include "framework/SqlRecordWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VELTODOCBUTTONS;

// The controls and the code logic of a template record window.
class TemplateForm {
public:
    struct Store {
        std::function<QString()> ownerCode;                         // the owner's stored code, or ""
        std::function<QString(int level, const QString& parent)> nextPart; // "" when none is left
        std::function<bool(const QString& key)> codeExists;        // on another row
        std::function<void(const QString& key)> writeCode;         // stored at once
        std::function<QString()> storedCode;                       // the row's code as stored
    };

    TemplateForm(VELTOWINDOW* window, ControlTable& controls, QWidget* body, bool dbf, Store store);

    int NLEVEL = 0;
    qint64 NOWNERID = 0;
    bool dbf = false;

    QLineEdit* part(int n) const;
    QWidget* control(const QString& name) const;
    QLineEdit* edit(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QComboBox* combo(const QString& name) const;

    void POSTRECORDMOVE(bool isNew);
    void LEVELMANAGER(int action);
    QString ASSEMBLYKEY() const;
    bool DATAVALIDATION();
    void ENABLEDISABLEDOCFIELDS(bool enable);
    void PREVALIDATE();
    // Header and footer lists (and the merge switch) follow the kind of the
    // template file; a change of file by the user may clear the merge, the
    // opening never does.
    void HEADERFOOTERCONTROL(const QString& file, bool byUser);

    void GENERATEBUTTON();
    void SELECTPATH();
    void OPENHEADERFILE();
    void OPENFOOTERFILE();
    void OPENRELATIVEFILE();
    void HELPBUTTON();
    // The English captions when English is forced.
    void VELTOTRANSLATE();

private:
    bool refuse(const QString& greek, const QString& english, QWidget* focus);
    bool askToEdit(const char* greek, const char* english);
    VELTOWINDOW* m_window;
    ControlTable& m_controls;
    Store m_store;
    QPointer<VELTODOCBUTTONS> m_docButtons;
    bool m_opening = true;
};

class DWMAINSQLDOCTMPL : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWMAINSQLDOCTMPL(QWidget* owner = nullptr);
    ~DWMAINSQLDOCTMPL() override;
    bool OPEN(const RecordOpening& opening) override;
    TemplateForm& form() { return *m_form; }

    bool DATAVALIDATION() override;
    void PRECOMMIT() override;

private:
    std::unique_ptr<TemplateForm> m_form;
};

class DWMAINDBFDOCTMPL : public VELTOMAINWINDOW {
    Q_OBJECT
public:
    explicit DWMAINDBFDOCTMPL(QWidget* owner = nullptr);
    ~DWMAINDBFDOCTMPL() override;
    bool OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening) override;
    VELTODBSERVER* makeTable() override;
    TemplateForm& form() { return *m_form; }

    bool DATAVALIDATION() override;
    void PRECOMMIT() override;
    void CLOSE() override;

private:
    std::unique_ptr<TemplateForm> m_form;
    QPointer<VELTODBSERVER> m_lookup; // ODOCTMPL: finds owners and codes without moving the window's record
};
