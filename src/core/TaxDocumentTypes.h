// The document types a tax signature device handles, for the editions that
// issue retail tax documents. This edition (14) keeps the lists empty.
#pragma once

#include <QList>
#include <QString>

struct SignerDocumentType {
    int number = 0;
    QString code;
    QString name;
    QString abbreviation;
};
struct SignerPair {
    QString text; // code or name
    int number = 0;
    bool operator==(const SignerPair&) const = default;
};

inline QList<SignerDocumentType> SignerParastatika;
inline QList<SignerPair> SignerParastatikaCodes;
inline QList<SignerPair> SignerParastatikaNames;

// Edition 2 issues them only when its signature-device edition test holds.
inline bool AppSignerDeviceEdition = false;

// Rebuilds the three lists for the running application identifier; always true.
bool SIGNER_LOAD_PARASTATIKA_DATA();
