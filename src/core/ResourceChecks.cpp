/*
 * Warns the user when the installed meter reports a resource kind below the threshold; without a
 * meter each kind counts as 100 percent free, so no warning comes even with AppResourceCheck on.
 */
#include "core/ResourceChecks.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"

namespace {
std::function<int(int)>& meter() {
    static std::function<int(int)> current;
    return current;
}
constexpr int kThreshold = 30;
} // namespace

namespace resourcechecks {
void setMeter(std::function<int(int kind)> replacement) {
    meter() = std::move(replacement);
}
} // namespace resourcechecks

bool VELTOLOADRESDLL() {
    return static_cast<bool>(meter());
}

bool VELTOCANCHECKFORLOWRESOURCES() {
    return VELTOLOADRESDLL();
}

int VELTOGETSYSRES(int kind) {
    return meter() ? meter()(kind) : 100;
}

bool VELTORESOURCESARELOW() {
    if (!AppResourceCheck)
        return false;
    for (int kind = 0; kind <= 2; ++kind) {
        // Returning at the first low kind shows one message at most: readings of 29, 10 and 50
        // warn once, for kind 0. Exactly 30 is still enough.
        if (VELTOGETSYSRES(kind) < kThreshold) {
            const QString english =
                QStringLiteral("System low on resources !\rYou must close some windows...");
            MSGBOX(cautionHeading(),
                   GLT({QStringLiteral("Τα resources των windows είναι χαμηλα !\r"
                                       "Πρέπει να κλείσετε κάποια παράθυρα..."),
                        english, english}),
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
            return true;
        }
    }
    return false;
}

bool VELTOUNLOADRESDLL() {
    return true;
}
