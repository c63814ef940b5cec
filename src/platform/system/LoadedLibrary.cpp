/*
 * Opens a shared library at the first symbol lookup, keeps the outcome for later lookups, and
 * turns a stored failure reason into the user's message when asked.
 */
#include "platform/system/LoadedLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>

namespace {

LoadedLibrary::MissingText& missingText()
{
    static LoadedLibrary::MissingText text = nullptr;
    return text;
}

} // namespace

QByteArray LoadedLibrary::besideProgram(const char* fileName)
{
    // The slash makes dlopen() take this as a path and skip its library search.
    return QFile::encodeName(QCoreApplication::applicationDirPath()) + '/' + fileName;
}

void LoadedLibrary::setMissingText(MissingText text)
{
    missingText() = text;
}

void* LoadedLibrary::symbol(const char* name)
{
    std::call_once(m_once, [this] {
        // A failed load is not retried; RTLD_NOW makes unresolved functions fail here, not at a
        // later call.
        m_handle = dlopen(m_soname.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            m_error = QStringLiteral("%1 could not be loaded: %2")
                          .arg(QString::fromLocal8Bit(m_soname), QString::fromLocal8Bit(dlerror()));
    });
    if (!m_handle)
        return nullptr;
    void* found = dlsym(m_handle, name);
    if (!found) {
        std::lock_guard<std::mutex> lock(m_errorLock);
        // Replaces any earlier reason, so error() names the symbol missed last.
        m_error = QStringLiteral("%1 has no %2").arg(QString::fromLocal8Bit(m_soname), QLatin1String(name));
    }
    return found;
}

QString LoadedLibrary::error()
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    if (m_error.isEmpty() || !missingText())
        return m_error;
    return missingText()(QString::fromLocal8Bit(m_soname), m_error);
}
