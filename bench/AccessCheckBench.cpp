// The access prompt's key derivation at the iteration count new codes are stored with.

#include "cards/ui/AccessCodes.h"

#include <benchmark/benchmark.h>

static void AccessCodeDerivation(benchmark::State& state)
{
    const std::vector<unsigned char> salt(16, 0x5a);
    for (auto _ : state)
        benchmark::DoNotOptimize(pbkdf2Sha256("520", salt, kAccessIterations, 32));
}
BENCHMARK(AccessCodeDerivation)->Unit(benchmark::kMillisecond);
