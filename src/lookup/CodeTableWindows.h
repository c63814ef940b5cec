// The code-table windows of the practice: DWSQLFINDHELPFILES, the SQL form of
// the generic code-table window, and its twelve members HF_ACE ... HF_DOCCATEG,
// one per code table. A member only says which table it shows, its caption,
// the lookup array it reloads when it closes, its print title and which rows of
// other tables refer to its codes (a code still referred to is never deleted).
// The doctors are the program's users: HF_DOCTOR lets only an administrator add,
// rename or delete them, and keeps the doctor at work and the last doctor.
#pragma once

#include <QPointer>

#include "lookup/FindHelpFiles.h"

// One row of the family table.
struct CodeTableMember {
    const char* windowClass; // HF_DOCTOR
    const char* tableClass;  // DOCTOR
    const char* caption;
    const char* printTitle;
    bool reloadsLookupArray;
};
// The member of a window class; nullptr for none.
const CodeTableMember* codeTableMember(const QString& windowClass);
// The rows of other tables that refer to a code of the table class.
SqlDetails codeTableReferences(const QString& tableClass);

class DWSQLFINDHELPFILES : public VELTOFINDHELPFILES {
    Q_OBJECT
public:
    // Shows `table` with the standard menu of the list windows, its Edit item disabled.
    DWSQLFINDHELPFILES(QWidget* owner, std::unique_ptr<VELTOSQLTABLE> table);

protected:
    // The member's window: its table, caption and references.
    DWSQLFINDHELPFILES(QWidget* owner, const CodeTableMember* member);
    void PREPAREDETAILINFOARRAY() override;
    void PRINTBUTTON() override;
    void CLOSE() override;

    const CodeTableMember* m_member = nullptr;
    QPointer<QWidget> m_owner; // the main window: the print dialog's owner

private:
    void setUp(std::unique_ptr<VELTOSQLTABLE> table);
};

class HF_ACE : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_ACE(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_ACE"))) {}
};
class HF_FARMALL : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_FARMALL(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_FARMALL"))) {}
};
class HF_CA : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_CA(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_CA"))) {}
};
class HF_DIABIT : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_DIABIT(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_DIABIT"))) {}
};
class HF_BANAST : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_BANAST(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_BANAST"))) {}
};
class HF_DIOURIT : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_DIOURIT(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_DIOURIT"))) {}
};
class HF_STATIN : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_STATIN(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_STATIN"))) {}
};
class HF_SXIMA : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_SXIMA(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_SXIMA"))) {}
};
class HF_FIMPRAT : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_FIMPRAT(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_FIMPRAT"))) {}
};
class HF_XOLIST : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_XOLIST(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_XOLIST"))) {}
};
class HF_DOCCATEG : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_DOCCATEG(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_DOCCATEG"))) {}
};

// The doctors, who are also the program's users.
class HF_DOCTOR : public DWSQLFINDHELPFILES {
    Q_OBJECT
public:
    explicit HF_DOCTOR(QWidget* owner = nullptr) : DWSQLFINDHELPFILES(owner, codeTableMember(QStringLiteral("HF_DOCTOR"))) {}

    void DATAMANAGER(int action) override;
    bool DELETEBUTTON() override;
    void RENAMEBUTTON() override;

protected:
    QString deleteGuard(QVariantList* params) const override;
    void showGuardMessage() override;

private:
    // True when the user may administer the doctors; otherwise says so.
    bool mayAdminister() const;
};
