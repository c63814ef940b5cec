// The preset SMS texts (SMSComSQL): the list DWFINDSMSCOMMENTS, a code
// table's window whose rows are one shared list or, when the practice keeps
// personal texts, the logged-in doctor's own; and DLGMAINSMSCOMMENTS, one text
// of up to 160 positions on one line, with its owner.
#pragma once

#include <QPointer>

#include "lookup/FindHelpFiles.h"
#include "lookup/MainHelpFilesCore.h"

class QComboBox;
class QPlainTextEdit;

class DWFINDSMSCOMMENTS : public VELTOFINDHELPFILES {
    Q_OBJECT
public:
    explicit DWFINDSMSCOMMENTS(QWidget* owner = nullptr);
    Q_INVOKABLE void PRINTBUTTON() override;

private:
    QPointer<QWidget> m_owner;
};

class DLGMAINSMSCOMMENTS : public VELTOMAINHELPFILESCORE {
    Q_OBJECT
public:
    explicit DLGMAINSMSCOMMENTS(QWidget* owner = nullptr);

    bool POSTINIT(const QVariantList& parameters) override;
    void DATALOAD() override;
    void DATASAVE(QHash<QString, QVariant>& values) override;
    void VELTOTRANSLATE() override;
    bool OKCLICKED();

private:
    void showOwner();

    QPlainTextEdit* m_comment = nullptr;
    QComboBox* m_user = nullptr;
    qint64 m_owner = 0; // the doctor whose text it is; 0 for the shared list
};

// The shell's "SMS Ready Comments": the list of the preset texts.
void OPENSMSCOM(QWidget* owner);
