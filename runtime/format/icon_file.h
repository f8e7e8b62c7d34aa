// The directory of an icon file (ICO), the format of a form's icon: which
// images the file holds and where their bytes are. The run time makes the
// window's icons from it; the build lays the executable's icon resources out
// from it.
#pragma once

#include "format/model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace format {

// One image as the file's directory lists it. The bytes (a bitmap info
// header, palette, colour image and mask, or a PNG stream) are a view into
// the file. A width or height byte of 0 stands for 256 pixels.
struct IconFileImage {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colourCount = 0;
    ByteSpan bytes;
};

// Reads an icon file's directory. Refuses (false, with the reason in `why`) a
// file that is not an icon file, holds no image, or whose entries point
// outside its bytes.
bool readIconFile(ByteSpan file, std::vector<IconFileImage>& images, std::string& why);

} // namespace format
