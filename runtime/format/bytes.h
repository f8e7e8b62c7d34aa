// Reading numbers out of a file's bytes: the range check, and little-endian
// numbers at any alignment, read byte by byte once the range is checked.
#pragma once

#include <cstdint>

namespace format {

// True when [offset, offset + size) lies inside `total` bytes; in 64 bits, so
// that no sum wraps.
inline bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
    return offset <= total && size <= total - offset;
}

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace format
