/*
 * Lays a Description out as the byte format that the reader parses. Checks that span several
 * objects run first; then the form and the controls are appended in order to one growing buffer,
 * each property being checked as its record is written. Length fields go in as zero and are
 * patched once the bytes they count are present. The first failure travels back as an Error value,
 * and the partly filled buffer is dropped with the Writer.
 */
#include "format/writer.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <string>

namespace format {
namespace {

// Appends little-endian fields to the description being laid out.
class Out {
public:
    // Open to the Writer, which takes its size to mark where a field starts and to work out
    // lengths.
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t value) { bytes.push_back(value); }
    // The low byte goes first, and u32 likewise sends its low half first: 0x12345678 is stored as
    // 78 56 34 12.
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    // Copies the bytes, so the finished description does not depend on the storage behind the
    // model's views.
    void raw(ByteSpan data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    void chars(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
    // Overwrites a 32-bit field laid out earlier.
    void patch32(std::size_t at, std::uint32_t value) {
        // All four bytes must already be laid out, since this assigns in place and does not grow
        // the buffer. The byte order matches u32: i = 0 takes the lowest eight bits.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
};

// Good for one run: the buffer is moved out on success and is not cleared after a failure.
class Writer {
public:
    Result<std::vector<std::uint8_t>> run(const Description& description) {
        // Runs before any byte is laid out, and writeRecord relies on it: it checks neither object
        // indexes nor an object's place in the list.
        if (const auto error = checkObjects(description)) {
            return *error;
        }
        out_.bytes.reserve(estimateSize(description));
        out_.u8(kLeadByte);
        out_.raw(kHeadBytes);
        // Stands at offset 5, after the lead byte and the four head bytes; the patch below uses
        // that same offset.
        out_.u32(0); // rest length, set once the size is known
        if (auto error = writeRecord(description.form)) {
            return *error;
        }
        out_.u8(kListOpen);
        for (std::size_t i = 0; i < description.controls.size(); ++i) {
            // The marker separates records, so it precedes each control but the first. The list
            // holds at least one control by now, which the reader needs because it expects a
            // record straight after the opening marker.
            if (i > 0) {
                out_.u8(kListNext);
            }
            if (auto error = writeRecord(description.controls[i])) {
                return *error;
            }
        }
        out_.u8(kListClose);
        out_.u8(kDescriptionEnd);
        // Leaves out the lead byte and the head but counts the field's own four bytes: a
        // description of 105 bytes stores 100.
        const std::size_t rest = out_.bytes.size() - 5;
        // Records that each fit 32 bits can still add up to more, so the total needs its own
        // check.
        if (rest > std::numeric_limits<std::uint32_t>::max()) {
            return fail(ErrorCode::ValueTooLarge, nullptr,
                        "the description's rest length " + std::to_string(rest) +
                            " does not fit 32 bits");
        }
        // Has to follow the last marker, because the rest length counts that too.
        out_.patch32(5, static_cast<std::uint32_t>(rest));
        return std::move(out_.bytes);
    }

private:
    // Errors here carry no offset, since the fault lies in the model and not at a place in some
    // bytes. A null object stands for a fault of the description as a whole. The name is copied
    // into a string, so the error does not rely on the model's view.
    static Error fail(ErrorCode code, const Object* object, std::string detail) {
        Error error;
        error.code = code;
        error.hasOffset = false;
        if (object != nullptr) {
            error.inObject = true;
            error.objectIndex = object->index;
            error.objectName = std::string(object->name);
        }
        error.detail = std::move(detail);
        return error;
    }

    // What the layout of objects needs: a form with index 0 first, at least
    // one control, no control that is a form, no index twice.
    static std::optional<Error> checkObjects(const Description& description) {
        const Object& form = description.form;
        if (form.kind != Kind::Form || form.index != 0) {
            return fail(ErrorCode::BadFormRecord, &form,
                        "the first object must be a form with object index 0");
        }
        if (description.controls.empty()) {
            return fail(ErrorCode::BadListMarker, &form,
                        "a form without controls: the control list holds at least one control");
        }
        // One bit for each value an 8-bit index can take.
        std::bitset<256> seen;
        // The form takes index 0, so a control with index 0 is refused as a duplicate.
        seen.set(form.index);
        for (const Object& control : description.controls) {
            // Tested before the index, so a second form with index 0 is reported as a misplaced
            // form and not as a duplicate.
            if (control.kind == Kind::Form) {
                return fail(ErrorCode::BadFormRecord, &control,
                            "a form in the control list, expected a control");
            }
            if (seen.test(control.index)) {
                return fail(ErrorCode::DuplicateIndex, &control,
                            "object index " + std::to_string(control.index) +
                                " is held by an earlier object");
            }
            seen.set(control.index);
        }
        return std::nullopt;
    }

    // Only sizes the reservation; a wrong figure would cost memory or a reallocation, not change
    // the output. The allowances are generous: a record has 11 fixed bytes beside its name, and a
    // property's fixed part is at most 17, a code and a rectangle of longs. A control named "Ok"
    // with one number counts 64 + 2 + 32 = 98.
    static std::size_t estimateSize(const Description& description) {
        std::size_t size = 64;
        auto add = [&size](const Object& object) {
            size += 64 + object.name.size();
            for (const Property& property : object.properties) {
                size += 32;
                if (const auto* picture = std::get_if<Picture>(&property.value)) {
                    size += picture->bytes.size();
                } else if (const auto* text = std::get_if<std::string_view>(&property.value)) {
                    size += text->size();
                } else if (const auto* font = std::get_if<FontRecord>(&property.value)) {
                    size += font->face.size();
                }
            }
        };
        add(description.form);
        for (const Object& control : description.controls) {
            add(control);
        }
        return size;
    }

    // Index, name, kind, both groups by rising code, with the record length
    // in front.
    std::optional<Error> writeRecord(const Object& object) {
        // Comes first because the table rows used below are chosen by kind.
        if (!isKnownKind(static_cast<std::uint8_t>(object.kind))) {
            return fail(ErrorCode::UnknownKind, &object,
                        "kind code " + hexByte(static_cast<std::uint8_t>(object.kind)));
        }
        // Each property with its table row, in stored order.
        const auto rows = propertiesOf(object.kind);
        // Holds pointers into the object's own properties, so sorting moves small pairs and leaves
        // the model untouched.
        std::vector<std::pair<std::size_t, const Property*>> order;
        order.reserve(object.properties.size());
        for (const Property& property : object.properties) {
            const PropertyInfo* info = findProperty(object.kind, property.code);
            if (info == nullptr) {
                return fail(ErrorCode::UnknownProperty, &object,
                            "code " + hexByte(property.code) + " is not a " +
                                std::string(kindName(object.kind)) + " property");
            }
            // The subtraction gives a row number only if findProperty points into the same table
            // that propertiesOf returned.
            order.emplace_back(static_cast<std::size_t>(info - rows.data()), &property);
        }
        // A model may list its properties in any order, but the reader walks the table alongside
        // the record and refuses a code that comes late. Properties from rows 5, 1 and 3 are
        // therefore written as 1, 3, 5.
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Equal rows are neighbours after the sort, so comparing each entry with the one before
        // finds every repeat. Starting at 1 also covers an empty list.
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (order[i].first == order[i - 1].first) {
                return fail(ErrorCode::DuplicateProperty, &object,
                            "code " + hexByte(order[i].second->code) + " given twice");
            }
        }

        // Remembered as an offset, which stays valid when the buffer grows.
        const std::size_t start = out_.bytes.size();
        out_.u32(0); // record length, set at the end
        out_.u8(object.index);
        if (auto error = writeText(object, object.name, "the name")) {
            return error;
        }
        out_.u8(static_cast<std::uint8_t>(object.kind));
        // Declared outside the group loop so that the second group carries on where the first one
        // stopped.
        std::size_t next = 0;
        for (const int group : {1, 2}) {
            // Stops at the first property of the other group, which works because the table lists
            // group 1 before group 2.
            for (; next < order.size() && rows[order[next].first].group == group; ++next) {
                const PropertyInfo& info = rows[order[next].first];
                out_.u8(info.code);
                if (auto error = writeValue(object, info, order[next].second->value)) {
                    return error;
                }
            }
            // Written for an empty group as well. An object with an empty name and no properties
            // thus takes 4 + 1 + 3 + 1 + 1 + 1 = 11 bytes, the shortest record the reader accepts.
            out_.u8(kGroupEnd);
        }
        // Includes the length field itself, as the reader finds the record's end by adding this
        // length to the field's offset.
        const std::size_t length = out_.bytes.size() - start;
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            return fail(ErrorCode::ValueTooLarge, &object,
                        "record length " + std::to_string(length) + " does not fit 32 bits");
        }
        out_.patch32(start, static_cast<std::uint32_t>(length));
        return std::nullopt;
    }

    // Used for object names and text properties; `what` only names the text in the error. "Ok"
    // becomes 02 00 4F 6B 00: the length leaves out the closing NUL, which the reader still
    // demands.
    std::optional<Error> writeText(const Object& object, std::string_view text, const char* what) {
        if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
            return fail(ErrorCode::ValueTooLarge, &object,
                        std::string(what) + " has " + std::to_string(text.size()) +
                            " characters, at most 65535 fit its length field");
        }
        out_.u16(static_cast<std::uint16_t>(text.size()));
        out_.chars(text);
        out_.u8(0);
        return std::nullopt;
    }

    // The table's encoding decides the layout, and the value's alternative must agree with it;
    // nothing is converted. The property's code is already in the buffer when this fails, so the
    // caller has to give up the whole description.
    std::optional<Error> writeValue(const Object& object, const PropertyInfo& info,
                                    const Value& value) {
        const auto mismatch = [&](const char* expected) {
            return fail(ErrorCode::BadValue, &object,
                        "code " + hexByte(info.code) + " is a " +
                            std::string(encodingName(info.encoding)) + ", expected " + expected +
                            " in the model");
        };
        // Takes 64-bit numbers so that an oversized picture length is reported in full.
        const auto tooWide = [&](std::uint64_t number, std::uint64_t max) {
            return fail(ErrorCode::ValueTooLarge, &object,
                        "code " + hexByte(info.code) + ": " + std::to_string(number) +
                            " does not fit a " + std::string(encodingName(info.encoding)) +
                            " (at most " + std::to_string(max) + ")");
        };
        switch (info.encoding) {
        case Encoding::Byte:
        case Encoding::Word:
        case Encoding::Long:
        case Encoding::Colour: {
            const auto* number = std::get_if<std::uint32_t>(&value);
            if (number == nullptr) {
                return mismatch("a number");
            }
            // The model holds these widths alike as 32 bits, so the range is checked before
            // narrowing: 256 cast to a byte would be stored as 0.
            if (info.encoding == Encoding::Byte) {
                if (*number > 0xFF) {
                    return tooWide(*number, 0xFF);
                }
                out_.u8(static_cast<std::uint8_t>(*number));
            } else if (info.encoding == Encoding::Word) {
                if (*number > 0xFFFF) {
                    return tooWide(*number, 0xFFFF);
                }
                out_.u16(static_cast<std::uint16_t>(*number));
            } else {
                out_.u32(*number);
            }
            return std::nullopt;
        }
        case Encoding::Text: {
            const auto* text = std::get_if<std::string_view>(&value);
            if (text == nullptr) {
                return mismatch("a text");
            }
            // The temporary string lives until the call has returned, so the pointer stays good
            // for as long as writeText uses it.
            return writeText(object, *text, ("code " + hexByte(info.code)).c_str());
        }
        case Encoding::RectLongs:
        case Encoding::RectWords: {
            const auto* rect = std::get_if<Rect>(&value);
            if (rect == nullptr) {
                return mismatch("a rectangle");
            }
            // The order of this list is the stored order, and the reader takes the four values
            // back by position.
            for (const std::int32_t v : {rect->left, rect->top, rect->width, rect->height}) {
                if (info.encoding == Encoding::RectLongs) {
                    // The cast keeps the bit pattern, so -1 goes out as FF FF FF FF and the
                    // reader's cast back to signed restores it.
                    out_.u32(static_cast<std::uint32_t>(v));
                } else if (v < std::numeric_limits<std::int16_t>::min() ||
                           v > std::numeric_limits<std::int16_t>::max()) {
                    return fail(ErrorCode::ValueTooLarge, &object,
                                "code " + hexByte(info.code) + ": rectangle value " +
                                    std::to_string(v) + " does not fit 16 bits (-32768 to 32767)");
                } else {
                    out_.u16(static_cast<std::uint16_t>(v));
                }
            }
            return std::nullopt;
        }
        case Encoding::Picture: {
            const auto* picture = std::get_if<Picture>(&value);
            if (picture == nullptr) {
                return mismatch("a picture");
            }
            const std::size_t payload = picture->bytes.size();
            // The overhead is taken off the limit and not added to the payload, so the test cannot
            // wrap, and the sum written next fits 32 bits.
            if (payload > std::numeric_limits<std::uint32_t>::max() - kPictureBlockOverhead) {
                return tooWide(payload,
                               std::numeric_limits<std::uint32_t>::max() - kPictureBlockOverhead);
            }
            // The block length counts the magic and the payload length but not itself: a payload
            // of 100 bytes gives 108 here and 100 in the second length.
            out_.u32(static_cast<std::uint32_t>(payload) + kPictureBlockOverhead);
            out_.raw(kPictureMagic);
            out_.u32(static_cast<std::uint32_t>(payload));
            out_.raw(picture->bytes);
            return std::nullopt;
        }
        case Encoding::Font: {
            const auto* font = std::get_if<FontRecord>(&value);
            if (font == nullptr) {
                return mismatch("a font record");
            }
            // The reader refuses other versions, so such a record could not be read back.
            if (font->version != kFontRecordVersion) {
                return fail(ErrorCode::BadFontRecord, &object,
                            "font record version " + std::to_string(font->version) +
                                ", expected 1");
            }
            // The face length is a single byte, and the face has no NUL after it, unlike other
            // texts.
            if (font->face.size() > 0xFF) {
                return tooWide(font->face.size(), 0xFF);
            }
            // The reader takes the eleven bytes before the face at fixed offsets, so neither order
            // nor widths may change. A face of 8 characters makes 19 bytes.
            out_.u8(font->version);
            out_.u16(font->charset);
            out_.u8(font->style);
            out_.u16(font->weight);
            out_.u32(font->size);
            out_.u8(static_cast<std::uint8_t>(font->face.size()));
            out_.chars(font->face);
            return std::nullopt;
        }
        }
        // Reached only by an encoding value outside the cases above, since each of them returns.
        return mismatch("a known encoding");
    }

    Out out_;
};

} // namespace

// The result owns its bytes, and a fresh Writer for each call means that no state carries over.
Result<std::vector<std::uint8_t>> write(const Description& description) {
    return Writer().run(description);
}

} // namespace format
