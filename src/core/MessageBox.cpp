/*
 * Shows the program's modal message boxes, from general ones with a chosen icon and buttons to
 * fixed messages in the user's language. The public functions turn letters and codes into an icon
 * and a list of button choices, and showBox builds the box, runs it and maps the clicked button
 * back to an id. The fixed messages go through stopBox or VELTOWARNINGBOX, which both play the
 * attention sound before the box opens.
 */
#include "core/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "platform/sound/SoundPlayer.h"

namespace {

QMessageBox::Icon iconForLetter(const QString& letter)
{
    // The match is exact, so a capital "I" or an empty letter shows no icon.
    if (letter == QLatin1String("*"))
        return QMessageBox::Critical;
    if (letter == QLatin1String("?"))
        return QMessageBox::Question;
    if (letter == QLatin1String("!"))
        return QMessageBox::Warning;
    if (letter == QLatin1String("i"))
        return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

// Pairs the Qt button to show with the id that is returned for it.
struct ButtonChoice {
    QMessageBox::StandardButton button;
    int id;
};

// The order of each list matters: the default button is picked by its position, and closeIdFor may
// fall back on the first entry.
QVector<ButtonChoice> buttonsForCode(const QString& code)
{
    using B = QMessageBox;
    if (code == QLatin1String("OC"))
        return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
    if (code == QLatin1String("ARI"))
        return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
    if (code == QLatin1String("YNC"))
        return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
    if (code == QLatin1String("YN"))
        return {{B::Yes, IDYES}, {B::No, IDNO}};
    if (code == QLatin1String("RC"))
        return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
    // "O", an empty code and any unknown code end here, so the list is never empty and closeIdFor
    // can take its first entry.
    return {{B::Ok, IDOK}};
}

// Which button closing the box (Escape, the title bar) stands for.
int closeIdFor(const QVector<ButtonChoice>& choices)
{
    // Cancel wins wherever it stands, then No in a two-button box, then the first button. So "YNC"
    // gives IDCANCEL, "YN" gives IDNO, "ARI" gives IDABORT and a lone OK gives IDOK.
    for (const ButtonChoice& c : choices)
        if (c.id == IDCANCEL)
            return IDCANCEL;
    if (choices.size() == 2 && choices.at(1).id == IDNO)
        return IDNO;
    return choices.first().id;
}

int showBox(const QString& title, const QString& text, QMessageBox::Icon icon,
            const QVector<ButtonChoice>& choices, int defaultIndex)
{
    QMessageBox box(messageBoxOwner());
    box.setWindowTitle(title);
    box.setText(messageTextForScreen(text));
    box.setIcon(icon);
    QMap<QAbstractButton*, int> ids;
    for (const ButtonChoice& c : choices)
        ids.insert(box.addButton(c.button), c.id);
    // A position past the end sets no default and leaves the choice to Qt, for instance the third
    // button asked of a "YN" box.
    if (defaultIndex >= 0 && defaultIndex < choices.size())
        box.setDefaultButton(choices.at(defaultIndex).button);
    runModal(box);
    QAbstractButton* clicked = box.clickedButton();
    // clickedButton() is null when the box closed without a button, and the closing rule then
    // supplies the id.
    return clicked && ids.contains(clicked) ? ids.value(clicked) : closeIdFor(choices);
}

} // namespace

QWidget* messageBoxOwner()
{
    // Never the splash screen: its timer lets its window go, with whatever it owns.
    if (QWidget* active = QApplication::activeWindow(); active && active->windowType() != Qt::SplashScreen)
        return active;
    return GOMAINWINDOW;
}

QString breakableLongWords(const QString& text)
{
    // A word longer than this (a path, an address) may break after its
    // separators, and anywhere past this many characters without one: the
    // box wraps it as it wraps words, instead of drawing it past its edge.
    constexpr int kLongest = 40;
    const QChar breakHere(0x200B); // zero-width space: a break, nothing shown
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;     // characters since the last blank
    int segment = 0; // characters since the last break
    for (const QChar c : text) {
        out += c;
        if (c.isSpace()) {
            run = segment = 0;
            continue;
        }
        ++run;
        ++segment;
        const bool separator = c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.' || c == u',';
        // Separators count only once the word has passed 20 characters: in a path with slashes at
        // positions 10 and 25, only the second gets a break. Without separators the first break
        // comes after 40 characters and the next after 40 more. A break resets segment but not
        // run, so every later separator of the same word breaks too.
        if (run > kLongest / 2 && (separator || segment >= kLongest)) {
            out += breakHere;
            segment = 0;
        }
    }
    return out;
}

QString messageTextForScreen(const QString& text)
{
    QString out = text;
    // The pairs must go first; otherwise the carriage return of each pair would become a line feed
    // of its own and leave an empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void MSGBOX(const QVariant& message)
{
    showBox(QStringLiteral("Information"), message.toString(), QMessageBox::Information,
            buttonsForCode(QStringLiteral("O")), 0);
}

QVariant MSGBOX(const QString& title, const QString& text, const QString& icon,
                const QString& buttons, int defaultButton, const QVariant& sound)
{
    // Only a real logical true plays the sound; a number such as 1 does not.
    if (sound.typeId() == QMetaType::Bool && sound.toBool())
        ATTNSOUND();
    const QVector<ButtonChoice> choices = buttonsForCode(buttons);
    // Callers count buttons from 1 and the list from 0. Anything other than 2 or 3 means the first
    // button.
    const int defaultIndex = (defaultButton == 2 || defaultButton == 3) ? defaultButton - 1 : 0;
    const int id = showBox(title, text, iconForLetter(icon), choices, defaultIndex);
    // These two codes answer with true or false, the others with the button's id. "RC" also has
    // two buttons but still returns an id, so its callers must compare it with IDRETRY.
    if (buttons == QLatin1String("OC") || buttons == QLatin1String("YN"))
        return id == IDOK || id == IDYES;
    return id;
}

void VELTOWARNINGBOX(const QString& text, const QString& title)
{
    // Only a null title brings the standard caption; an empty but non-null one is shown as given.
    const QString caption =
        title.isNull() ? GLT({QStringLiteral("Προσοχή..."), QStringLiteral("Caution..."),
                              QStringLiteral("Dikkat")})
                       : title;
    // Played before the box, because showBox does not return until the box is closed.
    ATTNSOUND();
    showBox(caption, text, QMessageBox::Warning, buttonsForCode(QStringLiteral("O")), 0);
}

QString cautionHeading()
{
    // The third text repeats the English one, unlike the caption in cautionCaption.
    return GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")});
}

void ATTNSOUND()
{
    playSoundAsync(QString::fromLatin1(ATTENTION_SOUND_FILE));
}

void GOODBYESOUND()
{
    // Uses the same sound file as ATTNSOUND, so replacing that file changes both.
    playSoundAsync(QString::fromLatin1(ATTENTION_SOUND_FILE));
}

void WELCOMESOUND() {}

namespace {
QString cautionCaption()
{
    return GLT({QStringLiteral("Προσοχή !"), QStringLiteral("Caution !"), QStringLiteral("Dikkat !")});
}
// Goes with messages whose text is also picked by greekOrEnglish, so that caption and text follow
// the same language rule; messages picked by GLT use cautionCaption.
QString englishFlagCaption()
{
    return greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution"));
}
void stopBox(const QString& title, const QString& text)
{
    // The last argument has to be a logical value for the sound to play. With a lone OK button the
    // answer says nothing and is dropped.
    MSGBOX(title, text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
}
} // namespace

void NOACCESSMESSAGE()
{
    stopBox(cautionCaption(), GLT({QStringLiteral("Δεν έχετε πρόσβαση για αυτή την εργασία !"),
                                   QStringLiteral("You have no access to this function !"),
                                   QStringLiteral("Bu çalışmaya ulaşabilmeniz yok !")}));
}

void REMOTEMODEMESSAGE()
{
    // The bare carriage return becomes a line break in messageTextForScreen. The text serves as
    // both the second and the third choice below.
    const QString english =
        QStringLiteral("You are in REMOTE mode\rYou have no access to this function !");
    stopBox(cautionCaption(),
            GLT({QStringLiteral("Είστε σε REMOTE mode\rΔεν έχετε πρόσβαση για αυτή την εργασία !"),
                 english, english}));
}

void VELTONOINTERNETACCESSMESSAGE()
{
    stopBox(englishFlagCaption(), greekOrEnglish(QStringLiteral("Δεν υπάρχει πρόσβαση στο Internet"),
                                                 QStringLiteral("There is no Internet Access")));
}

void VELTORECORDDOESNOTEXISTMESSAGE()
{
    stopBox(englishFlagCaption(),
            greekOrEnglish(QStringLiteral("Η εγγραφή αυτή δεν υπάρχει ( ghost record )"),
                           QStringLiteral("This record does not exist ( ghost record )")));
}

void VELTOEXCELVERSIONRECORDSMESSAGE()
{
    stopBox(englishFlagCaption(),
            greekOrEnglish(
                QStringLiteral("Η έκδοση του Excel που χρησιμοποείτε ( μικρότερη ή ίση με Excel 2003 ) "
                               "δεν υποστηρίζει περισσότερες από 65500 εγγραφές. Η διαδικασία δεν "
                               "μπορεί να συνεχισθεί."),
                QStringLiteral("The Excel version you are using ( less or equal to Excel 2003 ) does "
                               "not support more than 65500 records. The procedure cannot continue.")));
}

void SERVICENOTAVAILIABLE()
{
    // Goes through the warning box and not stopBox, so it shows the warning icon instead of the
    // critical one.
    VELTOWARNINGBOX(GLT({QStringLiteral("Η υπηρεσία αυτή, δεν είναι διαθέσιμη"),
                         QStringLiteral("This service is not availiable"),
                         QStringLiteral("This service is not availiable")}));
}
