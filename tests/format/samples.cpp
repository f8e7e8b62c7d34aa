#include "samples.h"

#include "format/writer.h"
#include "setup_form.h"

#include <fstream>
#include <iterator>

namespace samples {

// clang-format off
const std::uint8_t kSmall[145] = {
    // 0: head
    0xFF,                               // lead byte
    0xCC, 0x2D, 0x00, 0x03,             // 1: head bytes
    0x8C, 0x00, 0x00, 0x00,             // 5: rest length 140 = 145 - 5
    // 9: the form's record, 74 bytes
    0x4A, 0x00, 0x00, 0x00,             // 9: record length 74
    0x00,                               // 13: object index 0
    0x01, 0x00, 'F', 0x00,              // 14: name "F": length 1, 'F', NUL at 17
    0x0D,                               // 18: kind code: form
    0x00, 0x01, 0x00, 'T', 0x00,        // 19: Caption "T", NUL at 23
    0x05,                               // 24: client rectangle, four longs from 25
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
    0xFF,                               // 41: end of the first group
    0x03, 0x05, 0x00, 0x00, 0x80,       // 42: BackColor 0x80000005
    0x04, 0x08, 0x00, 0x00, 0x80,       // 47: ForeColor 0x80000008 (0x04 is a colour here)
    0x23,                               // 52: Icon
    0x0B, 0x00, 0x00, 0x00,             // 53: block length 11
    0x6C, 0x74, 0x00, 0x00,             // 57: magic
    0x03, 0x00, 0x00, 0x00,             // 61: payload length 3
    0x01, 0x02, 0x03,                   // 65: payload
    0x40,                               // 68: Font
    0x01,                               // 69: version 1
    0x00, 0x00,                         // 70: character set 0
    0x00,                               // 72: style flags
    0xBC, 0x02,                         // 73: weight 700
    0x44, 0x42, 0x01, 0x00,             // 75: size 82,500
    0x02, 'A', 'B',                     // 79: face "AB", no NUL
    0xFF,                               // 82: end of the second group
    0x01,                               // 83: the control list opens
    // 84: push button, 24 bytes
    0x18, 0x00, 0x00, 0x00,             // 84: record length 24
    0x02,                               // 88: object index 2
    0x01, 0x00, 'B', 0x00,              // 89: name "B", NUL at 92
    0x04,                               // 93: kind code: push button
    0x04,                               // 94: rectangle, four words from 95 (0x04 is a rectangle here)
    0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00, 0x28, 0x00,
    0xFF,                               // 103: end of the first group
    0x11, 0x01, 0x00,                   // 104: tab index 1
    0xFF,                               // 107: end of the second group
    0x03,                               // 108: a further control follows
    // 109: picture box, 34 bytes
    0x22, 0x00, 0x00, 0x00,             // 109: record length 34
    0x01,                               // 113: object index 1
    0x01, 0x00, 'P', 0x00,              // 114: name "P", NUL at 117
    0x00,                               // 118: kind code 0x00: picture box
    0xFF,                               // 119: end of an empty first group
    0x01, 0xFF, 0x00, 0x00, 0x80,       // 120: BackColor 0x800000FF
    0x03,                               // 125: Picture
    0x0C, 0x00, 0x00, 0x00,             // 126: block length 12
    0x6C, 0x74, 0x00, 0x00,             // 130: magic
    0x04, 0x00, 0x00, 0x00,             // 134: payload length 4
    0xFF, 0xFF, 0xFF, 0xFF,             // 138: payload
    0xFF,                               // 142: end of the second group
    0x02,                               // 143: the control list closes
    0x04,                               // 144: the description ends
};
// clang-format on

Bytes small() {
    return Bytes(std::begin(kSmall), std::end(kSmall));
}

format::Description smallModel() {
    static const std::uint8_t icon[] = {0x01, 0x02, 0x03};
    static const std::uint8_t picture[] = {0xFF, 0xFF, 0xFF, 0xFF};
    using format::Kind;
    return format::Description{
        .form = {.index = 0,
                 .name = "F",
                 .kind = Kind::Form,
                 .properties = {{0x00, std::string_view("T")},
                                {0x05, format::Rect{1, 2, 3, 4}},
                                {0x03, 0x80000005u},
                                {0x04, 0x80000008u},
                                {0x23, format::Picture{icon}},
                                {0x40, format::FontRecord{.version = 1,
                                                          .charset = 0,
                                                          .style = 0,
                                                          .weight = 700,
                                                          .size = 82500,
                                                          .face = "AB"}}}},
        .controls = {{.index = 2,
                      .name = "B",
                      .kind = Kind::PushButton,
                      .properties = {{0x04, format::Rect{10, 20, 30, 40}}, {0x11, 1u}}},
                     {.index = 1,
                      .name = "P",
                      .kind = Kind::PictureBox,
                      .properties = {{0x01, 0x800000FFu}, {0x03, format::Picture{picture}}}}},
    };
}

namespace {

void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

Bytes makeIcon() {
    Bytes icon(1078);
    put16(icon, 2, 1); // type icon
    put16(icon, 4, 2); // two images
    // Directory entries: width, height, colour count, reserved, planes 0,
    // bit count 0, bytes in image, offset of image.
    const std::uint8_t entries[2][16] = {
        {32, 32, 16, 0, 0, 0, 0, 0, 0xE8, 0x02, 0, 0, 38, 0, 0, 0},
        {16, 16, 16, 0, 0, 0, 0, 0, 0x28, 0x01, 0, 0, 0x0E, 0x03, 0, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        std::copy(std::begin(entries[i]), std::end(entries[i]), icon.begin() + 6 + 16 * i);
    }
    for (std::size_t i = 38; i < icon.size(); ++i) {
        icon[i] = static_cast<std::uint8_t>(i * 13);
    }
    return icon;
}

Bytes makeSplash() {
    Bytes bmp(1440054);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, 1440054);
    put32(bmp, 10, 54);
    put32(bmp, 14, 40);
    put32(bmp, 18, 800);
    put32(bmp, 22, 600);
    put16(bmp, 26, 1);
    put16(bmp, 28, 24);
    put32(bmp, 34, 1440000);
    for (std::size_t i = 54; i < bmp.size(); ++i) {
        bmp[i] = static_cast<std::uint8_t>(i * 7 + i / 2400);
    }
    return bmp;
}

} // namespace

const Bytes& standInIcon() {
    static const Bytes icon = makeIcon();
    return icon;
}

const Bytes& standInSplash() {
    static const Bytes splash = makeSplash();
    return splash;
}

Bytes setupWithStandIns() {
    auto written = format::write(
        setupDescription(format::Picture{standInIcon()}, format::Picture{standInSplash()}));
    return written ? std::move(written.value()) : Bytes();
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t u32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) |
           static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void fixRestLength(Bytes& bytes) {
    put32(bytes, 5, static_cast<std::uint32_t>(bytes.size() - 5));
}

} // namespace samples
