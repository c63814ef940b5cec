// VELTOIMAGING: the picture view of the program (the scanning windows show
// their pages in it): one picture shown whole in the control, kept in
// proportion, on a light grey background; set as a picture or loaded from a
// file (a file that is no picture leaves the view empty).
#pragma once

#include <QImage>
#include <QLabel>

class VELTOIMAGING : public QLabel {
    Q_OBJECT
public:
    explicit VELTOIMAGING(QWidget* parent = nullptr);

    // Readies the view (no picture); always true here.
    bool VELTOIMAGEINIT();
    void INITAUTOOBJECT();
    void VELTODEFAULTSETTINGS();

    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }
    // An empty name clears the view.
    void setFileName(const QString& name);
    QString fileName() const { return m_fileName; }
    // Whether a picture is shown.
    bool hasPicture() const { return !m_picture.isNull(); }

Q_SIGNALS:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showScaled();
    QImage m_picture;
    QString m_fileName;
};
