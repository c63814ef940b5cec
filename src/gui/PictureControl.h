// VELTOIMAGING: the picture control that loads a picture file and shows it.
// Here a QLabel holds the picture; the document list and the scanning windows
// show it.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

class VELTOIMAGING {
public:
    VELTOIMAGING(QWidget* owner, int controlId);
    ~VELTOIMAGING();
    VELTOIMAGING(const VELTOIMAGING&) = delete;
    VELTOIMAGING& operator=(const VELTOIMAGING&) = delete;

    // Creates the control; on failure a message unless `silent`.
    bool VELTOIMAGEINIT(bool silent = false);
    // Loads the picture file; a file that is no picture leaves the picture empty.
    void setFILENAME(const QString& path);
    QString FILENAME() const { return m_fileName; }
    QPixmap PICTURE() const { return m_picture; }
    QLabel* control() const { return m_label; }
    int controlId() const { return m_id; }

private:
    QPointer<QWidget> m_owner;
    int m_id;
    QPointer<QLabel> m_label;
    QString m_fileName;
    QPixmap m_picture;
};
