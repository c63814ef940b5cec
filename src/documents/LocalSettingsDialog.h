// DLGLOCALSETTINGS: the workstation's document folders, the search folder of
// the documents and of the e-mails, each typed or chosen with the folder
// dialog; OK keeps them when they name folders that exist (or are left
// empty). The path change tool opens from here.
#pragma once

#include <QDialog>

class QLineEdit;

class DLGLOCALSETTINGS : public QDialog {
    Q_OBJECT
public:
    explicit DLGLOCALSETTINGS(QWidget* owner = nullptr);

    QLineEdit* documentsFolder() const { return m_documents; }
    QLineEdit* emailsFolder() const { return m_emails; }

public Q_SLOTS:
    void OKBUTTON();
    void PATHCHANGETOOLBUTTON();

private:
    QLineEdit* m_documents = nullptr;
    QLineEdit* m_emails = nullptr;
};
