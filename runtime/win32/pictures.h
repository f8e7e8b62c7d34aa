// The two image files a description carries, checked against their bytes:
// a bitmap file (a picture box's picture) and an icon file (a form's icon).
// Neither is copied: the views point into the description.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace forms {

using Bytes = std::span<const std::uint8_t>;

// An uncompressed device-independent bitmap, ready for SetDIBitsToDevice:
// its info header and palette copied into an aligned BITMAPINFO, its pixel
// rows left where they are.
struct DibView {
    struct Info {
        BITMAPINFOHEADER header;
        RGBQUAD palette[256];
    } info{};
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0; // rows, whichever way they run

    const BITMAPINFO* bitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
};

// Reads a bitmap file. Refuses (false, with the reason in `why`) a file whose
// headers don't fit, that isn't uncompressed 1, 4, 8, 16, 24 or 32 bits per
// pixel, or whose palette or pixel rows would run past its last byte.
bool readBitmapFile(Bytes file, DibView& dib, std::string& why);

// One image of an icon file: its bytes (a bitmap info header, palette,
// colour image and mask, or a PNG stream) and its size.
struct IconImage {
    Bytes bytes;
    int width = 0;
    int height = 0;
};

// Reads an icon file's directory. Refuses a file that is not an icon file,
// holds no image, or whose entries point outside its bytes.
bool readIconFile(Bytes file, std::vector<IconImage>& images, std::string& why);

// The image whose width is closest to `size` pixels; of two as close, the larger.
const IconImage& iconImageFor(const std::vector<IconImage>& images, int size);

// An icon of the image's own size, so that it is never blurred by scaling;
// nullptr when the system refuses the image's bytes.
HICON createIcon(const IconImage& image);

} // namespace forms
