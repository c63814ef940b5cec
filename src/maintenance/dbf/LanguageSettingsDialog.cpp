/*
 * Lets the user pick one of five numbered rules with radio buttons and hands the number back in
 * NHELPFILESBEHAVIOR. The constructor builds the window, wires the buttons, then fills in title,
 * captions and the current choice. OKBUTTON reads the pressed button back into the number, while
 * CANCELBUTTON leaves it alone; LOKPRESSED tells the opener which of the two happened.
 */
#include "maintenance/dbf/LanguageSettingsDialog.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "gui/DialogResource.h"

TOLVARIN_REGISTER_CLASS(DDLANGUAGESETTINGS, VELTODIALOG, QWidget)

DDLANGUAGESETTINGS::DDLANGUAGESETTINGS(QWidget* owner, int rule) : VELTODIALOG(owner), NHELPFILESBEHAVIOR(rule) {
    DialogResource::build(this, QStringLiteral("DDLanguageSettings"));
    // One choice at a time; none when the rule given is not one of the five.
    auto* group = new QButtonGroup(this);
    // An exclusive group would not let the last pressed button be released, so exclusivity is
    // switched off here and kept by the toggled handlers below.
    group->setExclusive(false);
    for (int n = 1; n <= 5; ++n) {
        group->addButton(this->rule(n), n);
        // Pressing button 2 releases 1, 3, 4 and 5. Each release emits toggled again with on
        // false, which skips the loop, so the handlers do not feed each other. The prefix this->
        // is needed because the constructor parameter rule hides the method.
        connect(this->rule(n), &QRadioButton::toggled, this, [this, n](bool on) {
            for (int other = 1; on && other <= 5; ++other)
                if (other != n)
                    this->rule(other)->setChecked(false);
        });
    }
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDLANGUAGESETTINGS::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDLANGUAGESETTINGS::CANCELBUTTON);
    LOKPRESSED = false;
    VELTOTRANSLATE();
    MAKERADIOCAPTIONS();
    LOADDATA();
    POSTINIT();
}

// The number becomes part of the control name, so n must be 1 to 5 to match the buttons used here.
// The cast is there because the method is const and the control lookup is given a non-const
// dialog.
QRadioButton* DDLANGUAGESETTINGS::rule(int n) const {
    return DialogResource::control<QRadioButton>(const_cast<DDLANGUAGESETTINGS*>(this),
                                                 QStringLiteral("RADIOBUTTON%1").arg(n));
}

void DDLANGUAGESETTINGS::VELTOTRANSLATE() {
    setWindowTitle(greekOrEnglish(QStringLiteral("Ρυθμίσεις Γλώσσας"), QStringLiteral("Language Settings")));
}

void DDLANGUAGESETTINGS::MAKERADIOCAPTIONS() {
    const QStringList greek = {
        QStringLiteral("Χρήση της 1ης ονομασίας των Β.Α. σε Παράθυρα, Εκτυπώσεις και UDP."),
        QStringLiteral("Χρήση της 1ης ονομασίας των Β.Α. σε Παράθυρα και της Ξενόγλωσσης σε Εκτυπώσεις και UDP."),
        QStringLiteral("Χρήση της Ξενόγλωσσης ονομασίας των Β.Α.σε Παράθυρα και της 1ης σε Εκτυπώσεις και UDP."),
        QStringLiteral("Χρήση της Ξενόγλωσσης ονομασίας των Β.Α. σε Παράθυρα, Εκτυπώσεις και UDP."),
        QStringLiteral("Χρήση ονομασίας των Β.Α. (σε Παράθυρα, Eκτυπώσεις και UDP), ανάλογα με την επιλεγμένη "
                       "Γλώσσα του interface του χρήστη (1η ονομασία των ΒΑ για Ελληνικό interface, ξενόγλωσση "
                       "για Αγγλικό interface).")};
    const QStringList english = {
        QStringLiteral("Use the 1st name of the H.F. in Windows, Printouts and UDP."),
        QStringLiteral("Use the 1st name of the H.F. in Windows and the foreign one in Printouts and UDP."),
        QStringLiteral("Use the foreign name of the H.F. in Windows and the 1st one in Printouts and UDP."),
        QStringLiteral("Use the foreign name of the H.F. in Windows, Printouts and UDP."),
        QStringLiteral("Use the H.F. name (in Windows, Printouts and UDP), in respect of the selected interface "
                       "language of the user (1st name of the HF for Greek interface, foreing one for English "
                       "interface).")};
    // The texts break into lines that fit their buttons (multi-line buttons).
    for (int n = 1; n <= 5; ++n) {
        QRadioButton* button = rule(n);
        const QFontMetrics metrics(button->font());
        // Room for text is the button's width less the indicator and four average characters: 400
        // - 16 - 4 * 6 leaves 360 pixels.
        const int width = button->width() - button->iconSize().width() - metrics.averageCharWidth() * 4;
        QStringList lines{QString()};
        for (const QString& word : greekOrEnglish(greek.at(n - 1), english.at(n - 1)).split(u' ')) {
            const QString longer = lines.last().isEmpty() ? word : lines.last() + u' ' + word;
            // With 360 pixels, a word that would bring the line to 390 starts a new one. A single
            // word wider than the button stays whole on its own line, because an empty line
            // accepts any word.
            if (!lines.last().isEmpty() && metrics.horizontalAdvance(longer) > width)
                lines << word;
            else
                lines.last() = longer;
        }
        button->setText(lines.join(u'\n'));
    }
}

void DDLANGUAGESETTINGS::LOADDATA() {
    if (NHELPFILESBEHAVIOR >= 1 && NHELPFILESBEHAVIOR <= 5)
        rule(NHELPFILESBEHAVIOR)->setChecked(true);
}

void DDLANGUAGESETTINGS::OKBUTTON() {
    LOKPRESSED = true;
    // If no button is pressed, the number given to the constructor stays as it was, although
    // LOKPRESSED is already true.
    for (int n = 1; n <= 5; ++n)
        if (rule(n)->isChecked()) {
            NHELPFILESBEHAVIOR = n;
            break;
        }
    accept();
}

void DDLANGUAGESETTINGS::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}
