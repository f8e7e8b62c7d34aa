/*
 * Answers look-ups on a read or built model by linear scans over its vectors. The typed getters
 * share one path: the kind's table turns a meaning into a code, the code finds a property, and the
 * property's variant gives the value or nothing.
 */
#include "format/model.h"

namespace format {
namespace {

// A missing property and one holding another alternative both give nullopt, so a caller cannot
// tell them apart.
template <class T> std::optional<T> valueAs(const Property* property) {
    if (property == nullptr) {
        return std::nullopt;
    }
    if (const T* value = std::get_if<T>(&property->value)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace

// With a repeated code the first one wins. The pointer goes into the properties vector and dies
// when that reallocates.
const Property* Object::find(std::uint8_t code) const {
    for (const Property& property : properties) {
        if (property.code == code) {
            return &property;
        }
    }
    return nullptr;
}

const Property* Object::find(Prop meaning) const {
    if (meaning == Prop::Open) {
        return nullptr;
    }
    for (const PropertyInfo& info : propertiesOf(kind)) {
        // The first row with this meaning decides, even when the record lacks its code.
        if (info.meaning == meaning) {
            return find(info.code);
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> Object::number(Prop meaning) const {
    return valueAs<std::uint32_t>(find(meaning));
}

std::optional<std::string_view> Object::text(Prop meaning) const {
    return valueAs<std::string_view>(find(meaning));
}

std::optional<Rect> Object::rect() const {
    return valueAs<Rect>(find(Prop::Rect));
}

std::optional<FontRecord> Object::font() const {
    return valueAs<FontRecord>(find(Prop::Font));
}

std::optional<Picture> Object::picture(Prop meaning) const {
    return valueAs<Picture>(find(meaning));
}

// The form is not searched, only the control list.
const Object* Description::control(std::uint8_t index) const {
    for (const Object& object : controls) {
        if (object.index == index) {
            return &object;
        }
    }
    return nullptr;
}

} // namespace format
