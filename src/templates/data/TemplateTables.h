// The document templates' tables. In SQL storage: DocTmpl (one row per entry
// of the catalogue's tree: groups at levels 1 and 2, templates at level 3),
// STplHead and STplFoot (the header and footer documents a template names by
// id). In DBF storage the same data live in "DocTmpl.Dbf", "DTplHead.Dbf" and
// "DTplFoot.Dbf" (the header and footer files in the shape of the DBF code
// tables: F_CODE, F_NAME read as F1_NAME, F_PATH), opened from the current
// folder with their orders built in memory.
//
// Besides the table classes: the code layout of the catalogue (NN.NN.NNN,
// stored blank-padded to 9 characters), the header and footer paths by id,
// the program-wide header and footer choice lists, the document categories
// and the right to change templates.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

#include "core/TextFunctions.h"
#include "framework/DbfServer.h"
#include "model/ModelTables.h"

// --- SQL table classes: the application connection only (a connection
// handed in is not used), NULL read as blank, key BaID.
const TableDef& docTmplTableDef();
const TableDef& stplHeadTableDef();
const TableDef& stplFootTableDef();

class DOCTMPL : public VELTOSQLTABLE {
public:
    // Holds no row until its user sets a condition of its own ("BAID = -1").
    explicit DOCTMPL(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("DOCTMPL"); }
    QVariant BAID() const { return FieldGet(1); }
    QVariant BACODE() const { return FieldGet(2); }
    QVariant BANAME() const { return FieldGet(3); }
    QVariant BAHEADERID() const { return FieldGet(4); }
    QVariant BAFILE() const { return FieldGet(5); }
    QVariant BAFOOTERID() const { return FieldGet(6); }
    QVariant BACOMM() const { return FieldGet(7); }
    QVariant BAPATH() const { return FieldGet(8); }
    QVariant BAAUTO() const { return FieldGet(9); }
    QVariant BASUGGEST() const { return FieldGet(10); }
    QVariant BAPREFIX() const { return FieldGet(11); }
    QVariant BACATEGID() const { return FieldGet(12); }
    QVariant BACOMMENT() const { return FieldGet(13); }
};

// Header and footer files: every row of the table.
class STPLHEAD : public VELTOSQLTABLE {
public:
    explicit STPLHEAD(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("STPLHEAD"); }
    QVariant BAID() const { return FieldGet(1); }
    QVariant BANAME() const { return FieldGet(2); }
    QVariant BAPATH() const { return FieldGet(3); }
};

class STPLFOOT : public VELTOSQLTABLE {
public:
    explicit STPLFOOT(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("STPLFOOT"); }
    QVariant BAID() const { return FieldGet(1); }
    QVariant BANAME() const { return FieldGet(2); }
    QVariant BAPATH() const { return FieldGet(3); }
};

// The longest comment a generated document takes from its template (80).
int templateCommentLength();

// --- DBF table classes. Order 1 by identifier; the template file also has
// order 2 by code and 3 by name. A file that cannot be opened leaves the
// object not open (readers then find nothing).
class DOCTMPLDBF : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DOCTMPLDBF(QObject* owner = nullptr);
    static QString fileName() { return QStringLiteral("DocTmpl.Dbf"); }
    // A new empty file (with its memo file) in `folder`; false when it cannot be written.
    static bool create(const QString& folder);
};

class DTPLHEAD : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DTPLHEAD(QObject* owner = nullptr);
    static QString fileName() { return QStringLiteral("DTplHead.Dbf"); }
    static bool create(const QString& folder);
};

class DTPLFOOT : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DTPLFOOT(QObject* owner = nullptr);
    static QString fileName() { return QStringLiteral("DTplFoot.Dbf"); }
    static bool create(const QString& folder);
};

// --- the catalogue's codes: {start, width} per level (the width counts the
// "." that opens levels 2 and 3), the full length of each level, the separator.
const CodeLevelLayout& templateCodeLevels();
const QVector<int>& templateCodeLengths();
inline const QString kTemplateCodeSeparator = QStringLiteral(".");
// The level of a code: 0 empty, 1 "01", 2 "01.01", 3 "01.01.001" (blanks ignored).
int templateCodeLevel(const QString& code);
// The 9-character stored form of a code of that level from its parts (each
// padded on the left to its width); empty for a level other than 1 to 3.
QString templateCodeKey(int level, const QString& part1, const QString& part2, const QString& part3);

// --- header and footer documents
// The trimmed path of a header (footer) id in the storage in use; empty for
// 0 or an id no row has.
QString FINDHEADERPATH(qint64 id);
QString FINDFOOTERPATH(qint64 id);

// The program-wide {name, id} lists, a blank entry with id 0 first.
QVariantList& TEMPLATEHEADERCHOICES();
QVariantList& TEMPLATEFOOTERCHOICES();
// Reads one list again from its table in the storage in use.
void loadTemplateHeaderChoices();
void loadTemplateFooterChoices();

// The document categories as {name, id} rows after a blank entry with id 0:
// the application object's answer for documents (none: the blank entry alone).
QVariantList templateDocumentCategories();

// Whether the doctor at work may add, change, delete and generate templates:
// the document rights the application object gives (no answer: no right).
bool mayChangeTemplates();
