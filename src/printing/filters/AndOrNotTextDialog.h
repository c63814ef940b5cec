// VELTOANDORNOTTEXTDIALOG: free texts under AND (all must occur in the field),
// OR (one must) and NOT (none may), turned into a condition on the caller's
// field. In SQL mode every text reaches the server as a bound LIKE pattern
// ('%text%' with %, _ and the escape character escaped): CFILTEREXPR holds "?"
// markers and AFILTERPARAMS their values, in order. Texts are kept whole.
#pragma once

#include <QDialog>
#include <QTableWidget>

class VELTOANDORNOTTEXTDIALOG;

// The one-column editable grid of one relation.
class VELTOANDORNOTTEXTBROWSER : public QTableWidget {
    Q_OBJECT
public:
    explicit VELTOANDORNOTTEXTBROWSER(QWidget* owner = nullptr);

    void SETBEHAVIOR();
    // Appends a blank row and opens it for editing.
    void appendAndEdit();
    // Ends an open edit, keeping what was typed.
    void commitEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class VELTOANDORNOTTEXTDIALOG : public QDialog {
    Q_OBJECT
public:
    enum Relation { RELATION_AND = 1, RELATION_OR = 2, RELATION_NOT = 3 };

    // extra: {caption noun, previous selection ({AND texts, OR texts, NOT texts})}.
    VELTOANDORNOTTEXTDIALOG(QWidget* owner, const QVariantList& extra);

    VELTOANDORNOTTEXTBROWSER* LISTAND() const { return m_grids[0]; }
    VELTOANDORNOTTEXTBROWSER* LISTOR() const { return m_grids[1]; }
    VELTOANDORNOTTEXTBROWSER* LISTNOT() const { return m_grids[2]; }

    void OKBUTTON();
    void CANCELBUTTON();
    void ONDELETEKEY(VELTOANDORNOTTEXTBROWSER* grid);
    void ONDOWNARROWKEY(VELTOANDORNOTTEXTBROWSER* grid);
    bool VALIDATETEXTFORQUOTES();
    QStringList CREATESUBARRAY(VELTOANDORNOTTEXTBROWSER* grid) const;
    // The condition of one relation's texts; SQL values are appended to `params`.
    QString CREATESUBFILTER(const QStringList& texts, int relation, QVariantList* params) const;
    void CREATERETURNARRAY();
    void CREATERETURNFILTER();
    void CREATEFILTERTEXT();

    QString CWINDOWCAPTION;
    QVariant AEXISTINGVALUES;
    QString CEVALUATEDEXPR;
    QVariant ARETURNARRAY;
    bool LACCEPTCHANGES = false;
    QString CFILTEREXPR;
    QVariantList AFILTERPARAMS;
    QString CFILTERTEXT;
    QString CFUNCTIONNAME;
    bool LFULLGREEKUPPER = false;
    // SQL storage mode (this edition); false builds DBF filter expressions.
    bool sqlMode = true;

public Q_SLOTS:
    void done(int result) override;

private:
    void VELTOTRANSLATE();
    void PREPAREDATABROWSERS();
    void LOADEXISTINGVALUES();
    // The texts of a list as the results use them: trimmed, converted, no blanks.
    QStringList usedTexts(const QStringList& raw) const;
    void buildResults(const QList<QStringList>& lists);

    VELTOANDORNOTTEXTBROWSER* m_grids[3] = {};
};
