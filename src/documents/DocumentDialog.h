// VELTODOCDIALOG: the document record dialog's form (layout "VeltoDocDialog"):
// date, doctor, the master record (read-only), category, the linked file with
// its open button and its link chooser "...", the comment, the quick-link
// panel (file, folder, open Office file, .msg, .eml, scanner) and the OK /
// Exit buttons. The path cannot be typed: it comes from a way of linking or
// from the stored row. Everything else is the core's (VELTODOCDIALOGCORE).
#pragma once

#include <QDate>

#include "documents/DocumentDialogCore.h"

class QGroupBox;

class VELTODOCDIALOG : public VELTODOCDIALOGCORE {
    Q_OBJECT
    Q_PROPERTY(QString DOCFILE READ DOCFILE WRITE setDOCFILE)
    Q_PROPERTY(QDate DOCDATE READ DOCDATE WRITE setDOCDATE)
    Q_PROPERTY(qint64 DOCUSERID READ DOCUSERID WRITE setDOCUSERID)
    Q_PROPERTY(qint64 DOCCATEGORYID READ DOCCATEGORYID WRITE setDOCCATEGORYID)
    Q_PROPERTY(QString DOCCOMMENTS READ DOCCOMMENTS WRITE setDOCCOMMENTS)
    Q_PROPERTY(QString DOCMASTERNAME READ DOCMASTERNAME)
    Q_PROPERTY(qint64 DOCMASTERID READ DOCMASTERID)
public:
    explicit VELTODOCDIALOG(QWidget* owner = nullptr);

    bool POSTINIT(const QVariant& extra) override;
    void PREPAREHYPERLINKS();
    void VELTOTRANSLATE();

    QString DOCFILE() const { return documentFile(); }
    void setDOCFILE(const QString& path) { setDocumentFile(path); }
    QDate DOCDATE() const;
    void setDOCDATE(const QDate& date);
    qint64 DOCUSERID() const;
    void setDOCUSERID(qint64 id);
    qint64 DOCCATEGORYID() const;
    void setDOCCATEGORYID(qint64 id);
    QString DOCCOMMENTS() const;
    void setDOCCOMMENTS(const QString& text);
    QString DOCMASTERNAME() const;
    qint64 DOCMASTERID() const;

public Q_SLOTS:
    void HYPERLINKDISKCLICK() { EXECUTE(9); }
    void HYPERLINKFOLDERCLICK() { EXECUTE(11); }
    void HYPERLINKEMAILMSGCLICK() { EXECUTE(3); }
    void HYPERLINKEMAILEMLCLICK() { EXECUTE(4); }
    void HYPERLINKOPENEDDOCUMENTSCLICK() { LINKFILEOPENEDBUTTON(); }
    void HYPERLINKSCANNERCLICK();
    void HYPERLINKSYMBOLSCLICK() { SYMBOLSBUTTON(); }
    void HYPERLINKALLCLICK() { LINKFILEBUTTON(); }

private:
    QGroupBox* m_quickLinks = nullptr;
};
