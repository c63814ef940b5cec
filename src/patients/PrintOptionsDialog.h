// DLGPRINTOPTIONS: the sections of the patient picture print. Eight boxes,
// all ticked at the start, "ΟΚ" and "Εξοδος"; Escape on any control leaves
// the dialog. Its captions are Greek in every language (no caption
// translation). Created by name with its owner; the caller runs it modally
// and reads LOKPRESSED and the eight boxes (SHOWFIRST ... SHOWEXET).
#pragma once

#include <QDialog>
#include <QList>
#include <optional>

class QCheckBox;

class DLGPRINTOPTIONS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED READ okPressed)
public:
    explicit DLGPRINTOPTIONS(QWidget* owner = nullptr);

    bool LOKPRESSED = false;
    bool okPressed() const { return LOKPRESSED; }

    QCheckBox* ODCSHOWFIRST = nullptr;
    QCheckBox* ODCSHOWKLIR = nullptr;
    QCheckBox* ODCSHOWGYNAIK = nullptr;
    QCheckBox* ODCSHOWATOM = nullptr;
    QCheckBox* ODCSHOWTHER = nullptr;
    QCheckBox* ODCSHOWPICT = nullptr;
    QCheckBox* ODCSHOWCURE = nullptr;
    QCheckBox* ODCSHOWEXET = nullptr;

    // The eight boxes in their order (first symptoms ... exams).
    QList<QCheckBox*> sectionBoxes() const;
    // Whether each box is ticked, in the same order.
    Q_INVOKABLE QList<bool> sectionSwitches() const;

    void POSTINIT();
    void OKBUTTON();
};

// The report switches that feed "_Asthen02.Rpt", in the order of the boxes.
QStringList printSectionVariableNames();

// Runs the dialog modally over `owner`. Nothing when it was left without
// "ΟΚ"; otherwise the eight switches in the order of the boxes (all of them
// off when every box was unticked).
std::optional<QList<bool>> askPrintSections(QWidget* owner);
