// The desktop's list of recently used documents, which the document buttons'
// "last opened" and "opened documents" ways read, as the test's own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"

// The list holding `file` alone.
inline void recentlyUsed(const QString& file)
{
    const QString folder = testenv::root() + QStringLiteral("/xdg-data");
    QDir().mkpath(folder);
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    QFile list(folder + QStringLiteral("/recently-used.xbel"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QStringLiteral("<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark href=\"%1\" "
                              "modified=\"2026-05-02T12:00:00Z\"/></xbel>\n")
                   .arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded))
                   .toUtf8());
}
