// Byte layouts of the two image files that Zorv Setup carries: a 24-bit
// bitmap file and a 16-colour icon file with its transparency masks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace assets {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A picture of whole pixels, rows top-down.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // width * height, row by row from the top
};

// One square icon image in a 16-colour palette. A transparent pixel shows
// whatever lies behind the icon.
struct IndexedImage {
    int size = 0;                     // width and height in pixels
    std::vector<std::uint8_t> colour; // palette index per pixel, rows top-down
    std::vector<bool> transparent;    // per pixel, rows top-down
};

using Palette16 = std::array<Rgb, 16>;

// A bitmap file: headers, no palette, 24-bit pixels bottom-up; the image's
// width must make whole 4-byte rows (a multiple of 4 pixels).
std::vector<std::uint8_t> bitmapFile(const RgbImage& image);

// An icon file of the given images, in order. The directory's entries leave
// planes and bit count 0; each image's own header says 1 plane, 4 bits.
// biClrUsed is 16 in the first image and 0 in the others.
std::vector<std::uint8_t> iconFile(std::span<const IndexedImage> images, const Palette16& palette);

} // namespace assets
