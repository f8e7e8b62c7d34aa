/*
 * Builds bitmap and icon files as byte vectors in memory, leaving it to the caller to store them.
 * Both builders append to a ByteWriter from front to back and never go back to patch a field, so
 * sizes and offsets are computed before the data they describe. They share infoHeader and
 * rowBytes, which keeps the declared sizes in step with the rows written. Input with the wrong
 * number of pixels throws std::invalid_argument, and no partial file is returned.
 */
#include "image_files.h"

#include <stdexcept>
#include <utility>

namespace assets {
namespace {

// Appends numbers low byte first, as both formats need, whatever the byte order of the machine.
// take() moves the buffer out, so it comes last.
class ByteWriter {
public:
    void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void u16(std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;

// The 40-byte information header; resolution and "colours important" are 0.
void infoHeader(ByteWriter& out, std::uint32_t width, std::uint32_t height, std::uint32_t bitCount,
                std::uint32_t imageSize, std::uint32_t coloursUsed) {
    out.u32(kInfoHeaderSize);
    out.u32(width);
    out.u32(height);
    out.u16(1); // planes
    out.u16(bitCount);
    out.u32(0); // no compression
    out.u32(imageSize);
    out.u32(0); // horizontal resolution
    out.u32(0); // vertical resolution
    out.u32(coloursUsed);
    out.u32(0); // colours important
}

// Bytes in one row, rounded up to whole 32-bit units. 800 pixels at 24 bits give 2400; 16 pixels
// at 1 bit need 2 bytes but take 4.
std::uint32_t rowBytes(std::uint32_t width, std::uint32_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

} // namespace

std::vector<std::uint8_t> bitmapFile(const RgbImage& image) {
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // The pixel loop below writes no padding, so width * 3 must itself be a multiple of 4, which
    // holds when width is.
    if (width % 4 != 0 || image.pixels.size() != std::size_t{width} * height) {
        throw std::invalid_argument("bitmap width must be a multiple of 4 pixels");
    }
    const std::uint32_t imageSize = rowBytes(width, 24) * height;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(offset + imageSize);
    out.u32(0); // two reserved words
    out.u32(offset);
    infoHeader(out, width, height, 24, imageSize, 0);
    // The test comes before the decrement, so the unsigned row runs from height - 1 down to 0 and
    // a height of 0 writes nothing.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb& p = image.pixels[std::size_t{row} * width + x];
            out.u8(p.blue);
            out.u8(p.green);
            out.u8(p.red);
        }
    }
    return out.take();
}

// Goes over the images twice: first for the directory, whose entries need each image's size and
// offset, then for the data. Both passes must keep the same order and sizes, or the offsets point
// to the wrong place.
std::vector<std::uint8_t> iconFile(std::span<const IndexedImage> images, const Palette16& palette) {
    constexpr std::uint32_t kDirectorySize = 6;
    constexpr std::uint32_t kEntrySize = 16;
    constexpr std::uint32_t kPaletteSize = 16 * 4;

    auto sizes = [](const IndexedImage& image) {
        const auto n = static_cast<std::uint32_t>(image.size);
        const std::uint32_t colourBytes = rowBytes(n, 4) * n;
        const std::uint32_t maskBytes = rowBytes(n, 1) * n;
        return std::pair{colourBytes, maskBytes};
    };

    ByteWriter out;
    out.u16(0); // reserved
    out.u16(1); // type: icon
    out.u16(static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(images.size());
    for (const IndexedImage& image : images) {
        const auto [colourBytes, maskBytes] = sizes(image);
        // A 32-pixel image takes 40 + 64 + 512 + 128 = 744 bytes, a 16-pixel one 40 + 64 + 128 +
        // 64 = 296. With these two, the data starts at 6 + 2 * 16 = 38 and the second image at
        // 782.
        const std::uint32_t bytes = kInfoHeaderSize + kPaletteSize + colourBytes + maskBytes;
        // The low byte alone is kept, so 256 is stored as 0, which is how icon files write that
        // size.
        out.u8(static_cast<std::uint32_t>(image.size));
        out.u8(static_cast<std::uint32_t>(image.size));
        out.u8(16); // colour count
        out.u8(0);  // reserved
        out.u16(0); // planes
        out.u16(0); // bit count
        out.u32(bytes);
        out.u32(offset);
        offset += bytes;
    }

    bool first = true;
    for (const IndexedImage& image : images) {
        const auto n = static_cast<std::uint32_t>(image.size);
        const auto [colourBytes, maskBytes] = sizes(image);
        if (image.colour.size() != std::size_t{n} * n ||
            image.transparent.size() != image.colour.size()) {
            throw std::invalid_argument("icon image has the wrong number of pixels");
        }
        // The height covers the colour image and the mask, stacked.
        infoHeader(out, n, 2 * n, 4, colourBytes + maskBytes, first ? 16 : 0);
        first = false;
        for (const Rgb& c : palette) {
            out.u8(c.blue);
            out.u8(c.green);
            out.u8(c.red);
            out.u8(0);
        }
        for (std::uint32_t row = n; row-- > 0;) {
            const std::size_t start = out.size();
            for (std::uint32_t x = 0; x < n; x += 2) {
                const std::size_t at = std::size_t{row} * n + x;
                // A transparent pixel's colour is black, so XOR-ing it leaves the screen as it is.
                auto index = [&](std::size_t i) -> std::uint32_t {
                    return image.transparent[i] ? 0 : image.colour[i] & 0x0F;
                };
                // Two pixels share a byte, the left one in the high half: indices 15 and 8 give
                // 0xF8. With an odd width the last low half is 0.
                out.u8(index(at) << 4 | (x + 1 < n ? index(at + 1) : 0));
            }
            // Fills the row to a multiple of 4 bytes; 16 pixels make 8 bytes and need none, 20
            // make 10 and get two.
            while (out.size() - start < rowBytes(n, 4)) {
                out.u8(0);
            }
        }
        for (std::uint32_t row = n; row-- > 0;) {
            for (std::uint32_t byte = 0; byte < rowBytes(n, 1); ++byte) {
                std::uint32_t bits = 0;
                for (std::uint32_t bit = 0; bit < 8; ++bit) {
                    const std::uint32_t x = byte * 8 + bit;
                    // Bits past the image's width stay 0 as padding; x < n also keeps the lookup
                    // from running into the next row.
                    if (x < n && image.transparent[std::size_t{row} * n + x]) {
                        // The leftmost pixel is the highest bit: x = 9 falls in byte 1 as 0x40. A
                        // set bit keeps the screen's pixel.
                        bits |= 0x80U >> bit;
                    }
                }
                out.u8(bits);
            }
        }
    }
    return out.take();
}

} // namespace assets
