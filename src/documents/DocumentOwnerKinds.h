// Owner kinds: the kind of master record a document dialog works for, found
// from the application identifier and the class of the window that opened
// it; the kind names the document table, its columns and the texts of its
// master record. This edition has one kind, 19: the patient's documents
// (table Documents, master column ACode) from the patient window's documents
// page. Other editions' kinds are rows of the same two tables, given as data.
#pragma once

#include <QList>
#include <QString>

// Which owner window gives which kind, under an application identifier.
struct DocumentOwnerRow {
    int applicationId = 0;
    QString ownerClass;
    int ownerKind = 0;
    bool onlyMediaFiles = false;
};

// What a kind's documents are: their table and columns, the master record's
// name operation and captions.
struct DocumentTableProfile {
    int ownerKind = 0;
    QString table;
    QString keyColumn;
    QString masterColumn;
    QString dateColumn;
    QString userColumn;
    QString categoryColumn;
    QString fileColumn;
    QString commentsColumn;
    QString masterNameMethod; // operation of the application object: code -> name
    int udpTableId = 0;
    QString masterLabelGreek;
    QString masterLabelEnglish;
    QString autoFileWord;     // the master kind in automatic file names and messages
    bool usersAreDoctors = false;
    QString masterTable; // the table of the rows masterColumn names, kept while a document is added
};

inline constexpr int kPatientDocumentsKind = 19;

QList<DocumentOwnerRow>& documentOwnerRows();
QList<DocumentTableProfile>& documentTableProfiles();

// The kind of an owner class under an application identifier. `knownEdition`
// tells whether the identifier has rows at all.
int documentOwnerKind(int applicationId, const QString& ownerClass, bool* knownEdition = nullptr,
                      bool* onlyMediaFiles = nullptr);
// The profile of a kind; null for a kind without one.
const DocumentTableProfile* documentTableProfile(int ownerKind);
