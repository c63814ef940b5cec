// The version-news dialog: shows one of the program's news or help documents
// read-only, with a print button, OK and an optional "do not show again"
// button that records "ShowNewVersion" = 1. Documents are shipped as HTML in
// the program's resources (":/news/<base name>.html"); a caller names them by
// their document name (e.g. "VelNew.Rtf", "SMS.Rtf"). A right click on the text
// shows the common edit popup, whose choices come to the dialog's operations.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

class DLGVERSIONNEWS : public QDialog {
    Q_OBJECT
public:
    // An empty name means the news of this version (versionDocument()).
    DLGVERSIONNEWS(QWidget* owner, const QString& documentName = {},
                   bool showRegistryButton = false);

    // The news document of this version: "VelNewUK.Rtf" when English is
    // forced, else "VelNew.Rtf".
    static QString versionDocument();
    // The resource that holds a document name; empty when the program has none.
    static QString documentResource(const QString& documentName);
    // The document's text; a message and an empty text when it is missing.
    static QString LOADDOCUMENT(const QString& documentName);

    QTextBrowser* ODCRTFVERSION = nullptr;
    QPushButton* OCCPRINTBUTTON = nullptr;
    QPushButton* OCCREGISTRYBUTTON = nullptr;
    QPushButton* OCCOKBUTTON = nullptr;
    bool LREGISTRYFUNCS = false;

public Q_SLOTS:
    void OKBUTTON();
    void REGISTRYBUTTON();
    void PRINTBUTTON();
    void PRINT();
    void COPY();
    // The text is read-only: cutting copies nothing away, pasting adds nothing.
    void CUT();
    void PASTE();

private:
    void VELTOTRANSLATE();
};
