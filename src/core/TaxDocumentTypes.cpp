/*
 * Rebuilds three shared lists of tax document types from the running application identifier: the
 * full records come first, then the code and name pairs derived from them in the same order, so an
 * identifier without such documents leaves all three empty.
 */
#include "core/TaxDocumentTypes.h"

#include "core/AppSettings.h"
#include "core/EditionFunctions.h"

bool SIGNER_LOAD_PARASTATIKA_DATA() {
    SignerParastatika.clear();
    SignerParastatikaCodes.clear();
    SignerParastatikaNames.clear();
    const int id = AppSettings.applicationId;
    if (id == edition::kRetail13 || id == edition::kRetail11 ||
        (id == edition::kPractice2 && AppSignerDeviceEdition)) {
        SignerParastatika = {
            {11, QStringLiteral("173"), QStringLiteral("ΑΠΟΔΕΙΞΗ ΛΙΑΝΙΚΩΝ ΣΥΝΑΛΛΑΓΩΝ"),
             QStringLiteral("Α.Λ.Σ.")},
            {13, QStringLiteral("175"), QStringLiteral("ΑΠΟΔΕΙΞΗ ΕΠΙΣΤΡΟΦΗΣ ΛΙΑΝΙΚΩΝ ΣΥΝΑΛΛΑΓΩΝ"),
             QStringLiteral("Α.Ε.Λ.Σ.")},
            {4, QStringLiteral("215"), QStringLiteral("ΕΙΔΙΚΟ ΑΚΥΡΩΤΙΚΟ ΣΤΟΙΧΕΙΟ"),
             QStringLiteral("ΕΙΔ.ΑΚ.ΣΤ.")},
        };
    }
    // Each pair carries the type's number, so the code 173 and its name both lead back to number
    // 11.
    for (const SignerDocumentType& type : SignerParastatika) {
        SignerParastatikaCodes.append({type.code, type.number});
        SignerParastatikaNames.append({type.name, type.number});
    }
    return true;
}
