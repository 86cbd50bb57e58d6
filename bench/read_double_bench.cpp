// The calculator's reader of numbers beside glibc's own scanf, which it
// replaced, on the same input: operations of the kind that bench/throughput
// feeds the calculator, each answered by y, read as the calculator reads
// them (a number, the operator, a number, then the answer). The two figures'
// ratio shows a reader that has grown slower than scanf was.
#include <cstdio>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "console_input.hpp"

static const int operation_count = 10000;

static std::string
operations(void)
{
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> operand(0, 99999);
    std::uniform_int_distribution<int> choice(0, 3);
    std::string made;
    char line[64];

    for (int i = 0; i < operation_count; i++) {
        const char *sign = choice(random) == 0 ? "-" : "";
        double first = operand(random) / 100.0 + 1;
        char operation = "+-*/"[choice(random)];
        double second = operand(random) / 100.0 + 1;
        (void)std::snprintf(line, sizeof line, "%s%g %c %g\ny\n", sign, first, operation, second);
        made += line;
    }
    return made;
}

// One operation as the calculator reads it.
struct Operation {
    double first;
    char operation;
    double second;
    char answer;
};

// Runs read(stream, &operation) on a stream of the operations, each
// iteration afresh, and fails the benchmark unless every operation was read.
template <typename Reader>
static void
read_all(benchmark::State &state, Reader read)
{
    std::string input = operations();

    for (auto _ : state) {
        FILE *stream = fmemopen(&input[0], input.size(), "r");
        Operation operation = {0, 0, 0, 0};
        int read_count = 0;
        while (read(stream, &operation)) {
            benchmark::DoNotOptimize(operation);
            read_count++;
        }
        (void)std::fclose(stream);
        if (read_count != operation_count)
            state.SkipWithError("not every operation was read");
    }
    state.SetItemsProcessed(state.iterations() * operation_count);
}

static void
BM_read_double(benchmark::State &state)
{
    read_all(state, [](FILE *stream, Operation *o) {
        FILE *console = stdin;
        stdin = stream;
        bool read = read_double(&o->first) == 1 && read_char(&o->operation) == 1 &&
                    read_double(&o->second) == 1 && read_char(&o->answer) == 1;
        stdin = console;
        return read;
    });
}
BENCHMARK(BM_read_double)->Unit(benchmark::kMillisecond);

static void
BM_scanf(benchmark::State &state)
{
    read_all(state, [](FILE *stream, Operation *o) {
        return std::fscanf(stream, "%lf %c %lf", &o->first, &o->operation, &o->second) == 3 &&
               std::fscanf(stream, " %c", &o->answer) == 1;
    });
}
BENCHMARK(BM_scanf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
