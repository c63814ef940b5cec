// The lists of the header and footer documents that templates name
// (HFTEMPLATESHEADERS, HFTEMPLATESFOOTERS: code-table windows over STplHead /
// STplFoot, or "DTplHead.Dbf" / "DTplFoot.Dbf" in DBF storage) and their
// record dialog DDMAINHEADFOOT (code, name, and the document's path, set only
// through the document-link buttons).
//
// A header or footer that a template still names is not deleted (the same
// rows are refused in both storage modes). Closing a list reloads the
// program-wide choice list of its kind.
#pragma once

#include <QPointer>

#include "lookup/FindHelpFiles.h"
#include "lookup/MainHelpFilesCore.h"

class VELTODOCBUTTONS;

class DWFINDHEADFOOT : public VELTOFINDHELPFILES {
    Q_OBJECT
public:
    // header: the header documents; otherwise the footer documents.
    DWFINDHEADFOOT(QWidget* owner, bool header);
    Q_INVOKABLE void PRINTBUTTON() override;

protected:
    void PREPAREDETAILINFOARRAY() override;
    void CLOSE() override;

private:
    bool m_header;
    QPointer<QWidget> m_owner;
};

class HFTEMPLATESHEADERS : public DWFINDHEADFOOT {
    Q_OBJECT
public:
    explicit HFTEMPLATESHEADERS(QWidget* owner = nullptr) : DWFINDHEADFOOT(owner, true) {}
};

class HFTEMPLATESFOOTERS : public DWFINDHEADFOOT {
    Q_OBJECT
public:
    explicit HFTEMPLATESFOOTERS(QWidget* owner = nullptr) : DWFINDHEADFOOT(owner, false) {}
};

class DDMAINHEADFOOT : public VELTOMAINHELPFILESCORE {
    Q_OBJECT
public:
    explicit DDMAINHEADFOOT(QWidget* owner = nullptr);
    bool POSTINIT(const QVariantList& parameters) override;
    void DATALOAD() override;
    void DATASAVE(QHash<QString, QVariant>& values) override;

    QLineEdit* pathEdit() const { return m_path; }

public Q_SLOTS:
    void OPENBUTTON();

private:
    QString pathColumn() const;
    QLineEdit* m_path = nullptr;
    VELTODOCBUTTONS* m_buttons = nullptr;
};
