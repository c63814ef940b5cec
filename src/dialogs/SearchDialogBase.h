// What the SQL and DBF search dialogs share: a code edit and a name edit, a
// search that looks a code up exactly or lists the rows whose name (or, on
// request, code) begins with the typed text in the pick-one dialog, and the
// two states "no row" (OK disabled, name editable) and "row found" (OK
// enabled, name read-only). Leaving a changed edit searches at once.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include "dialogs/SelectListSupport.h"

class QLabel;
class QLineEdit;
class QPushButton;

class SearchDialogBase : public QDialog {
    Q_OBJECT
public:
    void SETLISTDIALOGSIZE(int height, int width);
    void SEARCHBUTTON();
    // Exact lookup of one code; true when one row was found (the edits then show it).
    virtual bool SEARCHBYCODE(const QVariant& code) = 0;
    // The key picked in the pick-one dialog (type 1 by code, 2 by name), or an empty value.
    virtual QVariant RUNSELECTDIALOG(int type, const QVariant& value) = 0;
    void OKBUTTON();
    void CANCELBUTTON();

    QVariant S_CODE() const;
    void setS_CODE(const QVariant& value);
    QVariant S_NAME() const;
    void setS_NAME(const QVariant& value);

    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }

    QString CDIALOGCAPTION;
    QStringList ALABELS;
    QStringList AFIELDS;
    bool LSHOWLISTVIEW = false;
    QString CKEYFIELDNAME;
    SelectListColumns LISTCOLUMNS; // AHEADERS, ACOLUMNS, AWIDTHS, ACODEBLOCKS
    int NLISTHEIGHT = 0;
    int NLISTWIDTH = 0;
    QVariant XCODEINITVALUE;
    QVariant XNAMEINITVALUE;
    QVariant XSELECTEDKEY;
    QVariantList ARETURNVALUES;
    bool LSELECTED = false;

protected:
    SearchDialogBase(QWidget* owner, const QString& resource);
    // Captions, labels and the initial values; the subclass calls it once its fields are set.
    void POSTINIT();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The code as the search reads it from the code edit.
    virtual QVariant typedCode() const = 0;
    // What the edits return to after a failed search.
    virtual QVariant codeResetValue() const { return XCODEINITVALUE; }
    virtual QVariant nameResetValue() const { return XNAMEINITVALUE; }
    virtual bool englishTexts() const = 0;
    // Shows a row found: the key, both edits and the return values.
    void showFound(const QVariant& key, const QVariant& code, const QVariant& name);
    // No row: the key emptied, both edits and the return values reset.
    void showNotFound();
    bool listSizeSet() const { return NLISTHEIGHT != 0 && NLISTWIDTH != 0; }

private:
    void EDITFOCUSCHANGE(QLineEdit* edit);

    QLabel* m_codeLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_searching = false;
};

// The number at the start of a text (0 when it does not start with one).
QVariant leadingNumber(const QString& text);
