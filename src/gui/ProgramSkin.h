// The program's themes: colour sets of its own that stand for the skins the
// program's themes name by their style file ("Office2010.cjstyles") and
// colour file ("NormalBlack.Ini"). No skin file is read: the file names
// pick the colour set, and the program's style draws every control in it.
#pragma once

#include <QList>
#include <QPalette>
#include <QString>

// The program-wide theme list, {display text, theme number} in the order
// the theme selector shows them: 0 the program's own colours, 1 to 8 the
// skins.
struct ProgramTheme {
    QString caption;
    int number = 0;
};
QList<ProgramTheme> programThemes();

// The theme applied last in this run; 0 at every start.
inline int AppCurrentTheme = 0;

class ProgramSkin {
public:
    // Gives the application the colours of the style file's set (by its file
    // name; none, or a name of no set, the colours the program started
    // with), changed by the colour file's; false for a style file of no set.
    bool LOADSKIN(const QString& styleFile, const QString& colourFile);
    // The colours of a set, as LOADSKIN gives them.
    static QPalette paletteOf(const QString& styleFile, const QString& colourFile, const QPalette& start);

private:
    bool m_kept = false;
    QPalette m_programPalette;
};

// The program's one skin object.
ProgramSkin& programSkin();
