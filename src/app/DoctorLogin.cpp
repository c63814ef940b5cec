/*
 * Checks a doctor's typed code against the store and, on success, publishes that doctor to the
 * program's globals. The hashing helpers pass straight to codehash. The check reads the stored
 * codes, compares, replaces a plain code by its hash and only then sets the globals, which logOut
 * puts back to zero. The store comes from g_factory when one is set, otherwise from
 * sqlDoctorStore.
 */
#include "app/DoctorLogin.h"


#include "core/ActivityLog.h"
#include "core/Globals.h"
#include "core/CodeHash.h"

namespace {

DoctorLogin::StoreFactory g_factory = nullptr;

} // namespace

QString DoctorLogin::hashCode(const QString& code, int rounds)
{
    return codehash::hash(code, rounds);
}

bool DoctorLogin::isHash(const QString& stored)
{
    return codehash::isHash(stored);
}

bool DoctorLogin::matchesHash(const QString& stored, const QString& typed)
{
    return codehash::matchesHash(stored, typed);
}

bool DoctorLogin::matchesStored(const QString& stored, const QString& typed)
{
    return codehash::matchesStored(stored, typed);
}

bool DoctorLogin::equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    return codehash::equalConstantTime(a, b);
}

DoctorLogin::Verdict DoctorLogin::check(qint64 doctorId, const QString& typedCode)
{
    const auto codes = m_store.storedCodes(doctorId);
    if (!codes)
        return Verdict::Failed;
    // No row and several rows are refused alike, since exactly one code is needed to compare with.
    if (codes->size() != 1)
        return Verdict::NoSingleDoctor;
    const QString stored = codes->first().trimmed();
    const QString typed = typedCode.trimmed();

    if (!matchesStored(stored, typed))
        return Verdict::WrongCode;
    // A code typed into the table in the clear: accepted once, then hashed.
    if (!isHash(stored) && !m_store.replaceCode(doctorId, hashCode(typed)))
        return Verdict::Failed;

    // Reached only after any needed hash write succeeded, so a failed write leaves the previous
    // doctor in place.
    GNCURRENTDOCTOR.m_id = doctorId;
    GNCURRENTDOCTOR.m_name.clear();
    // The activity log names the doctor who did the work.
    AppActivityLogUserId = qint32(doctorId);
    // The rows the doctor owns (preset texts, the SMS log) carry the same code.
    GNCURRENTUSERID = int(doctorId);
    // The log-in is already decided here: when this read fails, the name stays empty and the
    // verdict is still Accepted.
    if (const auto all = m_store.doctors())
        for (const DoctorEntry& entry : *all)
            if (entry.id == doctorId)
                GNCURRENTDOCTOR.m_name = entry.name;
    return Verdict::Accepted;
}

void DoctorLogin::logOut()
{
    GNCURRENTDOCTOR.m_id = 0;
    GNCURRENTDOCTOR.m_name.clear();
    AppActivityLogUserId = 0;
    GNCURRENTUSERID = 0;
}

void DoctorLogin::setStoreFactory(StoreFactory factory)
{
    g_factory = factory;
}

std::unique_ptr<DoctorStore> DoctorLogin::applicationStore()
{
    if (g_factory)
        return g_factory();
    return sqlDoctorStore();
}
