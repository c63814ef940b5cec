// Replaces the Greek captions of a data window's common controls (labels,
// check boxes, push buttons, radio buttons, group boxes, the program's owner-
// drawn buttons) by their English or Turkish form from a fixed caption table.
// Created only when the interface is not Greek; used once and dropped.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

inline constexpr int GREEK_COLUMN = 1;
inline constexpr int ENGLISH_COLUMN = 2;
inline constexpr int TURKISH_COLUMN = 3;

class VELTOTRANSLATOR {
public:
    explicit VELTOTRANSLATOR(QWidget* window);

    void SETUP();
    void LOADDICTIONARY();
    // The target-column text of the first row whose Greek text equals the
    // caption exactly; empty when none.
    QString SCANDICTIONARY(const QString& caption) const;
    void REPLACECAPTIONS();

    const QVector<QStringList>& ADICTIONARY() const { return m_dictionary; }
    int NSOURCELANGINDEX = GREEK_COLUMN;
    int NTARGETLANGINDEX = 0;

private:
    QWidget* m_window;
    QVector<QStringList> m_dictionary;
};

// True when the interface language asks for the translator.
bool translatorWanted();
