// The window description's fixed codes: object kinds, value encodings, the
// list markers and the per-kind property tables (properties.def).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace format {

// Object kinds, by their kind code.
enum class Kind : std::uint8_t {
    PictureBox = 0x00,
    PushButton = 0x04,
    Form = 0x0D,
};

// How a property value is stored; the encoding fixes the value's width,
// outright or through a length inside the value.
enum class Encoding : std::uint8_t {
    Byte,      // 1 byte
    Word,      // 2 bytes
    Long,      // 4 bytes
    Colour,    // 4 bytes: high bit set = system colour by low byte, else 0x00BBGGRR
    Text,      // 16-bit length n, n characters, NUL
    RectLongs, // left, top, width, height as 32-bit values
    RectWords, // left, top, width, height as 16-bit values
    Picture,   // 32-bit block length b, then b bytes of picture block
    Font,      // font record
};

// What a property means to the run time. Prop::Open marks stored values whose
// meaning is not fixed: they are kept and written back, and nothing reads them.
enum class Prop : std::uint8_t {
    Open,
    Caption,
    Rect, // the form's client rectangle, a control's rectangle
    BorderStyle,
    MaxButton,
    MinButton,
    ShowInTaskbar,
    BackColor,
    ForeColor,
    Icon,
    Picture,
    Font,
    TabIndex,
};

struct PropertyInfo {
    Kind kind;
    std::uint8_t code;
    std::uint8_t group; // 1 or 2
    Encoding encoding;
    Prop meaning;
};

// Bytes of the description head and the list markers.
inline constexpr std::uint8_t kLeadByte = 0xFF;
inline constexpr std::uint8_t kHeadBytes[4] = {0xCC, 0x2D, 0x00, 0x03};
inline constexpr std::size_t kHeadSize = 9; // lead byte, head bytes, rest length
inline constexpr std::uint8_t kGroupEnd = 0xFF;
inline constexpr std::uint8_t kListOpen = 0x01;
inline constexpr std::uint8_t kListClose = 0x02;
inline constexpr std::uint8_t kListNext = 0x03;
inline constexpr std::uint8_t kDescriptionEnd = 0x04;

// The picture block's magic, "lt" and two zero bytes, and the bytes that the
// block adds in front of its payload (magic and payload length).
inline constexpr std::uint8_t kPictureMagic[4] = {0x6C, 0x74, 0x00, 0x00};
inline constexpr std::uint32_t kPictureBlockOverhead = 8;

inline constexpr std::uint8_t kFontRecordVersion = 1;

// True for the kind codes this format knows.
bool isKnownKind(std::uint8_t kindCode);

// The property table of a kind, in stored order (group 1, then group 2).
std::span<const PropertyInfo> propertiesOf(Kind kind);

// The table row for a code in a kind, or nullptr when the kind has no such code.
const PropertyInfo* findProperty(Kind kind, std::uint8_t code);

// Names for messages and dumps.
std::string_view kindName(Kind kind);
std::string_view encodingName(Encoding encoding);
std::string_view propName(Prop prop);

} // namespace format
