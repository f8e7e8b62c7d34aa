// The in-memory model of a window description: the form and its controls with
// their typed properties. The model does not own its texts or pictures: after
// reading they are views into the description's bytes, so a picture of any
// size costs nothing to read and is drawn straight from where it is stored.
#pragma once

#include "codes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace format {

using ByteSpan = std::span<const std::uint8_t>;

// A rectangle in twips: a form's client rectangle (32-bit values on disk) or a
// control's rectangle (16-bit values on disk).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct FontRecord {
    std::uint8_t version = kFontRecordVersion;
    std::uint16_t charset = 0;
    std::uint8_t style = 0; // style flags; 0 = none set
    std::uint16_t weight = 400;
    std::uint32_t size = 0; // in 1/10000 point: 82500 is 8.25 pt
    std::string_view face;
    friend bool operator==(const FontRecord&, const FontRecord&) = default;
};

// A picture: the payload of a picture block, one complete image file (ICO or
// BMP), as a view of its bytes.
struct Picture {
    ByteSpan bytes;
    friend bool operator==(const Picture& a, const Picture& b) {
        return a.bytes.size() == b.bytes.size() &&
               (a.bytes.data() == b.bytes.data() ||
                std::equal(a.bytes.begin(), a.bytes.end(), b.bytes.begin()));
    }
};

// A property value. Byte, Word, Long and Colour values are all held as a
// 32-bit number; the kind's table says how wide it is stored.
using Value = std::variant<std::uint32_t, std::string_view, Rect, FontRecord, Picture>;

struct Property {
    std::uint8_t code = 0;
    Value value;
    friend bool operator==(const Property&, const Property&) = default;
};

struct Object {
    std::uint8_t index = 0;
    std::string_view name;
    Kind kind = Kind::Form;
    std::vector<Property> properties; // stored order: group 1, then group 2

    // Where the record stood in the description it was read from (offset of
    // its record-length field, and its record length); 0 in a built model.
    std::size_t offset = 0;
    std::uint32_t length = 0;

    // The property with this code, or nullptr.
    const Property* find(std::uint8_t code) const;
    // The property that the kind's table gives this meaning, or nullptr.
    // Not for Prop::Open, which several codes share: look those up by code.
    const Property* find(Prop meaning) const;

    // Typed look-ups by meaning; empty when the record does not hold the
    // property (the run time then uses its default for the kind).
    std::optional<std::uint32_t> number(Prop meaning) const; // Byte/Word/Long/Colour
    std::optional<std::string_view> text(Prop meaning) const;
    std::optional<Rect> rect() const;
    std::optional<FontRecord> font() const;
    std::optional<Picture> picture(Prop meaning) const; // Prop::Icon or Prop::Picture

    // Equal content; where the objects were read from does not count.
    friend bool operator==(const Object& a, const Object& b) {
        return a.index == b.index && a.name == b.name && a.kind == b.kind &&
               a.properties == b.properties;
    }
};

struct Description {
    Object form;
    std::vector<Object> controls; // front-most first
    friend bool operator==(const Description&, const Description&) = default;

    // The control with this object index, or nullptr.
    const Object* control(std::uint8_t index) const;
};

} // namespace format
