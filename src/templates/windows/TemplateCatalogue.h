// DWFINDDOCTMPL: the template catalogue, a child window around the split
// window of the template table: the tree of groups and templates, the list of
// the selected node's children, New, Edit and Delete of rows (through the
// record windows), opening a template file, generating a document from a
// template, and the header and footer file lists. With a selection mode above
// 0 it picks rows instead (New, Edit, Delete hidden, OK shown).
//
// Changing templates and generating follow the document rights of the doctor
// at work (mayChangeTemplates()): without them New, Edit, Delete and the
// generate entries are refused with the no-access message. The menu's and the
// toolbar's New, Edit and Delete follow the window's buttons: on a template
// node New is closed wherever it is offered.
//
// The document dialogs' entry points GENERATEDOCCUST / GENERATEDOCOTHER /
// GENERATEDOCCASE are here too: they run the generator's template choice for
// an owner record and fill the dialog's file, category and comment.
#pragma once

#include <QPointer>

#include "framework/VeltoWindow.h"
#include "lookup/splitwindow/SplitWindowParameters.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class VELTOSPLITWINDOW;

class DWFINDDOCTMPL : public VELTOWINDOW {
    Q_OBJECT
public:
    // parameters: {selection mode, rows selected beforehand}.
    explicit DWFINDDOCTMPL(QWidget* owner = nullptr, const QVariantList& parameters = {0, QVariantList{}});

    int NSELECTMODE = 0;
    bool LSELECTION = false;
    bool LOKPRESSED = false;
    QList<SplitRecord> AEXISTINGDATA;
    QPointer<VELTOSPLITWINDOW> OSPLIT;

    QPushButton* button(const QString& name) const;
    void CREATESPLIT();
    void DISABLEMENUITEMS();

    // The template file of a row; "" for an id of 0 or less or one no row has.
    static QString GETFILENAME(qint64 id);
    // The deletion rule: no other row's code begins with this row's code
    // (codes compared without their blanks), in either storage mode.
    static bool canDeleteTemplateRow(qint64 id, const QString& code);
    // The level of a code of the catalogue; shows the four sample codes.
    void TESTBUTTON();

public Q_SLOTS:
    void NEWBUTTON();
    void EDITBUTTON();
    void DELETEBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    void HEADERSBUTTON();
    void FOOTERSBUTTON();
    // "Refresh": the tree read again, its top node and its list shown.
    void SEARCHBUTTON();
    // Call-backs of the split window.
    bool CANBEDELETED(qint64 id, const QString& code);
    bool CANBEDELETED_SQL(qint64 id, const QString& code);
    bool CANBEDELETED_DBF(qint64 id, const QString& code);
    void POPUPCUSTOMIZE(const QString& which, QObject* popup);
    void POPUPCONTROLITEMS(const QString& which, QObject* popup, bool selected);
    void ONLISTDOUBLECLICK() { openOrGenerate(QStringLiteral("LIST"), false); }
    void ONTREEDOUBLECLICK() { openOrGenerate(QStringLiteral("TREE"), false); }
    void POPUPTREEGENERATENEW() { openOrGenerate(QStringLiteral("TREE"), false); }
    void POPUPTREEOPENTEMPLATE() { openOrGenerate(QStringLiteral("TREE"), true); }
    void POPUPLISTGENERATENEW() { openOrGenerate(QStringLiteral("LIST"), false); }
    void POPUPLISTOPENTEMPLATE() { openOrGenerate(QStringLiteral("LIST"), true); }
    // A new document from the template, for no owner record.
    void GENERATE(qint64 templateId);

protected:
    void CLOSE() override;

private:
    void openOrGenerate(const QString& source, bool open);
    bool rightsOrMessage() const;
    // The menu's item (and the toolbar's button) of a button's command takes
    // the button's state.
    void followButtonWithMenu(QPushButton* button);
    // The window's record command may run now.
    bool commandOpen(const char* name) const;
    QWidget* m_area = nullptr;
};

// Opens a template, header or footer file through the safe opener: an
// existing regular file of a document type; anything else is refused with a
// message. True when it was handed to the desktop.
bool openTemplateDocument(const QString& file);

// Creates a window of the class (a registered VELTOWINDOW) owned by `owner`
// and shows it.
void OPENTEMPLATESHELPFILE(QWidget* owner, const QString& windowClass);

// The document dialogs' entry points. The file control takes a produced
// file; the category and comment controls take the template's when empty.
void GENERATEDOCCUST(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file, QComboBox* category,
                     QLineEdit* comment);
void GENERATEDOCOTHER(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file);
void GENERATEDOCCASE(QWidget* owner, qint64 ownerId, int udpTableId, QLineEdit* file, QComboBox* category,
                     QLineEdit* comment);
