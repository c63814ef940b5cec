// Qt's own standard texts in Greek: the buttons of message boxes and button
// boxes, the edit menus, the work-area window menu, the file, print, font and
// colour dialogs. Debian ships no Greek translation of Qt, so the program
// gives the handful of texts its windows show their Greek form itself. The
// texts are Greek only while the interface is Greek and English is not
// forced; the program's own texts never pass through here.
#pragma once

#include <QTranslator>

class GreekQtTexts : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs the one translator of the application (once).
void installGreekQtTexts();
