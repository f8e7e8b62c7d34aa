// Fuzz target: any bytes either read, and then write back to the very same
// bytes and read in outline too, or are refused; nothing else may happen.
#include "format/reader.h"
#include "format/writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const format::ByteSpan bytes(data, size);
    const auto read = format::read(bytes);
    if (!read) {
        return 0;
    }
    const auto written = format::write(read.value());
    if (!written ||
        !std::equal(bytes.begin(), bytes.end(), written.value().begin(), written.value().end())) {
        std::abort();
    }
    if (!format::read(bytes, format::ReadMode::Outline)) {
        std::abort();
    }
    return 0;
}
