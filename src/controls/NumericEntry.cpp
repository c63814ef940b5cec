/*
 * Applies a keystroke by cutting the text into integer and decimal part, editing these and passing
 * the result through setField, which reads it back as a number and has the field's transform write
 * it again. process works on local copies in a fixed order: overwrite, deletion of the selection,
 * currency symbol, caret moves, then the edit itself. Between calls only the State carries over,
 * with replaceAll and minusPending steering the next keystroke.
 */
#include "controls/NumericEntry.h"

#include "core/RuntimeDefaults.h"
#include "fields/Picture.h"

namespace {

bool isMoveKey(int key) {
    return key == NumericEntry::KeyEnd || key == NumericEntry::KeyHome ||
           key == NumericEntry::KeyLeft || key == NumericEntry::KeyRight || key == 13 || key == 9;
}

QString leftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

} // namespace

// Leading blanks and one sign are skipped, then ASCII digits are collected up to a foreign
// character or a second separator. With "," as separator, "  -1,5x" gives -1.5; text without
// digits gives 0.
double runtimeVal(const QString& text) {
    const QChar point = AppRuntime.decimalSeparator;
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    QString digits;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == point && !seenPoint) {
            seenPoint = true;
            digits += u'.';
        } else
            break;
    }
    const double value = digits.toDouble();
    return negative ? -value : value;
}

// An explicit setting wins; otherwise the characters after the picture's last "." count, so
// "999.99" gives 6 - 3 - 1 = 2.
int NumericEntry::decimalsOf(const Settings& settings) {
    if (settings.decimals >= 0)
        return settings.decimals;
    const qsizetype point = settings.picture.lastIndexOf(u'.');
    return point < 0 ? 0 : int(settings.picture.size() - point - 1);
}

// Text with a colon and no thousands separator is read as a time: "12:30" becomes 1230 and factor
// is ignored. Other text loses the skipChars first; a thousands separator must be among them, or
// runtimeVal stops at it. settings.transform must be set.
QString NumericEntry::setField(const QString& text, double factor, const Settings& settings,
                               bool& minusPending) {
    const bool colon = text.contains(u':');
    double number = 0;
    if (text.contains(AppRuntime.thousandsSeparator) || !colon) {
        QString digits;
        for (QChar c : text)
            if (!settings.skipChars.contains(c))
                digits += c;
        number = runtimeVal(digits) * factor;
    } else {
        QString digits = text;
        digits.remove(u':');
        number = runtimeVal(digits);
    }
    // A pending minus is used up only by a nonzero number, so it survives while the text is still
    // zero.
    if (minusPending && !colon && number != 0)
        minusPending = false;
    return settings.transform(number);
}

bool NumericEntry::process(State& st, const Settings& cfg, Message message, int key, bool shift) {
    const QChar D = AppRuntime.decimalSeparator;
    const QChar S = AppRuntime.thousandsSeparator;
    const State entry = st;
    const bool isChar = message == Message::Char;
    const QChar ch = QChar(char16_t(key));
    const QString T0 = st.text;
    QString T = st.text;
    int s = st.selStart;
    int e = st.selEnd;
    int p = s;
    const int W = int(T.size());
    int d = decimalsOf(cfg);
    bool inDec = false, deleted = false, lead = false, beep = false;
    int skip = 0, q = 0, k = 0;
    auto normalise = [&](const QString& text, double factor) {
        return setField(text, factor, cfg, st.minusPending);
    };
    auto dIndex = [&] { return int(T.indexOf(D)); };

    // Whole-text state and the decimal part the caret stands in.
    if (st.replaceAll && !(s == 0 && e == T.size()))
        st.replaceAll = false;
    if (d > 0) {
        // posD is the caret position right after the separator. In "  12.34" it is 5, so a caret
        // at 5 stands in the decimals, and a selection from 4 to 6 counts as starting at 5.
        const int posD = dIndex() + 1;
        if (!cfg.picture.isEmpty() && !cfg.picture.contains(u'.'))
            d = 0;
        else if (posD < s + 1)
            inDec = true;
        else if (posD == s + 1 && e > s + 1) {
            inDec = true;
            ++s;
        }
    }
    // Overwrite: a typed digit takes the place of the one right of the caret
    // (with a thousands separator in between, of both). Other characters never
    // remove a digit.
    const bool typesDigit = isChar && (ch.isDigit() || ch == u'.' || ch == u',');
    // Overwriting widens the empty selection over the digit, and the deletion below removes it; at
    // the end of the text nothing is widened. "." shares its code with KeyDelete and is left out.
    if (NumericOverwriteToggle && (cfg.overWrite == 1 || cfg.overWrite == 2) && s == e &&
        typesDigit && key != KeyDelete) {
        skip = (s < T.size() && T.at(s) == S) ? 2 : 1;
        if (s + skip <= T.size())
            e += skip;
        skip = 0;
    }
    // A selection is deleted first.
    if (s != e && !st.replaceAll) {
        if (s == 0 && e == T.size()) {
            st.replaceAll = true;
            inDec = false;
        } else if (!isMoveKey(key)) {
            // The separator survives a deletion that spans it. In "  12.34" a selection from 3 to
            // 6 gives q = 5, leaves "  1" and "4", and so reads 1.4.
            q = dIndex() + 1;
            if (q > 0 && q <= e) {
                QString I = T.left(q - 1);
                QString F = T.mid(q);
                I.remove(s, e - s);
                if (e > q) {
                    if (s >= q)
                        F.remove(s - q, e - s);
                    else
                        F.remove(0, e - q);
                }
                T = normalise(I + D + F, 1);
                if (!inDec)
                    p = s = e = qMax(0, dIndex());
                else
                    p = (key == KeyDelete || key == KeyBack) ? s : s + 1;
            } else {
                // The number is right-aligned, so once the text is padded again the digits right
                // of the selection are back at index e.
                T.remove(s, e - s);
                p = e;
            }
        }
        if (key == KeyDelete || key == KeyBack) {
            ++s;
            deleted = true;
        } else {
            deleted = isChar;
        }
    }
    // The currency symbol is no part of the number: it goes, by its own length.
    if (!cfg.currencySymbol.isEmpty()) {
        const qsizetype n = T.indexOf(cfg.currencySymbol);
        if (n >= 0)
            T.replace(n, cfg.currencySymbol.size(), QStringLiteral(" "));
    }
    // Moving with a selection collapses it; the edit then moves the caret.
    if (isMoveKey(key) && (st.replaceAll || s != e)) {
        st.replaceAll = false;
        if (message == Message::KeyDown && key == KeyLeft)
            st.selStart = st.selEnd = (s == e ? s : s + 1);
        else if (message == Message::KeyDown && key == KeyRight)
            st.selStart = st.selEnd = (s == e ? e : e - 1);
        return false;
    }

    QString I, F;
    if (d > 0) {
        const int iD = dIndex();
        if (iD < 0 || T.isEmpty()) {
            I = QStringLiteral("0");
            F = QStringLiteral("0");
        } else {
            I = T.left(iD);
            F = T.mid(iD + 1);
        }
        // k is the caret's offset from the separator: 1 is right after it, so F.at(k - 1) is the
        // digit right of the caret.
        if (inDec)
            k = s - int(I.size());
    } else {
        I = T;
    }
    const QString zeros(d, u'0');
    const double factor = st.minusPending ? -1 : 1;

    if (st.replaceAll) {
        bool typed = true;
        if ((ch == u'.' || ch == u',') && isChar) {
            if (inDec)
                typed = false;
            else {
                inDec = true;
                I = QStringLiteral("0");
                F = zeros;
                ++p;
            }
        } else if (ch == u'-' && isChar) {
            st.minusPending = true;
            I = QStringLiteral("0");
            F = zeros;
        } else {
            I = QString(ch);
            F = zeros;
        }
        if (typed) {
            T = normalise(I + D + F, 1);
            st.replaceAll = false;
            p = d > 0 ? (inDec ? dIndex() + 1 : dIndex()) : int(T.size());
        }
    } else if (!isChar && (key == KeyBack || key == KeyDelete)) {
        if (!deleted) {
            if (inDec && key == KeyBack) {
                --k;
                if (k == 1)
                    F.remove(0, 1);
                else if (k > 1)
                    F = F.left(k - 1) + F.mid(k) + QString(d - 1, u'0');
                --p; // right after the separator only the caret moves
            } else if (inDec) {
                if (k - 1 <= 0)
                    F.remove(0, 1);
                else
                    F = F.left(k - 1) + F.mid(k) + QString(d - 1, u'0');
            } else if (key == KeyBack) {
                // A thousands separator left of the caret goes together with the digit before it.
                // p stays for Back, since padding moves the digits left of the gap one place
                // right; Delete needs ++p for the same reason.
                if (s > 1 && s <= I.size())
                    I = I.at(s - 1) == S ? I.left(s - 2) + I.mid(s) : I.left(s - 1) + I.mid(s);
                else
                    I = I.mid(s);
            } else {
                I = I.left(s) + I.mid(s + 1);
                ++p;
            }
            if (!cfg.timeType) {
                T = normalise(I + D + F.left(d), 1);
                QString t = T.trimmed();
                if (t.startsWith(u'$'))
                    t = t.mid(1);
                if (runtimeVal(t) == 0)
                    p = s = d > 0 ? dIndex() : int(T.size());
            } else {
                T = normalise(I, 1);
            }
        }
    } else if (key == KeyEnd) {
        if (d > 0)
            inDec = true;
    } else if (key == KeyHome) {
        if (!shift)
            inDec = false;
    } else if (key == KeyLeft || key == KeyRight) {
        // the edit moves the caret
    } else if (isChar && ch == u'-' && !T.contains(u'-')) {
        const QString It = leftTrimmed(I);
        if (runtimeVal(It) == 0 && runtimeVal(F) == 0)
            st.minusPending = true;
        else if (d > 0) {
            // The sign needs a free column: with W = 7 and two decimals, 4 integer digits fill 4 +
            // 1 + 2 = 7 and the minus is refused.
            if (It.size() + 1 + d >= W)
                beep = true;
            else
                T = normalise(I + D + F.left(d), -1);
        } else {
            if (It.size() >= W)
                beep = true;
            else
                T = normalise(I, -1);
        }
    } else if (isChar && ch == u'+' && T.contains(u'-')) {
        T = normalise(I + D + F.left(d), -1);
    } else if (isChar && QStringLiteral(",.0123456789").contains(ch)) {
        if (ch == u'.' || ch == u',') {
            if (!inDec && d > 0) {
                inDec = true;
                p = dIndex() + 1;
            }
        } else if (inDec) {
            // The last decimal falls off through F.left(d): typing 9 before "34" gives "934", then
            // "93". After a deletion p already stands past the new digit.
            F.insert(qBound(0, k - 1, int(F.size())), ch);
            T = normalise(I + D + F.left(d), factor);
            if (!deleted)
                ++p;
        } else {
            if (s > 0 && s <= I.size() && I.at(s - 1) == u' ') {
                while (s >= 1 && s <= I.size() && QStringLiteral(" -:").contains(I.at(s - 1))) {
                    ++s;
                    ++skip;
                }
                lead = true;
                --skip;
                --s;
                p = s;
            }
            const QString It = leftTrimmed(I);
            auto insertAtCaret = [&] {
                // Digits grow to the left, so the caret index stays: 9 typed at 5 in "   134"
                // gives "   1394", cut to "  1394", with the caret still at 5, right after the 9.
                I.insert(qBound(0, s, int(I.size())), ch);
                p = lead ? e + skip : e;
            };
            QString newText;
            if (d > 0) {
                if (It.size() + 1 + d < W || runtimeVal(It) == 0) {
                    // A zero integer part is replaced, not extended, so 5 does not become "05". A
                    // cut that ends left of the separator is the exception: overwriting the 1 of
                    // "100.00" with 2 leaves "00", and inserting then gives "200" instead of "2".
                    if (runtimeVal(I) == 0 && (runtimeVal(T0) == 0 || e >= q)) {
                        I = QString(ch);
                        // This lies past the separator, so the finish pulls the caret back to it,
                        // which needs deleted to be false.
                        p = 32767;
                        deleted = false;
                    } else {
                        insertAtCaret();
                    }
                } else {
                    beep = true;
                }
                newText = (I + D + F.left(d)).right(W);
            } else if (cfg.timeType && It.size() < W) {
                insertAtCaret();
                newText = I.right(W);
            } else {
                if (It.size() < W || runtimeVal(It) == 0) {
                    if (runtimeVal(I) == 0 && runtimeVal(T0) == 0) {
                        I = QString(ch);
                        p = W;
                    } else {
                        insertAtCaret();
                    }
                } else {
                    beep = true;
                }
                newText = I.right(W);
            }
            T = normalise(newText, factor);
        }
    }

    // Finish: the caret stays left of the separator in the integer part.
    if (!inDec && d > 0) {
        const int before = dIndex();
        if (before >= 0 && p >= before && !deleted)
            p = before;
    }
    // A "*" in the text counts as a refusal: the old text and selection return and the caller
    // beeps.
    if (T.contains(u'*')) {
        st.text = entry.text;
        st.selStart = entry.selStart;
        st.selEnd = entry.selEnd;
        return true;
    }
    // Some paths leave T unpadded, such as a deletion without a following edit. Factor 1 keeps a
    // sign change from being applied twice.
    T = normalise(T, 1);
    st.text = T;
    st.selStart = st.selEnd = qBound(0, p, int(T.size()));
    return beep;
}
