/*
 * Keeps one picture file's pixmap and shows it in a QLabel that starts hidden. Call VELTOIMAGEINIT
 * before setFILENAME, since only setFILENAME hands the picture to the label.
 */
#include "gui/PictureControl.h"

#include <QLabel>

#include "core/Glt.h"
#include "core/MessageBox.h"

VELTOIMAGING::VELTOIMAGING(QWidget* owner, int controlId) : m_owner(owner), m_id(controlId) {}

VELTOIMAGING::~VELTOIMAGING() {
    // The owner, as the label's parent, may have deleted it already; the QPointer is then null and
    // this does nothing.
    delete m_label.data();
}

bool VELTOIMAGING::VELTOIMAGEINIT(bool silent) {
    if (!m_label) {
        m_label = new QLabel(m_owner);
        m_label->setObjectName(QStringLiteral("picture%1").arg(m_id));
        m_label->hide();
    }
    if (!m_label && !silent) {
        const QString english = QStringLiteral("A problem occured initializing the image control");
        VELTOWARNINGBOX(
            GLT({QStringLiteral("Πρόβλημα με τη δημιουργία του control της φωτογραφίας"), english,
                 english}));
    }
    return !m_label.isNull();
}

void VELTOIMAGING::setFILENAME(const QString& path) {
    m_fileName = path;
    m_picture = QPixmap();
    if (!path.isEmpty())
        m_picture.load(path);
    if (m_label)
        m_label->setPixmap(m_picture);
}
