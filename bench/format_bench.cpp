// Reading Setup's whole window description, every property typed and the
// pictures as views, against copying its 1,441,442 bytes with memcpy.
#include "format/reader.h"
#include "format/writer.h"
#include "setup_form.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// Setup's description with pictures of the real sizes; their content does
// not matter to the reader.
const std::vector<std::uint8_t>& description() {
    // Built on the first call and kept, and each benchmark calls this before its loop, so the
    // writing is never timed.
    static const std::vector<std::uint8_t> bytes = [] {
        // The two pictures make up 1,078 + 1,440,054 = 1,441,132 bytes of the whole; names, other
        // values and framing take the remaining 310.
        std::vector<std::uint8_t> icon(1078, 0x11);
        std::vector<std::uint8_t> splash(1440054, 0xFF);
        auto written =
            format::write(setupDescription(format::Picture{icon}, format::Picture{splash}));
        if (!written) {
            std::cerr << written.error().describe() << "\n";
            std::abort();
        }
        // value() gives a reference here, so without the move the whole buffer would be copied
        // into the static.
        return std::move(written.value());
    }();
    return bytes;
}

void readFull(benchmark::State& state) {
    const auto& bytes = description();
    for (auto _ : state) {
        auto read = format::read(bytes);
        // Nothing else uses the result, so this keeps the compiler from dropping the read.
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void readOutline(benchmark::State& state) {
    const auto& bytes = description();
    for (auto _ : state) {
        auto read = format::read(bytes, format::ReadMode::Outline);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void copyWithMemcpy(benchmark::State& state) {
    const auto& bytes = description();
    // Allocated before the loop, so that only the copy is timed.
    std::vector<std::uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume that the copied bytes are read, so the memcpy must really
        // happen in each pass.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(readFull);
BENCHMARK(readOutline);
BENCHMARK(copyWithMemcpy);
