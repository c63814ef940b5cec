// VELTORENAMEHELPFILES: replaces the leading text of the descriptions of a
// whole code table (the main or the foreign description) after the user
// confirms. The run is one transaction; a row is counted only when its write
// changed it, and a run whose results would not fit the column writes nothing
// and names the rows instead of cutting them.
//
//   auto* d = ClassRegistry::create("VELTORENAMEHELPFILES", window);
//   QMetaObject::invokeMethod(d, "INIT", Q_RETURN_ARG(bool, ok),
//                             Q_ARG(QVariantList, {"DIABIT", "BaName", false}));
//   runModal(*dialog); dialog->property("LMUSTREFRESH").toBool();
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "framework/VeltoDialog.h"
#include "lookup/CodeTableAccess.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class RIGHTSLE;

class VELTORENAMEHELPFILES : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(bool LMUSTREFRESH MEMBER LMUSTREFRESH)
    Q_PROPERTY(QString SOURCE READ SOURCE WRITE setSOURCE)
    Q_PROPERTY(QString TARGET READ TARGET WRITE setTARGET)
    Q_PROPERTY(bool CHECKENGLISH READ CHECKENGLISH WRITE setCHECKENGLISH)
public:
    explicit VELTORENAMEHELPFILES(QWidget* owner = nullptr);

    // {table class name, description column, has a foreign description}; false
    // (after a message) when the table cannot be opened.
    Q_INVOKABLE bool INIT(const QVariantList& parameters);

    QString STABLENAME;
    QString CNAMEFIELD;
    bool LHASENGNAME = false;
    int NMAXNAMELENGTH = 0;
    bool LMUSTREFRESH = false;

    QString SOURCE() const;
    void setSOURCE(const QString& value);
    QString TARGET() const;
    void setTARGET(const QString& value);
    bool CHECKENGLISH() const;
    void setCHECKENGLISH(bool on);

    void SETINFOTEXT();
    void VELTOTRANSLATE();
    bool DATAVALIDATION();
    bool CONFIRMRENAME();
    bool EXECUTERENAME();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    struct Change {
        qint64 code;
        QString stored;
        QString renamed;
    };
    // The rows whose description starts with `from`, with their new values.
    QList<Change> plannedChanges(const QString& column, const QString& from, const QString& to,
                                 bool* ok);
    // Tells which rows would not fit `limit` characters; false when all fit.
    bool refuseTooLong(const QList<Change>& changes, int limit);
    // Writes the changes in one transaction; the rows really changed, -1 on failure.
    qint64 writeChanges(const QString& column, const QList<Change>& changes);

    CodeTableAccess m_table;
    RIGHTSLE* m_source = nullptr;
    RIGHTSLE* m_target = nullptr;
    QCheckBox* m_english = nullptr;
    QLabel* m_info = nullptr;
};
