// How long the verdict takes for the numbers that cost isPrime the most: the
// largest primes below 2^31 try every candidate up to the square root.
#include <benchmark/benchmark.h>

#include "is_prime.hpp"

static void
BM_isPrime(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));

    for (auto _ : state)
        benchmark::DoNotOptimize(isPrime(n));
}
BENCHMARK(BM_isPrime)
    ->Arg(2147483647) // the largest int, prime
    ->Arg(2147483629) // the largest prime below it
    ->Arg(2147117569) // 46337 squared: its only divisor is the last candidate
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
