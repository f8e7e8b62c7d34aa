// Descriptions and pictures that the format tests share.
#pragma once

#include "format/model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace samples {

using Bytes = std::vector<std::uint8_t>;

// A small description, written out by hand: a form, a push button and a
// picture box with tiny pictures. kSmall* are the offsets its tests name.
extern const std::uint8_t kSmall[145];
Bytes small();
// The model that kSmall holds; its pictures view static bytes.
format::Description smallModel();

// Stand-ins for the two image files, of their real sizes and with their real
// headers: a 1,078-byte icon file and a 1,440,054-byte 800 x 600 bitmap file
// whose pixel bytes run through every value, 0xFF included.
const Bytes& standInIcon();
const Bytes& standInSplash();

// Setup's description written with the stand-in pictures.
Bytes setupWithStandIns();

// The whole file, or an empty vector when it cannot be read.
Bytes readFile(const std::string& path);

// Little-endian fields inside a byte vector.
std::uint32_t u32At(const Bytes& bytes, std::size_t at);
void put32(Bytes& bytes, std::size_t at, std::uint32_t value);
// Sets the head's rest length to the total length minus five.
void fixRestLength(Bytes& bytes);

// Names parameterized test cases by their `name` field.
struct ByName {
    template <class Info> std::string operator()(const Info& testInfo) const {
        return testInfo.param.name;
    }
};

} // namespace samples
