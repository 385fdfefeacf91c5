// How long the value parsers take per value: parseNumber and parseXValue for each x-axis
// type, beside std::from_chars on the same number texts.
//
//   make bench                              (all benchmarks)
//   build-bench/bench/bench_parsers         (this one; --benchmark_filter=REGEX to choose)
//
// The date figure is mostly mktime's: with TZ unset, glibc looks at /etc/localtime again on
// every call (a file-status system call); with TZ set it does not, and the date parse is
// about ten times faster.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "input/load_diagnostics.h"
#include "input/value_parser.h"
#include "model/plot_types.h"

namespace {

constexpr int kTextCount = 4096;

// A small deterministic generator: the same texts on every run.
class Lcg {
  public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint64_t state_ = 0x5eed;
};

// Texts as a data file holds them, each zero-terminated, with its end for from_chars.
struct Texts {
    std::vector<std::string> storage;
    std::vector<const char*> begins;
    std::vector<const char*> ends;

    template <typename Make>
    explicit Texts(Make make) {
        Lcg random;
        char text[64];
        storage.reserve(kTextCount);
        for (int i = 0; i < kTextCount; ++i) {
            make(random, text, sizeof text);
            storage.emplace_back(text);
        }
        for (const std::string& s : storage) {
            begins.push_back(s.c_str());
            ends.push_back(s.c_str() + s.size());
        }
    }
};

// Numbers like the y columns of measurement files: a sign now and then, a few integer
// digits, up to six decimals.
const Texts& floatTexts() {
    static const Texts texts([](Lcg& r, char* text, std::size_t room) {
        const int decimals = r.below(7);
        const long long whole = r.below(100000);
        const char* sign = r.below(4) == 0 ? "-" : "";
        if (decimals == 0)
            std::snprintf(text, room, "%s%lld", sign, whole);
        else
            std::snprintf(text, room, "%s%lld.%0*d", sign, whole, decimals,
                          r.below(1000000) % 1000000);
    });
    return texts;
}

const Texts& intTexts() {
    static const Texts texts([](Lcg& r, char* text, std::size_t room) {
        std::snprintf(text, room, "%d", r.below(2000000000) - 1000000000);
    });
    return texts;
}

const Texts& timeTexts() {
    static const Texts texts([](Lcg& r, char* text, std::size_t room) {
        std::snprintf(text, room, "%02d:%02d:%02d.%06d", r.below(24), r.below(60), r.below(60),
                      r.below(1000000));
    });
    return texts;
}

const Texts& dateTexts() {
    static const Texts texts([](Lcg& r, char* text, std::size_t room) {
        std::snprintf(text, room, "%d/%d/%d", 1 + r.below(12), 1 + r.below(28), 1990 + r.below(40));
    });
    return texts;
}

// Items per second in the table, and the time per value as its own counter.
void reportPerValue(benchmark::State& state) {
    const auto values = static_cast<std::int64_t>(state.iterations()) * kTextCount;
    state.SetItemsProcessed(values);
    state.counters["per_value"] = benchmark::Counter(
        static_cast<double>(values), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_parseNumber(benchmark::State& state) {
    const Texts& texts = floatTexts();
    for (auto _ : state) {
        for (const char* text : texts.begins) {
            const char* end;
            benchmark::DoNotOptimize(parseNumber(text, &end));
            benchmark::DoNotOptimize(end);
        }
    }
    reportPerValue(state);
}

void BM_fromChars(benchmark::State& state) {
    const Texts& texts = floatTexts();
    for (auto _ : state) {
        for (int i = 0; i < kTextCount; ++i) {
            double value;
            const auto result = std::from_chars(texts.begins[i], texts.ends[i], value);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    reportPerValue(state);
}

void parseAll(benchmark::State& state, const Texts& texts, std::int32_t xStyle) {
    for (auto _ : state) {
        for (const char* text : texts.begins) {
            double out;
            benchmark::DoNotOptimize(parseXValue(text, xStyle, out, loadDiagnostics()));
            benchmark::DoNotOptimize(out);
        }
    }
    reportPerValue(state);
}

void BM_parseXValue_float(benchmark::State& state) {
    parseAll(state, floatTexts(), kXFloat);
}
void BM_parseXValue_int(benchmark::State& state) {
    parseAll(state, intTexts(), kXInt);
}
void BM_parseXValue_time(benchmark::State& state) {
    parseAll(state, timeTexts(), kXTime);
}
void BM_parseXValue_date(benchmark::State& state) {
    parseAll(state, dateTexts(), kXDate);
}

// Short runs: the whole file takes a few seconds.
constexpr double kMinSeconds = 0.3;

BENCHMARK(BM_parseNumber)->MinTime(kMinSeconds);
BENCHMARK(BM_fromChars)->MinTime(kMinSeconds);
BENCHMARK(BM_parseXValue_float)->MinTime(kMinSeconds);
BENCHMARK(BM_parseXValue_int)->MinTime(kMinSeconds);
BENCHMARK(BM_parseXValue_time)->MinTime(kMinSeconds);
BENCHMARK(BM_parseXValue_date)->MinTime(kMinSeconds);

}  // namespace

BENCHMARK_MAIN();
