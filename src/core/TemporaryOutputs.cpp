/*
 * Makes uniquely named files in the temporary folder and lists them until they are removed
 * together, at the latest when the application quits.
 */
#include "core/TemporaryOutputs.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include "platform/settings/AppPaths.h"

namespace {

QStringList& outputs() {
    static QStringList files;
    return files;
}

} // namespace

QString newTemporaryOutput(const QString& stem, const QString& extension) {
    const QString folder = AppPaths::tempDir();
    if (!AppPaths::ensurePrivateDir(folder))
        return {};
    QTemporaryFile file(folder + QLatin1Char('/') + stem + QStringLiteral("-XXXXXX.") + extension);
    // Without this the file would vanish as soon as the local object is destroyed on return.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString name = file.fileName();
    // An empty list means the first file, or the first after an explicit removal. A repeated
    // connection does no harm, as its later run finds the list already cleared.
    if (outputs().isEmpty() && QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { removeTemporaryOutputs(); });
    outputs() << name;
    return name;
}

int removeTemporaryOutputs() {
    int removed = 0;
    for (const QString& file : std::as_const(outputs()))
        removed += QFile::remove(file) ? 1 : 0;
    outputs().clear();
    return removed;
}
