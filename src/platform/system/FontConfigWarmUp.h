// fontconfig reads its configuration (some fifty XML files) and its font
// caches the first time the process measures or draws a text: on the
// start-up's path, just before the splash screen can show its words, and the
// program's largest single piece of start-up work. Started as main()'s first
// step on a thread of its own, that reading overlaps the connection to the
// window system; the first window that needs a font waits for it to end.
//
// The same thread looks up the installed family that fontconfig draws for each
// family the start-up's windows name but no font file carries (an alias such
// as "Sans Serif", a family not installed such as "Calibri"). Qt asks
// fontconfig for the whole sorted list of stand-ins of such a family once for
// every script and style it is drawn in, on the thread that draws.
#pragma once

#include <QString>
#include <QStringList>

namespace fontwarmup {

// Starts the reading (once; before QApplication is made), and the look-up of
// `families`.
void start(const QStringList& families = {});
// Waits until the reading has ended; returns at once when it was never started
// or has ended already.
void finish();
// The family fontconfig draws `family` in: `family` itself when a font file
// carries it, else its best installed stand-in (as fontconfig orders them
// for an upright text in the user's language); empty when fontconfig finds
// none. Looked up here and kept when start() was not given it.
QString installedFamily(const QString& family);

} // namespace fontwarmup
