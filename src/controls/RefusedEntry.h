// A field whose entry was just refused (a value outside its range, no such
// date, no number) takes the focus back with its whole text selected, so
// what the user types next replaces the refused entry instead of adding to it.
#pragma once

class QWidget;

void takeBackRefusedEntry(QWidget* control);
