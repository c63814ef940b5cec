// fontconfig reads its configuration (some fifty XML files) and its font
// caches the first time the process measures or draws a text: on the
// start-up's path, just before the splash screen can show its words, and the
// program's largest single piece of start-up work. Started as main()'s first
// step on a thread of its own, that reading overlaps the connection to the
// window system; the first window that needs a font waits for it to end.
#pragma once

namespace fontwarmup {

// Starts the reading (once; before QApplication is made).
void start();
// Waits until the reading has ended; returns at once when it was never started
// or has ended already.
void finish();

} // namespace fontwarmup
