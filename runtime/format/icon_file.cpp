/*
 * Checks an icon file's header, then walks its directory and collects a view of each image's
 * bytes. Nothing is copied, so the file's bytes must outlive the images.
 */
#include "format/icon_file.h"

#include "format/bytes.h"

namespace format {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

} // namespace

bool readIconFile(ByteSpan file, std::vector<IconFileImage>& images, std::string& why) {
    if (file.size() < kDirectorySize) {
        why = "an icon file of " + std::to_string(file.size()) +
              " bytes is shorter than its directory";
        return false;
    }
    const std::uint8_t* p = file.data();
    const std::uint16_t reserved = le16(p);
    const std::uint16_t type = le16(p + 2);
    const std::uint16_t count = le16(p + 4);
    if (reserved != 0 || type != 1) {
        why = "the icon is not an icon file (reserved " + std::to_string(reserved) + ", type " +
              std::to_string(type) + ")";
        return false;
    }
    if (count == 0) {
        why = "the icon file holds no image";
        return false;
    }
    // Checked before the loop, so that each entry can be read without a further test: two entries
    // need 6 + 2 * 16 = 38 bytes.
    if (!fits(kDirectorySize, std::uint64_t{count} * kEntrySize, file.size())) {
        why = "the icon file's " + std::to_string(count) + " directory entries run past its end";
        return false;
    }
    // Refusals above leave the caller's list untouched; one inside the loop leaves the images
    // gathered so far.
    images.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + kDirectorySize + i * kEntrySize;
        const std::uint32_t size = le32(entry + 8);
        const std::uint32_t offset = le32(entry + 12);
        // fits() works in 64 bits, so a large offset plus size can't wrap round and pass.
        if (size == 0 || !fits(offset, size, file.size())) {
            why = "icon image " + std::to_string(i + 1) + " (" + std::to_string(size) +
                  " bytes at offset " + std::to_string(offset) + ") lies outside the icon file";
            return false;
        }
        images.push_back(IconFileImage{entry[0], entry[1], entry[2], file.subspan(offset, size)});
    }
    return true;
}

} // namespace format
