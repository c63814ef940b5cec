// This test program run a second time as another workstation: it runs one
// (disabled) test of its own, reports a line when it is ready and waits for a
// line on its input before it ends. Killed when the test ends early.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

namespace testenv {

class ChildProcess {
public:
    // `filter`: the gtest filter of the child's test; `variable`/`value`: what it reads.
    ChildProcess(const QString& filter, const QString& variable, const QString& value) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(variable, value);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=") + filter});
    }
    ~ChildProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until the child printed `word` (or ended).
    bool waitFor(const QByteArray& word) {
        while (!m_output.contains(word)) {
            if (!m_process.waitForReadyRead(30000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    // Lets the child end; true when it ended well.
    bool release() {
        m_process.write("release\n");
        m_process.closeWriteChannel();
        return m_process.waitForFinished(30000) && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace testenv
