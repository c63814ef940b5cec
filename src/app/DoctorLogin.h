// The doctors who may log in and the check of their codes.
//
// Codes are stored as salted PBKDF2 hashes ("$pbkdf2-sha256$<rounds>$<salt>$<hash>",
// at most 100 characters). A stored code that is not yet such a hash (typed into
// the table by an administrator) is accepted once and replaced by its hash at
// that log-in. Comparisons take the same time whatever the texts hold.
//
// The current doctor (GNCURRENTDOCTOR) changes only through a successful check.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

struct DoctorEntry {
    qint64 id = 0; // BaId
    QString name;  // BaName, trimmed
};

// Where the doctors and their codes are read from (the Doctor table).
class DoctorStore {
public:
    virtual ~DoctorStore() = default;
    // Every doctor; nothing when the read failed (the failure has been shown).
    virtual std::optional<QVector<DoctorEntry>> doctors() = 0;
    // The stored codes of the rows with that identifier (normally one);
    // nothing when the read failed (shown).
    virtual std::optional<QStringList> storedCodes(qint64 doctorId) = 0;
    // Replaces the stored code of the doctor; false when the write failed (shown).
    virtual bool replaceCode(qint64 doctorId, const QString& stored) = 0;
};

// The doctor logged in for this run: read by everything, written only by a
// successful code check.
class LoggedInDoctor {
public:
    qint64 id() const { return m_id; }
    QString name() const { return m_name; }
    bool isSet() const { return m_id != 0; }
    operator QVariant() const { return m_id ? QVariant(m_id) : QVariant(); }

private:
    friend class DoctorLogin;
    qint64 m_id = 0;
    QString m_name;
};

// The logged-in doctor's identifier (BaId); empty until a log-in succeeds.
inline LoggedInDoctor GNCURRENTDOCTOR;

class DoctorLogin {
public:
    enum class Verdict { Accepted, WrongCode, NoSingleDoctor, Failed };

    explicit DoctorLogin(DoctorStore& store) : m_store(store) {}

    // Tests the typed code of the doctor (both sides trimmed). On success the
    // doctor becomes GNCURRENTDOCTOR, and a stored code that was not yet hashed is
    // replaced by its hash.
    Verdict check(qint64 doctorId, const QString& typedCode);

    // The store the program uses: the Doctor table on the application connection.
    static std::unique_ptr<DoctorStore> applicationStore();
    // Tests put a store of their own in place of the program's (nullptr: the program's).
    using StoreFactory = std::unique_ptr<DoctorStore> (*)();
    static void setStoreFactory(StoreFactory factory);

    static QString hashCode(const QString& code, int rounds = kRounds);
    static bool isHash(const QString& stored);
    // True when the typed code matches the stored hash.
    static bool matchesHash(const QString& stored, const QString& typed);
    // True when the typed code matches the stored code: a hash by deriving, a
    // code in the clear compared in constant time.
    static bool matchesStored(const QString& stored, const QString& typed);
    // Equality in time independent of where the texts differ.
    static bool equalConstantTime(const QByteArray& a, const QByteArray& b);

    // Ends the log-in of this run (the quit path and tests).
    static void logOut();

    static constexpr int kRounds = 60000;

private:
    static std::unique_ptr<DoctorStore> sqlDoctorStore();

    DoctorStore& m_store;
};
