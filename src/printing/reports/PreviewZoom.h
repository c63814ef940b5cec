// The zoom of the print preview as the program writes numbers: "106,9%" with
// the decimal comma where the program uses it. Qt's preview writes and reads
// its zoom with a point whatever the language; its field is taken over here,
// so a zoom typed with either separator is read and shown the program's way.
#pragma once

class QPrintPreviewDialog;

void showPreviewZoomTheProgramsWay(QPrintPreviewDialog& preview);
