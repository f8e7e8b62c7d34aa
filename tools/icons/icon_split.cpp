// zorv-icon-split: lays an icon file out as the executable's icon resources.
// Each image of the file becomes one RT_ICON resource (its bytes unchanged),
// numbered from a first id on, and the group directory (RT_GROUP_ICON) names
// them by those ids. The group entries take planes and bit count from the
// images' own headers, since an icon file's directory may leave them 0.
//
//   zorv-icon-split --icon <ico file> --first-id <id> --out-dir <dir>
// writes <dir>/icon-<n>.bin for the n-th image of the file (from 1) and
// <dir>/group.bin.

#include "common/files.h"
#include "format/bytes.h"
#include "format/icon_file.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

struct Image {
    std::uint8_t width, height, colourCount;
    std::uint16_t planes, bitCount;
    format::ByteSpan bytes;
};

constexpr std::uint32_t kInfoHeaderSize = 40;

// The images of an icon file, or an error message. Each image must start with
// a 40-byte bitmap info header, which gives the planes and bit count.
std::optional<std::vector<Image>> readIcon(const Bytes& file, std::string& error) {
    std::vector<format::IconFileImage> listed;
    if (!format::readIconFile(file, listed, error)) {
        return std::nullopt;
    }
    std::vector<Image> images;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const format::IconFileImage& image = listed[i];
        if (image.bytes.size() < kInfoHeaderSize ||
            format::le32(image.bytes.data()) != kInfoHeaderSize) {
            error = "image " + std::to_string(i + 1) + " has no 40-byte bitmap header";
            return std::nullopt;
        }
        images.push_back(Image{image.width, image.height, image.colourCount,
                               format::le16(image.bytes.data() + 12),
                               format::le16(image.bytes.data() + 14), image.bytes});
    }
    return images;
}

// GRPICONDIR: the icon directory with 14-byte entries that end in a resource id.
Bytes groupDirectory(const std::vector<Image>& images, std::uint32_t firstId) {
    Bytes out;
    put(out, 0, 2); // reserved
    put(out, 1, 2); // type: icon
    put(out, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t id = firstId;
    for (const Image& image : images) {
        put(out, image.width, 1);
        put(out, image.height, 1);
        put(out, image.colourCount, 1);
        put(out, 0, 1); // reserved
        put(out, image.planes, 2);
        put(out, image.bitCount, 2);
        put(out, static_cast<std::uint32_t>(image.bytes.size()), 4);
        put(out, id++, 2);
    }
    return out;
}

int usage() {
    std::cerr << "usage: zorv-icon-split --icon <ico file> --first-id <id> --out-dir <dir>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string iconPath;
    std::string outDir;
    std::uint32_t firstId = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--icon") {
            iconPath = value;
        } else if (option == "--out-dir") {
            outDir = value;
        } else if (option == "--first-id") {
            try {
                firstId = static_cast<std::uint32_t>(std::stoul(value));
            } catch (const std::exception&) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (argc != 7 || iconPath.empty() || outDir.empty() || firstId == 0 || firstId > 0xFFFF) {
        return usage();
    }

    const auto file = tools::readFile(iconPath);
    if (!file) {
        std::cerr << "zorv-icon-split: cannot read " << iconPath << "\n";
        return 1;
    }
    std::string error;
    const auto images = readIcon(*file, error);
    if (!images) {
        std::cerr << "zorv-icon-split: " << iconPath << ": " << error << "\n";
        return 1;
    }
    if (firstId + images->size() - 1 > 0xFFFF) {
        return usage();
    }

    for (std::size_t i = 0; i < images->size(); ++i) {
        const Image& image = (*images)[i];
        const std::string path = outDir + "/icon-" + std::to_string(i + 1) + ".bin";
        if (!tools::writeFile(path, Bytes(image.bytes.begin(), image.bytes.end()))) {
            std::cerr << "zorv-icon-split: cannot write " << path << "\n";
            return 1;
        }
    }
    if (!tools::writeFile(outDir + "/group.bin", groupDirectory(*images, firstId))) {
        std::cerr << "zorv-icon-split: cannot write " << outDir << "/group.bin\n";
        return 1;
    }
    return 0;
}
