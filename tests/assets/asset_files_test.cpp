// The committed pictures are well-formed: every header field of the splash
// bitmap and of the compact-disc icon holds the value that the window
// description and the executable's icon group rely on, and the icon's masks
// really make the outside of the disc transparent.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty vector, not an error, so each test asserts the size
// before it reads any offset. Binary mode keeps the bytes from being translated.
std::vector<std::uint8_t> readAsset(const std::string& name) {
    std::ifstream in(std::string(ZORV_ASSETS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes from the last byte to the first, so the byte at the offset ends up lowest: 20 03 00 00
// (hex) becomes 0x03, then 0x0320, which is 800. The width may be 1 to 4 bytes; at() throws if the
// field runs past the end.
std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = width; i-- > 0;) {
        value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    }
    return value;
}

struct Field {
    const char* name;
    std::size_t offset;
    int width; // bytes
    std::uint32_t value;
};

// EXPECT rather than ASSERT lets one run report every wrong field, each by its name and offset.
void expectFields(const std::vector<std::uint8_t>& bytes, std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        EXPECT_EQ(littleEndian(bytes, f.offset, f.width), f.value) << f.name << " at " << f.offset;
    }
}

// 54 bytes of headers and 600 rows of 800 * 3 = 2,400 bytes. That row length is already a multiple
// of four, so rows carry no padding.
constexpr std::size_t kSplashSize = 1'440'054;
// The small image ends the file: 782 + 296 = 1,078.
constexpr std::size_t kIconSize = 1'078;

TEST(SplashBitmap, HeadersHoldEveryFieldAsStored) {
    const auto bmp = readAsset("splash.bmp");
    ASSERT_EQ(bmp.size(), kSplashSize);
    // In the signature the shift binds before the OR, giving 0x4D42: 'B' is the low byte and so
    // comes first in the file.
    expectFields(bmp, {
                          {"signature", 0, 2, 'B' | 'M' << 8},
                          {"file size", 2, 4, kSplashSize},
                          {"reserved", 6, 4, 0},
                          {"pixel data offset", 10, 4, 54},
                          {"info header size", 14, 4, 40},
                          {"width", 18, 4, 800},
                          {"height (positive: bottom-up)", 22, 4, 600},
                          {"planes", 26, 2, 1},
                          {"bits per pixel", 28, 2, 24},
                          {"compression", 30, 4, 0},
                          {"image size", 34, 4, 1'440'000},
                          {"horizontal resolution", 38, 4, 0},
                          {"vertical resolution", 42, 4, 0},
                          {"colours used", 46, 4, 0},
                          {"colours important", 50, 4, 0},
                      });
}

// The image headers start at 38 and 782; both images' palettes follow their headers.
constexpr std::size_t kLarge = 38;
// The large image takes 40 bytes of header, 64 of palette, 512 of colours and 128 of mask, 744 in
// all, and 38 + 744 = 782.
constexpr std::size_t kSmall = 782;

TEST(DiscIcon, DirectoryAndImageHeadersHoldEveryFieldAsStored) {
    const auto ico = readAsset("cd.ico");
    ASSERT_EQ(ico.size(), kIconSize);
    expectFields(ico, {
                          {"reserved", 0, 2, 0},
                          {"type: icon", 2, 2, 1},
                          {"image count", 4, 2, 2},
                          // Entry 1: 32 x 32.
                          {"1 width", 6, 1, 32},
                          {"1 height", 7, 1, 32},
                          {"1 colour count", 8, 1, 16},
                          {"1 reserved", 9, 1, 0},
                          {"1 planes", 10, 2, 0},
                          {"1 bit count", 12, 2, 0},
                          {"1 bytes in image", 14, 4, 744},
                          {"1 image offset", 18, 4, kLarge},
                          // Entry 2: 16 x 16.
                          {"2 width", 22, 1, 16},
                          {"2 height", 23, 1, 16},
                          {"2 colour count", 24, 1, 16},
                          {"2 reserved", 25, 1, 0},
                          {"2 planes", 26, 2, 0},
                          {"2 bit count", 28, 2, 0},
                          {"2 bytes in image", 30, 4, 296},
                          {"2 image offset", 34, 4, kSmall},
                      });

    // The image size counts colour rows and mask together: 512 + 128 = 640 for the large image,
    // 128 + 64 = 192 for the small one. Zero colours used means the full 16 that 4 bits allow, so
    // both palettes have the same length.
    struct Image {
        std::size_t at;
        std::uint32_t size, imageSize, coloursUsed;
    };
    for (const Image& image : {Image{kLarge, 32, 640, 16}, Image{kSmall, 16, 192, 0}}) {
        SCOPED_TRACE("image at " + std::to_string(image.at));
        const std::size_t h = image.at;
        expectFields(ico, {
                              {"header size", h, 4, 40},
                              {"width", h + 4, 4, image.size},
                              {"height: colour image and mask", h + 8, 4, 2 * image.size},
                              {"planes", h + 12, 2, 1},
                              {"bits per pixel", h + 14, 2, 4},
                              {"compression", h + 16, 4, 0},
                              {"image size", h + 20, 4, image.imageSize},
                              {"horizontal resolution", h + 24, 4, 0},
                              {"vertical resolution", h + 28, 4, 0},
                              {"colours used", h + 32, 4, image.coloursUsed},
                              {"colours important", h + 36, 4, 0},
                          });
    }
}

TEST(DiscIcon, PalettesAreTheStandardSixteenColours) {
    const auto ico = readAsset("cd.ico");
    ASSERT_EQ(ico.size(), kIconSize);
    // 0x00RRGGBB, stored blue, green, red, 0.
    static constexpr std::uint32_t kStandard[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (std::size_t image : {kLarge, kSmall}) {
        for (std::size_t i = 0; i < 16; ++i) {
            // Entries of 4 bytes start after the 40-byte header. Read as little-endian, the stored
            // order gives 0x00RRGGBB directly: colour 1, stored 00 00 80 00, reads as 0x800000.
            EXPECT_EQ(littleEndian(ico, image + 40 + 4 * i, 4), kStandard[i])
                << "image at " << image << ", colour " << i;
        }
    }
}

// Reads one pixel of an icon image (x, y top-down): its mask bit and colour index.
struct IconPixel {
    bool transparent;
    unsigned colour;
};

// Holds only for 4-bit images with 16 palette entries and a width of 16 or 32. For the small image
// at 782, pixel (5, 0) is in row 15: its colour byte is at 886 + 15 * 8 + 2 = 1,008 and its mask
// byte at 1,014 + 15 * 4 + 0 = 1,074.
IconPixel iconPixel(const std::vector<std::uint8_t>& ico, std::size_t image, unsigned size,
                    unsigned x, unsigned y) {
    const std::size_t colours = image + 40 + 64;
    // Two pixels share a byte, so a colour row is size / 2 bytes: 16 or 8, both multiples of four
    // and therefore unpadded. The mask follows the last colour row.
    const std::size_t mask = colours + size / 2 * size;
    const unsigned row = size - 1 - y; // rows are stored bottom-up
    const std::uint8_t pair = ico.at(colours + row * (size / 2) + x / 2);
    const std::uint8_t bits = ico.at(mask + row * 4 + x / 8); // mask rows fill 4 bytes
    // The leftmost pixel sits in the highest bits of both bytes. For x = 5 the mask bit is bit 2,
    // and the odd x picks the low half of the colour byte.
    return {(bits >> (7 - x % 8) & 1) != 0, x % 2 == 0 ? pair >> 4 : pair & 0x0Fu};
}

TEST(DiscIcon, MaskShowsTheDiscAndHidesItsSurroundings) {
    const auto ico = readAsset("cd.ico");
    ASSERT_EQ(ico.size(), kIconSize);
    for (auto [image, size] : {std::pair<std::size_t, unsigned>{kLarge, 32}, {kSmall, 16}}) {
        SCOPED_TRACE("image at " + std::to_string(image));
        // With an even size the centre falls between pixels c - 1 and c (15 and 16 in the large
        // image), so the hole is probed on both sides of it.
        const unsigned c = size / 2;
        // Corners and centre hole are transparent and black, so drawing the
        // icon leaves the screen as it is there.
        for (auto [x, y] : {std::pair{0u, 0u},
                            {size - 1, 0u},
                            {0u, size - 1},
                            {size - 1, size - 1},
                            {c, c},
                            {c - 1, c - 1}}) {
            const IconPixel p = iconPixel(ico, image, size, x, y);
            EXPECT_TRUE(p.transparent) << x << "," << y;
            EXPECT_EQ(p.colour, 0u) << x << "," << y;
        }
        // The disc itself, between hole and edge on all four sides, is opaque.
        for (auto [x, y] : {std::pair{c, 1u},
                            {c, size - 2},
                            {1u, c},
                            {size - 2, c},
                            {c + size / 4, c},
                            {c, c - size / 4}}) {
            // For the large image these points are (16, 1), (16, 30), (1, 16), (30, 16), (24, 16)
            // and (16, 8): four just inside the edge and two halfway out from the centre.
            EXPECT_FALSE(iconPixel(ico, image, size, x, y).transparent) << x << "," << y;
        }
        // The padding bits of each mask row (beyond the image's width) stay clear.
        if (size < 32) {
            // The same offset as in iconPixel; a change to the layout there must be made here too.
            const std::size_t mask = image + 40 + 64 + size / 2 * size;
            for (unsigned row = 0; row < size; ++row) {
                EXPECT_EQ(ico.at(mask + row * 4 + 2), 0) << "row " << row;
                EXPECT_EQ(ico.at(mask + row * 4 + 3), 0) << "row " << row;
            }
        }
    }
}

} // namespace
