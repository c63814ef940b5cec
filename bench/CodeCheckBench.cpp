// The log-in's check of a typed code against the stored hash (PBKDF2-SHA-256
// at the rounds the program stores, on the program's own SHA-256),
// beside OpenSSL's own PBKDF2 called bare for the same rounds, salt and length.
//
//   build-rel/CodeCheckBench
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "core/CodeHash.h"
#include "platform/crypto/CryptoLibrary.h"
#include "BenchStart.h"

namespace {

void codeCheck(benchmark::State& state)
{
    const QString stored = codehash::hash(QStringLiteral("Κωδικός 7"));
    for (auto _ : state)
        benchmark::DoNotOptimize(codehash::matchesStored(stored, QStringLiteral("Κωδικός 7")));
}

void barePbkdf2(benchmark::State& state)
{
    if (!cryptoapi::load()) {
        state.SkipWithError("libcrypto cannot be loaded");
        return;
    }
    const cryptoapi::Functions& c = cryptoapi::fn();
    const QByteArray code = QStringLiteral("Κωδικός 7").toUtf8();
    const QByteArray salt(16, '\x5a');
    unsigned char key[32];
    for (auto _ : state) {
        c.PKCS5_PBKDF2_HMAC(code.constData(), int(code.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                            int(salt.size()), codehash::kRounds, c.EVP_sha256(), int(sizeof key), key);
        benchmark::DoNotOptimize(key);
    }
}

BENCHMARK(codeCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(barePbkdf2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
