/*
 * Turns error codes and whole errors into text for people. describe() builds one line from the
 * parts an error has, in the order offset, object, code name, detail, and adds a separator only
 * where something stands before it.
 */
#include "format/error.h"

namespace format {

std::string_view errorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Truncated:
        return "truncated";
    case ErrorCode::BadLeadByte:
        return "bad lead byte";
    case ErrorCode::BadHead:
        return "bad head";
    case ErrorCode::BadRestLength:
        return "bad rest length";
    case ErrorCode::BadRecordLength:
        return "bad record length";
    case ErrorCode::RecordOverrun:
        return "record overrun";
    case ErrorCode::UnknownKind:
        return "unknown kind";
    case ErrorCode::UnknownProperty:
        return "unknown property";
    case ErrorCode::CodesNotRising:
        return "codes not rising";
    case ErrorCode::WrongGroup:
        return "wrong group";
    case ErrorCode::MissingNul:
        return "missing NUL";
    case ErrorCode::BadPictureBlock:
        return "bad picture block";
    case ErrorCode::BadPictureMagic:
        return "bad picture magic";
    case ErrorCode::BadFontRecord:
        return "bad font record";
    case ErrorCode::DuplicateIndex:
        return "duplicate object index";
    case ErrorCode::BadFormRecord:
        return "bad form record";
    case ErrorCode::BadListMarker:
        return "bad list marker";
    case ErrorCode::TrailingBytes:
        return "trailing bytes";
    case ErrorCode::BadValue:
        return "bad value";
    case ErrorCode::ValueTooLarge:
        return "value too large";
    case ErrorCode::DuplicateProperty:
        return "duplicate property";
    }
    return "unknown error";
}

namespace {

// "0x" and the value in upper-case hex digits, at least `digits` of them.
std::string hex(std::size_t value, std::size_t digits) {
    std::string text;
    // Takes the lowest digit first and puts each next one in front: 1240 gives 8, D, 4 and so
    // "4D8". The size test pads with zeros, so hexByte(0) is "0x00" and offset 0 still shows a
    // digit.
    while (value != 0 || text.size() < digits) {
        text.insert(text.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    }
    return "0x" + text;
}

} // namespace

std::string hexByte(std::uint8_t value) {
    return hex(value, 2);
}

std::string Error::describe() const {
    std::string line;
    if (hasOffset) {
        line = "offset " + hex(offset, 1) + " (" + std::to_string(offset) + ")";
    }
    if (inObject) {
        // Writer errors carry no offset, so the object then opens the line without a comma.
        line += line.empty() ? "object " : ", object ";
        line += std::to_string(objectIndex);
        if (!objectName.empty()) {
            line += " \"";
            line += objectName;
            line += '"';
        }
    }
    // With neither offset nor object the line starts straight at the code name.
    line += line.empty() ? "" : ": ";
    line += errorCodeName(code);
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    return line;
}

} // namespace format
