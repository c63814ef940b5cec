/*
 * Builds the wait window from two labels placed in the body that the base window supplies. The
 * kind is first mapped to a file name, and that name gives both the stored path and the drawn
 * animation, which sits inside the upper label. A kind without a file leaves the path empty, the
 * animation null and the upper label blank, while the message still shows.
 */
#include "framework/WaitWindow.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "framework/WaitAnimation.h"

TOLVARIN_REGISTER_CLASS(WAITWINDOW, VELTOWINDOW, QWidget)

WAITWINDOW::WAITWINDOW(QWidget* owner, const QString& kind) : VELTOWINDOW(owner) {
    setObjectName(QStringLiteral("WAITWINDOW"));
    WAITANIMATION = new QLabel(m_body);
    WAITANIMATION->setObjectName(QStringLiteral("WAITANIMATION"));
    WAITANIMATION->setAlignment(Qt::AlignCenter);
    MESSAGE = new QLabel(QStringLiteral("Παρακαλώ, Περιμένετε..."), m_body);
    MESSAGE->setObjectName(QStringLiteral("MESSAGE"));
    MESSAGE->setAlignment(Qt::AlignCenter);
    QFont font = MESSAGE->font();
    font.setPointSize(9);
    MESSAGE->setFont(font);
    // The stretch of 1 lets the animation take the spare height, so the message stays directly
    // below it.
    m_bodyLayout->insertWidget(0, WAITANIMATION, 1);
    m_bodyLayout->insertWidget(1, MESSAGE);
    setWindowTitle(greekOrEnglish(QStringLiteral("Αναμονή"), QStringLiteral("Waiting")));

    const QString name = animationFileName(kind);
    if (!name.isEmpty()) {
        m_file = programFolder() + name;
        // Left unset here: it is read only after kindForFile has returned true and filled it.
        WaitAnimation::Kind drawn;
        if (WaitAnimation::kindForFile(name, &drawn)) {
            m_animation = new WaitAnimation(drawn, WAITANIMATION);
            auto* centre = new QHBoxLayout(WAITANIMATION);
            centre->setContentsMargins(0, 0, 0, 0);
            centre->addWidget(m_animation, 0, Qt::AlignCenter);
            // A QLabel takes its size hints from its own text or picture, not from a layout inside
            // it, so without this the label could shrink below the animation.
            WAITANIMATION->setMinimumSize(m_animation->minimumSize());
        }
    }
}

QString WAITWINDOW::animationFileName(const QString& kind) {
    const QString upper = kind.toUpper();
    if (upper.isEmpty() || upper == u"SEARCH")
        return QStringLiteral("SEARCH.AVI");
    if (upper == u"COPY")
        return QStringLiteral("FILECOPY.AVI");
    return {};
}

void WAITWINDOW::SETMESSAGETEXT(const QString& text) {
    MESSAGE->setText(text);
}

QString WAITWINDOW::messageText() const {
    return MESSAGE->text();
}
