/*
 * Checks bitmap and icon files held in memory and turns them into structs the drawing code can
 * use. readBitmapFile proves that header, palette and pixels all lie within the file before it
 * fills a DibView, whose pixels stay in the file's bytes; those must outlive the view. For icons,
 * readIconFile lists the images, iconImageFor picks the one nearest a wanted size, and createIcon
 * makes a handle from it.
 */
#include "win32/pictures.h"

#include "format/bytes.h"
#include "format/icon_file.h"

#include <cstring>

namespace forms {
namespace {

using format::fits;
using format::le16;
using format::le32;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Larger bitmaps than this are refused, so that no row or size sum can wrap.
constexpr std::int32_t kMaxBitmapSide = 32767;

} // namespace

// On failure it sets `why` and leaves `dib` as it was, since nothing is written there until the
// last check has passed.
bool readBitmapFile(Bytes file, DibView& dib, std::string& why) {
    // This makes the fixed-offset reads below lie within the file.
    if (file.size() < kFileHeaderSize + kInfoHeaderSize) {
        why = "a bitmap file of " + std::to_string(file.size()) +
              " bytes is shorter than its headers (54 bytes)";
        return false;
    }
    const std::uint8_t* p = file.data();
    if (p[0] != 'B' || p[1] != 'M') {
        why = "the picture is not a bitmap file (no \"BM\" signature)";
        return false;
    }
    const std::uint32_t bitsOffset = le32(p + 10);
    const std::uint8_t* h = p + kFileHeaderSize;
    const std::uint32_t headerSize = le32(h);
    // Longer info headers are accepted, but only their first 40 bytes are used.
    if (headerSize < kInfoHeaderSize || !fits(kFileHeaderSize, headerSize, file.size())) {
        why = "the bitmap's info header size " + std::to_string(headerSize) +
              " is below 40 or runs past the file";
        return false;
    }
    const auto width = static_cast<std::int32_t>(le32(h + 4));
    const auto height = static_cast<std::int32_t>(le32(h + 8));
    const std::uint16_t planes = le16(h + 12);
    const std::uint16_t bitCount = le16(h + 14);
    const std::uint32_t compression = le32(h + 16);
    const std::uint32_t coloursUsed = le32(h + 32);
    // The height may be negative, which marks rows stored top to bottom. Bounding it here also
    // makes the negation below sound, as the lowest 32-bit value has no positive counterpart.
    if (width <= 0 || width > kMaxBitmapSide || height == 0 || height < -kMaxBitmapSide ||
        height > kMaxBitmapSide) {
        why = "the bitmap's size " + std::to_string(width) + " x " + std::to_string(height) +
              " is not one of 1 to 32767 pixels a side";
        return false;
    }
    if (planes != 1 || compression != BI_RGB) {
        why = "the bitmap has " + std::to_string(planes) + " planes and compression " +
              std::to_string(compression) + "; only one plane, uncompressed, is shown";
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        why = "the bitmap has " + std::to_string(bitCount) + " bits per pixel";
        return false;
    }
    // Palettes are read for the indexed depths only; the others take their
    // colours from the pixels.
    std::uint32_t paletteEntries = 0;
    if (bitCount <= 8) {
        const std::uint32_t most = 1U << bitCount;
        // A count of 0 means a full palette: 16 entries at 4 bits per pixel, 256 at 8.
        paletteEntries = coloursUsed == 0 ? most : coloursUsed;
        if (paletteEntries > most) {
            why = "the bitmap's palette has " + std::to_string(coloursUsed) +
                  " colours, more than " + std::to_string(most) + " for " +
                  std::to_string(bitCount) + " bits per pixel";
            return false;
        }
    }
    // The palette starts after the header's stated size, not after the 40 bytes used here.
    const std::uint64_t paletteOffset = kFileHeaderSize + std::uint64_t{headerSize};
    const std::uint64_t paletteBytes = std::uint64_t{paletteEntries} * sizeof(RGBQUAD);
    if (!fits(paletteOffset, paletteBytes, file.size())) {
        why = "the bitmap's palette runs past the end of the file";
        return false;
    }
    const std::int32_t rows = height < 0 ? -height : height;
    // Rows are padded to whole 32-bit units. Ten pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    const std::uint64_t rowBytes =
        (std::uint64_t{static_cast<std::uint32_t>(width)} * bitCount + 31) / 32 * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint32_t>(rows);
    // A gap between palette and pixels is allowed; an overlap is not.
    if (bitsOffset < paletteOffset + paletteBytes || !fits(bitsOffset, pixelBytes, file.size())) {
        why = "the bitmap's pixel data (" + std::to_string(pixelBytes) + " bytes at offset " +
              std::to_string(bitsOffset) + ") does not lie within its " +
              std::to_string(file.size()) + " bytes after its headers";
        return false;
    }

    dib = DibView{};
    std::memcpy(&dib.info.header, h, kInfoHeaderSize);
    // The copied header may state a longer size, but its extra fields were not copied. Left as it
    // was, the size would make GDI look for the palette in the wrong place.
    dib.info.header.biSize = kInfoHeaderSize;
    std::memcpy(dib.info.palette, p + paletteOffset, paletteBytes);
    dib.bits = p + bitsOffset;
    dib.width = width;
    // Always positive, for layout; the copied header keeps the sign, which tells GDI the order of
    // the rows.
    dib.height = rows;
    return true;
}

bool readIconFile(Bytes file, std::vector<IconImage>& images, std::string& why) {
    std::vector<format::IconFileImage> listed;
    if (!format::readIconFile(file, listed, why)) {
        return false;
    }
    // Cleared only after the file has been read, so a refused file leaves the caller's list alone.
    images.clear();
    for (const format::IconFileImage& image : listed) {
        // A size byte of 0 stands for 256 pixels.
        images.push_back(IconImage{image.bytes, image.width == 0 ? 256 : image.width,
                                   image.height == 0 ? 256 : image.height});
    }
    return true;
}

// The list must not be empty. Only widths are compared, and of two equally near the larger wins:
// for size 24, images of 16 and 32 are both 8 away, and 32 is taken. Among equal widths the first
// stays.
const IconImage& iconImageFor(const std::vector<IconImage>& images, int size) {
    const IconImage* best = &images.front();
    auto distance = [size](const IconImage& image) {
        return image.width > size ? image.width - size : size - image.width;
    };
    for (const IconImage& image : images) {
        if (distance(image) < distance(*best) ||
            (distance(image) == distance(*best) && image.width > best->width)) {
            best = &image;
        }
    }
    return *best;
}

// The caller owns the icon and must destroy it; the result is null when the system can't make one.
HICON createIcon(const IconImage& image) {
    // The system takes the bytes as not const but only reads them.
    auto* bytes = const_cast<std::uint8_t*>(image.bytes.data());
    // TRUE asks for an icon rather than a cursor, and 0x00030000 is the format version this call
    // expects.
    return CreateIconFromResourceEx(bytes, static_cast<DWORD>(image.bytes.size()), TRUE, 0x00030000,
                                    image.width, image.height, LR_DEFAULTCOLOR);
}

} // namespace forms
