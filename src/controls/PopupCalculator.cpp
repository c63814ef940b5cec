/*
 * Runs a calculator dialog whose number lives twice, as text in the display edit and as the
 * engine's display string. The edit turns keys into signals, and the dialog copies the text into
 * the engine, runs a step there and writes the outcome back through refresh. Leaving through
 * SAVEEXITBUTTON puts the result into SEXPORT, while QUITBUTTON empties it.
 */
#include "controls/PopupCalculator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "gui/DialogResource.h"

CALCSINGLELINEEDIT::CALCSINGLELINEEDIT(QWidget* owner) : QLineEdit(owner) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CALCSINGLELINEEDIT::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Return is consumed here, so QDialog does not see it and presses no default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Q_EMIT calculatorKey(u'=', true);
        return;
    }
    if (key == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }
    if (key == Qt::Key_Backspace) {
        Q_EMIT calculatorKey(QChar(8), false);
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier)) {
        // Moving keys, selection and the clipboard stay the edit's own.
        if (typed.isEmpty() || (event->modifiers() & Qt::ControlModifier))
            QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    if (c.isDigit() || c == u'.' || c == u',') {
        // The signal goes out before the character is inserted, because its handler runs AUTOCLEAR
        // and rewrites the display; the new character must land in the rewritten text.
        Q_EMIT calculatorKey(c, false);
        // Both "." and "," stand for the program's decimal separator.
        if (c == u'.' || c == u',')
            insert(QString(CalculatorEngine::point_()));
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    // Operators go to the engine and not into the text; another printable character, such as x, is
    // dropped.
    if (QStringLiteral("cC+*-/=").contains(c))
        Q_EMIT calculatorKey(c, true);
}

POPUPCALC::POPUPCALC(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("_PopUpCalc"));
    setWindowTitle(QStringLiteral("Calculator"));
    setObjectName(QStringLiteral("_POPUPCALC"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(190, 220, 190));
    setPalette(background);
    setAutoFillBackground(true);
    m_display = DialogResource::control<CALCSINGLELINEEDIT>(this, QStringLiteral("DISPLAYZ"));
    // The display is created by hand when the lookup finds none, so the other methods use it
    // unchecked; m_memory can stay null, which refresh tests.
    if (!m_display) {
        m_display = new CALCSINGLELINEEDIT(this);
        m_display->setObjectName(QStringLiteral("DISPLAYZ"));
    }
    m_memory = DialogResource::control<QLabel>(this, QStringLiteral("MEMTEXT"));
    QFont displayFont = m_display->font();
    displayFont.setPointSize(10);
    m_display->setFont(displayFont);

    connect(m_display, &CALCSINGLELINEEDIT::calculatorKey, this, [this](QChar key, bool operation) {
        if (operation) {
            DOOPERATION(key);
        } else {
            m_engine.display = m_display->text();
            m_engine.AUTOCLEAR();
            m_display->setText(m_engine.display);
        }
    });
    connect(m_display, &CALCSINGLELINEEDIT::cancelled, this, &POPUPCALC::QUITBUTTON);
    // textEdited is not emitted by setText, so EDITCHANGE can correct the text without calling
    // itself.
    connect(m_display, &QLineEdit::textEdited, this, [this] { EDITCHANGE(); });

    QFont buttonFont(QStringLiteral("Times New Roman"), 10, QFont::Bold);
    for (const char* digitName : {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}) {
        // The digit is the second character of the button's name: "B7" enters 7.
        const QChar d = QLatin1Char(digitName[1]);
        button(digitName, [this, d] {
            m_engine.display = m_display->text();
            m_engine.digit(d);
            refresh();
            // The call with a null key also returns the focus to the display, with the cursor at
            // the end.
            DOOPERATION(QChar());
        });
    }
    button("BDOT", [this] {
        m_engine.display = m_display->text();
        m_engine.point();
        refresh();
        DOOPERATION(QChar());
    });
    button("BPLUSMINUS", [this] {
        m_engine.display = m_display->text();
        m_engine.plusMinus();
        refresh();
        DOOPERATION(QChar());
    });
    const std::pair<const char*, char16_t> operations[] = {
        {"BPLUS", u'+'},   {"BMINUS", u'-'},      {"BTIMES", u'*'},
        {"BDIVIDE", u'/'}, {"BPOWER", u'^'},      {"BPERCENT", u'%'},
        {"BEQUALS", u'='}, {"BSQUAREROOT", u'S'}, {"BINVERT", u'I'}};
    for (const auto& [name, key] : operations)
        button(name, [this, key = QChar(key)] { DOOPERATION(key); });
    button("BCLEAR", [this] {
        m_engine.clear();
        refresh();
        m_display->setFocus();
    });
    button("BCLEARENTRY", [this] {
        m_engine.clearEntry();
        refresh();
        m_display->setFocus();
    });
    const std::pair<const char*, void (CalculatorEngine::*)()> memoryKeys[] = {
        {"BMEMCLEAR", &CalculatorEngine::memoryClear},
        {"BMEMPLUS", &CalculatorEngine::memoryPlus},
        {"BMEMMINUS", &CalculatorEngine::memoryMinus},
        {"BMEMTIMES", &CalculatorEngine::memoryTimes},
        {"BMEMRECALL", &CalculatorEngine::memoryRecall}};
    for (const auto& [name, step] : memoryKeys)
        button(name, [this, step = step] {
            m_engine.display = m_display->text();
            (m_engine.*step)();
            refresh();
            DOOPERATION(QChar());
        });
    button("SAVEEXITBUTTON", [this] { SAVEEXITBUTTON(); });
    button("QUITBUTTON", [this] { QUITBUTTON(); });
    // Only names starting with B get this font, so SAVEEXITBUTTON and QUITBUTTON keep their own.
    for (auto* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->objectName().startsWith(u'B'))
            b->setFont(buttonFont);
    openWith(QString());
}

void POPUPCALC::button(const char* name, std::function<void()> handler) {
    if (auto* b = DialogResource::control<QPushButton>(this, QString::fromLatin1(name)))
        connect(b, &QPushButton::clicked, this, std::move(handler));
}

// Clearing SEXPORT keeps the result of an earlier run from being taken for the new one.
void POPUPCALC::openWith(const QString& startValue) {
    m_engine.start(startValue);
    SEXPORT.clear();
    refresh();
}

QString POPUPCALC::displayText() const {
    return m_display->text();
}

void POPUPCALC::refresh() {
    m_display->setText(m_engine.display);
    if (m_memory)
        m_memory->setText(m_engine.memoryText);
}

void POPUPCALC::DOOPERATION(QChar key) {
    // The text may have been typed straight into the edit, so the engine's copy is renewed first;
    // refresh would otherwise overwrite the typing with an old number.
    m_engine.display = m_display->text();
    m_engine.DOOPERATION(key);
    refresh();
    m_display->setFocus();
    m_display->setCursorPosition(int(m_display->text().size()));
}

void POPUPCALC::EDITCHANGE() {
    QString t = m_display->text();
    const QChar point = CalculatorEngine::point_();
    // With "." as separator, "1.2.5" loses its first one and becomes "12.5" with the cursor at 1,
    // while ".1.5" becomes "1.5".
    if (t.count(point) > 1) {
        if (t.startsWith(point)) {
            t.remove(0, 1);
            m_display->setText(t);
        } else {
            const qsizetype h = t.indexOf(point);
            t.remove(h, 1);
            m_display->setText(t);
            m_display->setCursorPosition(int(h));
        }
    }
    t = m_display->text();
    // A bare leading separator gets its zero, ".5" becoming "0.5"; DOOPERATION then puts the
    // cursor at the end.
    if (t.startsWith(point)) {
        m_display->setText(QStringLiteral("0") + t);
        DOOPERATION(QChar());
    } else if (t.startsWith(QStringLiteral("00"))) {
        // One leading zero goes per edit: "007" becomes "07".
        m_display->setText(t.mid(1));
    }
    m_engine.display = m_display->text();
}

void POPUPCALC::SAVEEXITBUTTON() {
    m_engine.display = m_display->text();
    // SEXPORT is filled before done, which ends the dialog, so the caller finds the result ready.
    SEXPORT = m_engine.saveExit();
    refresh();
    done(QDialog::Accepted);
}

// Escape in the display ends here too, through the cancelled signal.
void POPUPCALC::QUITBUTTON() {
    SEXPORT.clear();
    done(QDialog::Rejected);
}

TOLVARIN_REGISTER_CLASS(CALCSINGLELINEEDIT, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(POPUPCALC, QDialog, QWidget)
