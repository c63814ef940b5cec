// What the SQL and DBF pick-many dialogs share: a code edit and a text edit
// through which rows are added one at a time to a list of selected entries
// (sorted by text, no code twice), De-Select and Clear, and the result: after
// OK one entry {text, value, position} per line in list order, otherwise the
// list the opener passed in, unchanged.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariant>

#include "dialogs/SelectListSupport.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RIGHTSLE;

class MultiSelectDialogBase : public QDialog {
    Q_OBJECT
public:
    void SETLISTDIALOGSIZE(int height, int width);
    // Adds a line unless its code (XSEARCHCODE) is already in the list.
    void COPYTOSELECTED(const QString& text, const QVariant& value);
    // True, after a warning, when XSEARCHCODE is the value of a line already.
    bool ISALREADYSELECTED();
    void LOADDATAVALUES();
    void CREATERETURNARRAY();
    void DELETEBUTTON();
    void CLEARBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();

    QVariant SEARCHCODE() const;
    void setSEARCHCODE(const QVariant& value);
    QString SEARCHTEXT() const;
    void setSEARCHTEXT(const QString& text);

    RIGHTSLE* codeEdit() const { return m_code; }
    QLineEdit* textEdit() const { return m_text; }
    QListWidget* itemList() const { return m_list; }

    QString CDIALOGCAPTION;
    QStringList ALABELS;
    QStringList AFIELDS;
    QString CKEYFIELDNAME;
    SelectListColumns LISTCOLUMNS; // AHEADERS, ACOLUMNS, AWIDTHS, ACODEBLOCKS
    QList<QVariantList> AEXISTINGVALUES;
    int NLISTHEIGHT = 0;
    int NLISTWIDTH = 0;
    QVariant XSEARCHCODE;
    bool LACCEPTCHANGES = false;
    QList<QVariantList> ARETURNARRAY;

protected:
    MultiSelectDialogBase(QWidget* owner, const QString& resource);
    // Captions, the caption and the previous list; the subclass calls it once its fields are set.
    void POSTINIT();
    // Every way the dialog ends passes here: the result is built.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void codeLeft() = 0;
    virtual void textLeft() = 0;
    virtual bool englishTexts() const = 0;
    // The edit that De-Select and Clear give the focus to.
    virtual QLineEdit* focusAfterListChange() const = 0;
    bool listSizeSet() const { return NLISTHEIGHT != 0 && NLISTWIDTH != 0; }
    // The code edit's value when empty (0 for numeric codes, an empty text for text codes).
    QVariant emptyCode() const;
    // Sets both edits and marks them unchanged.
    void resetEdits(const QVariant& code, const QString& text);

private:
    RIGHTSLE* m_code = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_title = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_select = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_searching = false;
};
