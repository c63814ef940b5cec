// The media viewer's bindings: which document table of which edition a host
// window's files live in, and how the viewer reads and writes its rows. A
// binding is data the viewer is given: the editions that open the viewer
// each have rows here, chosen by application identifier and host class.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct MediaBinding {
    int applicationId = 0;
    QStringList hosts;          // host window classes; empty: any host
    QString table;              // STABLE: the document table
    QString fileColumn;         // SFIELD_DOCFILE
    QString commentColumn;      // SFIELD_COMM
    QString dialog;             // SDIALOG: class of the document record dialog
    QString dialogOwner;        // SVELTODOCDIALOGOWNER; empty: none
    QString captionEnglish;     // caption text when English is forced
    QString captionGreek;       // otherwise (empty: the English one in every language)
    // ACOLUMNS: master id, file, date, category, user, comment[, photo number].
    QStringList columns;
    QString keyColumn;          // CKEYFIELDNAME
    QString orderBy;            // CORDERBY (SQL store)
    bool sqlStore = true;       // false: a DBF edition's binding
    bool photoNumbering = false; // LDOMERIKO
    int photosNeedingImages = 0; // NNUMOFPHOTOS
    QString module;             // SMODULE

    QString masterColumn() const { return columns.value(0); }
    QString dateColumn() const { return columns.value(2); }
    QString categoryColumn() const { return columns.value(3); }
    QString userColumn() const { return columns.value(4); }
    QString photoColumn() const { return photoNumbering ? columns.value(6) : QString(); }
    // Where a property's photo keeps its upload status (the table of the
    // photos of a property holds them; none for other bindings).
    QString uploadDateColumn() const { return photoNumbering ? QStringLiteral("DUplDate") : QString(); }
    QString uploadUserColumn() const { return photoNumbering ? QStringLiteral("DUplUser") : QString(); }
    bool hasColumn(const QString& column) const;
    QString caption(bool english) const;
};

// Every binding, in the order they are tried.
const QList<MediaBinding>& mediaBindings();
// The first binding of that application identifier and host class.
std::optional<MediaBinding> findMediaBinding(int applicationId, const QString& hostClass);
