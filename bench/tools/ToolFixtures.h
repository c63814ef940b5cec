// The tests' fake servers in a tool program (tests/fixtures): they read their
// certificates, and the FTP server its program, from the fixtures folder that
// the build links beside its programs, as in the test programs.
#pragma once

#include <QCoreApplication>
#include <QFileInfo>

#include "common/TestEnv.h"

QString testenv::fixturesDir() {
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/fixtures"))
        .canonicalFilePath();
}
