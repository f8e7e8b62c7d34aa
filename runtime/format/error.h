// Errors of the reader and the writer, and the Result that carries a value or
// an error. Nothing in this library throws for bad input: every refusal is an
// Error naming what was wrong and the byte offset where it was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace format {

enum class ErrorCode : std::uint8_t {
    Truncated,       // a field runs past the end of the data
    BadLeadByte,     // byte 0 is not 0xFF
    BadHead,         // head bytes are not CC 2D 00 03
    BadRestLength,   // rest length is not total length - 5
    BadRecordLength, // a record's length disagrees with its contents
    RecordOverrun,   // a value or the group end lies past the record's end
    UnknownKind,     // a kind code the format does not know
    UnknownProperty, // a code that is not in the kind's table
    CodesNotRising,  // codes within a group do not rise strictly
    WrongGroup,      // a code that belongs to the other group
    MissingNul,      // a counted text or name without its closing NUL
    BadPictureBlock, // block length is not payload length + 8
    BadPictureMagic, // picture block magic is not 6C 74 00 00
    BadFontRecord,   // font record version is not 1
    DuplicateIndex,  // two objects share an object index
    BadFormRecord,   // the first record is not a form / index 0, or a control is a form
    BadListMarker,   // a list marker where another byte was expected, or no control
    TrailingBytes,   // bytes after the final 0x04
    // Writer only: a model that cannot be written.
    BadValue,          // a value whose type does not fit the code's encoding
    ValueTooLarge,     // a number or length that does not fit its field
    DuplicateProperty, // a code given twice in one object
};

struct Error {
    ErrorCode code = ErrorCode::Truncated;
    std::size_t offset = 0;       // byte offset in the description (writer: 0)
    bool hasOffset = true;        // false for the writer's errors
    std::uint8_t objectIndex = 0; // the object being read or written, when known
    bool inObject = false;        // whether objectIndex is meaningful
    std::string objectName;       // the object's name, when known
    std::string detail;           // what was found and what was expected

    // One line for people: "offset 0x4D8 (1240), object 3 "Exit": unknown
    // property: code 0x2A is not a push button property". Without an offset
    // (the writer) it begins with "object 3 ...".
    std::string describe() const;
};

std::string_view errorCodeName(ErrorCode code);

// A byte as error details name it: "0x2A".
std::string hexByte(std::uint8_t value);

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

} // namespace format
