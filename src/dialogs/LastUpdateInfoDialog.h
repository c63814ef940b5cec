// `VELTOLASTUPDATEINFODIALOG`: a caption and a read-only text (who changed the
// record last and when) with an OK button; Escape closes it as OK does.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class VELTOLASTUPDATEINFODIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOLASTUPDATEINFODIALOG(QWidget* owner, const QString& caption, const QString& text);

    QString INFOTEXT() const;
    void setINFOTEXT(const QString& text);
    int SHOW();

public Q_SLOTS:
    void OKBUTTON();

private:
    QPlainTextEdit* m_text = nullptr;
};
