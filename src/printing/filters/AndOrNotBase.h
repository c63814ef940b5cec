// VELTOANDORNOTBASE: the logic of the AND/OR/NOT value selection dialogs. The
// user collects values (ids of lookup entries) in three lists: AND (every one
// must hold), OR (at least one), NOT (none); the three are combined with AND.
// The dialog hands back the three lists and a condition on the caller's field,
// an SQL condition (or a DBF filter expression in DBF storage mode).
//
// The field holds one value per record, so an AND list whose entries share no
// id would select nothing: OK then explains the relation and keeps the dialog
// open. A group with no members selects nothing (in AND and OR alike). Cancel,
// Escape and the close box hand back the previous selection together with its
// condition and summary.
#pragma once

#include <QDialog>
#include <optional>

#include "printing/filters/SelectionEntries.h"

class QListWidget;

class VELTOANDORNOTBASE : public QDialog {
    Q_OBJECT
public:
    enum Relation { RELATION_AND = 1, RELATION_OR = 2, RELATION_NOT = 3 };

    // params: {caption noun, table class, display column, id column, previous
    // selection (RelationLists as a QVariant, or anything else) [, options]}.
    VELTOANDORNOTBASE(QWidget* owner, const QVariantList& params);

    QString CREATESUBFILTER(const EntryList& entries, int relation) const;
    QVariantList CREATEGROUPARRAY(const QString& prefix) const;
    void SETMULTISELECT(const QVariantList& params, int height, int width);
    void CLEARLISTBOXDATA(QListWidget* list);
    void LOADEXISTINGVALUESBASE(QListWidget* andList, QListWidget* orList, QListWidget* notList);
    void CREATERETURNFILTERBASE();
    void CREATERETURNARRAYBASE(QListWidget* andList, QListWidget* orList, QListWidget* notList);
    void CREATEFILTERTEXTBASE(QListWidget* andList, QListWidget* orList, QListWidget* notList);
    void UPDATELISTBOXDATA(QListWidget* list, const EntryList& entries);
    void DELETELISTBOXDATA(QListWidget* list);
    QString CREATESUBTEXT(QListWidget* list) const;
    EntryList CREATESUBARRAY(QListWidget* list) const;
    void ADDDATATOLISTBOX(QListWidget* list);
    virtual void OKBUTTON();
    void CANCELBUTTON();

    // The previous selection exactly as the caller gave it.
    QVariant AEXISTINGVALUES;

    QString CWINDOWCAPTION;
    QString SSELECTDBSERVER;
    QString SDISPLAYFIELD;
    QString SRETURNFIELD;
    EntryList AOPTIONSARRAY;
    EntryList AORIGINALOPTIONSARRAY;
    bool LUSEARRAY = false;
    QString CEVALUATEDEXPR;
    // {AND entries, OR entries, NOT entries} (relationArray), or on cancel AEXISTINGVALUES.
    QVariant ARETURNARRAY;
    bool LACCEPTCHANGES = false;
    QString CFILTEREXPR;
    QString CFILTERTEXT;
    QVariantList AMULTISELECTPARAMETERS;
    int NMULTISELECTHEIGHT = 0;
    int NMULTISELECTWIDTH = 0;
    // SQL storage mode (this edition); false builds DBF filter expressions.
    bool sqlMode = true;

public Q_SLOTS:
    void done(int result) override;

protected:
    // The derived dialog's three lists (AND, OR, NOT).
    virtual QListWidget* relationList(int relation) const = 0;

private:
    // The condition of three lists whose groups carry their member ids.
    QString filterOf(const RelationLists& lists) const;
    // The summary of three lists of entries.
    static QString summaryOf(const RelationLists& lists);
    // The member ids of every group entry, from the options of this moment.
    RelationLists withGroupMembers(const RelationLists& lists) const;
    // True when the AND entries share at least one id (or there is at most one).
    bool andListSatisfiable(const EntryList& entries) const;
};
