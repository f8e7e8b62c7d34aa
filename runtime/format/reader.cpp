#include "format/reader.h"

#include <bitset>
#include <string>

namespace format {
namespace {

// A position in the bytes with a limit: the end of the data, or the end of the
// record being read. Every read goes through take(), the one range check; the
// first error sticks, with its offset, and later reads yield zeros without
// moving.
class Cursor {
public:
    explicit Cursor(ByteSpan bytes) : data_(bytes.data()), size_(bytes.size()), end_(size_) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return size_; }
    bool ok() const { return !error_.has_value(); }

    // Reads from here on may not pass `end` (at most the data's end); one
    // that would is refused with `overrun`.
    void limit(std::size_t end, ErrorCode overrun) {
        end_ = end;
        overrun_ = overrun;
    }
    void unlimit() { limit(size_, ErrorCode::Truncated); }

    void seek(std::size_t pos) {
        if (ok()) {
            pos_ = pos;
        }
    }

    std::uint8_t u8() {
        const std::uint8_t* p = take(1);
        return p == nullptr ? 0 : p[0];
    }
    std::uint16_t u16() {
        const std::uint8_t* p = take(2);
        return p == nullptr ? 0 : static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t u32() {
        const std::uint8_t* p = take(4);
        if (p == nullptr) {
            return 0;
        }
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    ByteSpan bytes(std::size_t n) {
        const std::uint8_t* p = take(n);
        return p == nullptr ? ByteSpan() : ByteSpan(p, n);
    }
    std::string_view chars(std::size_t n) {
        const ByteSpan span = bytes(n);
        return std::string_view(reinterpret_cast<const char*>(span.data()), span.size());
    }

    // The object whose record is being read, named in errors.
    void enterObject(std::uint8_t index) {
        inObject_ = true;
        objectIndex_ = index;
        objectName_ = {};
    }
    void nameObject(std::string_view name) { objectName_ = name; }
    void leaveObject() { inObject_ = false; }

    // Records the first error; later ones are dropped.
    void fail(ErrorCode code, std::size_t offset, std::string detail) {
        if (!ok()) {
            return;
        }
        Error error;
        error.code = code;
        error.offset = offset;
        error.inObject = inObject_;
        error.objectIndex = objectIndex_;
        error.objectName = std::string(objectName_);
        error.detail = std::move(detail);
        error_ = std::move(error);
    }
    Error error() const { return *error_; }

private:
    // The range check: n more bytes lie before the limit. pos_ <= end_ always
    // holds, so end_ - pos_ cannot wrap.
    const std::uint8_t* take(std::size_t n) {
        if (!ok()) {
            return nullptr;
        }
        if (n > end_ - pos_) {
            const bool inRecord = overrun_ == ErrorCode::RecordOverrun;
            fail(overrun_, pos_,
                 "needs " + std::to_string(n) + " bytes, " + std::to_string(end_ - pos_) +
                     " left before the end of the " + (inRecord ? "record" : "data") + " at " +
                     std::to_string(end_));
            return nullptr;
        }
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_;
    ErrorCode overrun_ = ErrorCode::Truncated;
    bool inObject_ = false;
    std::uint8_t objectIndex_ = 0;
    std::string_view objectName_;
    std::optional<Error> error_;
};

// The smallest record: length field, index, empty name (length and NUL), kind
// and two empty groups.
constexpr std::uint32_t kMinRecordLength = 4 + 1 + 3 + 1 + 1 + 1;

class Reader {
public:
    explicit Reader(ByteSpan bytes) : cur_(bytes) {}

    Result<Description> run(ReadMode mode) {
        Description description;
        readHead();
        readRecord(description.form, RecordRole::Form, ReadMode::Full);
        expectMarker(kListOpen, "the control list to open");
        // A control record, then 0x03 and another, until 0x02 closes the list.
        while (cur_.ok()) {
            Object& control = description.controls.emplace_back();
            readRecord(control, RecordRole::Control, mode);
            const std::size_t at = cur_.pos();
            const std::uint8_t marker = cur_.u8();
            if (!cur_.ok() || marker == kListClose) {
                break;
            }
            if (marker != kListNext) {
                cur_.fail(ErrorCode::BadListMarker, at,
                          "found " + hexByte(marker) + ", expected 0x03 (a further control) or "
                                                       "0x02 (the control list closes)");
            }
        }
        expectMarker(kDescriptionEnd, "the description to end");
        if (cur_.ok() && cur_.pos() != cur_.size()) {
            cur_.fail(ErrorCode::TrailingBytes, cur_.pos(),
                      std::to_string(cur_.size() - cur_.pos()) +
                          " bytes after the final 0x04, expected none");
        }
        if (!cur_.ok()) {
            return cur_.error();
        }
        return description;
    }

private:
    enum class RecordRole { Form, Control };

    // Lead byte, head bytes, and the rest length, which counts itself and
    // every byte after it.
    void readHead() {
        const std::uint8_t lead = cur_.u8();
        if (cur_.ok() && lead != kLeadByte) {
            cur_.fail(ErrorCode::BadLeadByte, 0, "found " + hexByte(lead) + ", expected 0xFF");
        }
        for (const std::uint8_t expected : kHeadBytes) {
            const std::size_t at = cur_.pos();
            const std::uint8_t found = cur_.u8();
            if (cur_.ok() && found != expected) {
                cur_.fail(ErrorCode::BadHead, at,
                          "found " + hexByte(found) + ", expected " + hexByte(expected) +
                              " (head CC 2D 00 03)");
            }
        }
        const std::size_t at = cur_.pos();
        const std::uint32_t rest = cur_.u32();
        if (cur_.ok() && rest != cur_.size() - at) {
            cur_.fail(ErrorCode::BadRestLength, at,
                      "rest length " + std::to_string(rest) + ", expected " +
                          std::to_string(cur_.size() - at) + " (total length " +
                          std::to_string(cur_.size()) + " - 5)");
        }
    }

    void expectMarker(std::uint8_t expected, const char* meaning) {
        const std::size_t at = cur_.pos();
        const std::uint8_t found = cur_.u8();
        if (cur_.ok() && found != expected) {
            cur_.fail(ErrorCode::BadListMarker, at,
                      "found " + hexByte(found) + ", expected " + hexByte(expected) + " (" +
                          meaning + ")");
        }
    }

    // An object record at the cursor: length, index, name, kind and, in full,
    // both property groups; in outline the properties are passed over.
    void readRecord(Object& object, RecordRole role, ReadMode mode) {
        const std::size_t start = cur_.pos();
        const std::uint32_t length = cur_.u32();
        if (!cur_.ok()) {
            return;
        }
        object.offset = start;
        object.length = length;
        if (length < kMinRecordLength) {
            cur_.fail(ErrorCode::BadRecordLength, start,
                      "record length " + std::to_string(length) + ", expected at least " +
                          std::to_string(kMinRecordLength));
            return;
        }
        if (length > cur_.size() - start) {
            cur_.fail(ErrorCode::Truncated, start,
                      "record of " + std::to_string(length) + " bytes runs past the end of the " +
                          "data at " + std::to_string(cur_.size()));
            return;
        }
        const std::size_t end = start + length;
        cur_.limit(end, ErrorCode::RecordOverrun);

        const std::size_t indexAt = cur_.pos();
        object.index = cur_.u8();
        cur_.enterObject(object.index);
        if (role == RecordRole::Form && object.index != 0) {
            cur_.fail(ErrorCode::BadFormRecord, indexAt,
                      "the form's object index is " + std::to_string(object.index) +
                          ", expected 0");
        } else if (seen_.test(object.index)) {
            cur_.fail(ErrorCode::DuplicateIndex, indexAt,
                      "object index " + std::to_string(object.index) +
                          " is held by an earlier object");
        }
        seen_.set(object.index);

        object.name = readText();
        cur_.nameObject(object.name);

        const std::size_t kindAt = cur_.pos();
        const std::uint8_t kind = cur_.u8();
        if (cur_.ok() && !isKnownKind(kind)) {
            cur_.fail(ErrorCode::UnknownKind, kindAt,
                      "kind code " + hexByte(kind) +
                          ", expected 0x0D (form), 0x04 (push button) or 0x00 (picture box)");
        }
        object.kind = static_cast<Kind>(kind);
        if (cur_.ok() && role == RecordRole::Form && object.kind != Kind::Form) {
            cur_.fail(ErrorCode::BadFormRecord, kindAt,
                      "the first record is a " + std::string(kindName(object.kind)) +
                          ", expected a form (0x0D)");
        }
        if (cur_.ok() && role == RecordRole::Control && object.kind == Kind::Form) {
            cur_.fail(ErrorCode::BadFormRecord, kindAt,
                      "a form record in the control list, expected a control");
        }

        if (mode == ReadMode::Full) {
            object.properties.reserve(propertiesOf(object.kind).size());
            readGroup(object, 1);
            readGroup(object, 2);
            if (cur_.ok() && cur_.pos() != end) {
                cur_.fail(ErrorCode::BadRecordLength, start,
                          "record length " + std::to_string(length) +
                              ", but the second group ends after " +
                              std::to_string(cur_.pos() - start) + " bytes");
            }
        } else {
            cur_.seek(end);
        }
        cur_.unlimit();
        cur_.leaveObject();
    }

    // Properties until the code byte 0xFF; codes rise strictly and belong to
    // this group of the kind's table.
    void readGroup(Object& object, std::uint8_t group) {
        int previous = -1;
        while (cur_.ok()) {
            const std::size_t codeAt = cur_.pos();
            const std::uint8_t code = cur_.u8();
            if (!cur_.ok() || code == kGroupEnd) {
                return;
            }
            const PropertyInfo* info = findProperty(object.kind, code);
            if (info == nullptr) {
                cur_.fail(ErrorCode::UnknownProperty, codeAt,
                          "code " + hexByte(code) + " is not a " +
                              std::string(kindName(object.kind)) + " property");
                return;
            }
            if (info->group != group) {
                cur_.fail(ErrorCode::WrongGroup, codeAt,
                          "code " + hexByte(code) + " belongs to group " +
                              std::to_string(info->group) + ", found in group " +
                              std::to_string(group));
                return;
            }
            if (code <= previous) {
                cur_.fail(ErrorCode::CodesNotRising, codeAt,
                          "code " + hexByte(code) + " after code " +
                              hexByte(static_cast<std::uint8_t>(previous)) +
                              ", expected a higher code or 0xFF");
                return;
            }
            previous = code;
            Value value = readValue(info->encoding);
            if (cur_.ok()) {
                object.properties.push_back(Property{code, std::move(value)});
            }
        }
    }

    Value readValue(Encoding encoding) {
        switch (encoding) {
        case Encoding::Byte:
            return std::uint32_t{cur_.u8()};
        case Encoding::Word:
            return std::uint32_t{cur_.u16()};
        case Encoding::Long:
        case Encoding::Colour:
            return cur_.u32();
        case Encoding::Text:
            return readText();
        case Encoding::RectLongs: {
            Rect rect;
            rect.left = static_cast<std::int32_t>(cur_.u32());
            rect.top = static_cast<std::int32_t>(cur_.u32());
            rect.width = static_cast<std::int32_t>(cur_.u32());
            rect.height = static_cast<std::int32_t>(cur_.u32());
            return rect;
        }
        case Encoding::RectWords: {
            Rect rect;
            rect.left = static_cast<std::int16_t>(cur_.u16());
            rect.top = static_cast<std::int16_t>(cur_.u16());
            rect.width = static_cast<std::int16_t>(cur_.u16());
            rect.height = static_cast<std::int16_t>(cur_.u16());
            return rect;
        }
        case Encoding::Picture:
            return readPicture();
        case Encoding::Font:
            return readFont();
        }
        return std::uint32_t{0};
    }

    // A 16-bit length n, n characters and a NUL that n does not count.
    std::string_view readText() {
        const std::uint16_t length = cur_.u16();
        const std::string_view text = cur_.chars(length);
        const std::size_t nulAt = cur_.pos();
        const std::uint8_t nul = cur_.u8();
        if (cur_.ok() && nul != 0) {
            cur_.fail(ErrorCode::MissingNul, nulAt,
                      "found " + hexByte(nul) + " after a text of " + std::to_string(length) +
                          " characters, expected its NUL");
        }
        return text;
    }

    // Block length b, then b bytes: magic, payload length b - 8, payload.
    Picture readPicture() {
        const std::size_t blockAt = cur_.pos();
        const std::uint32_t block = cur_.u32();
        if (cur_.ok() && block < kPictureBlockOverhead) {
            cur_.fail(ErrorCode::BadPictureBlock, blockAt,
                      "block length " + std::to_string(block) + ", expected at least 8");
        }
        const std::size_t magicAt = cur_.pos();
        const ByteSpan magic = cur_.bytes(4);
        if (cur_.ok() && !std::equal(magic.begin(), magic.end(), std::begin(kPictureMagic))) {
            cur_.fail(ErrorCode::BadPictureMagic, magicAt,
                      "found " + hexByte(magic[0]) + " " + hexByte(magic[1]) + " " +
                          hexByte(magic[2]) + " " + hexByte(magic[3]) +
                          ", expected 6C 74 00 00");
        }
        const std::size_t payloadLengthAt = cur_.pos();
        const std::uint32_t payloadLength = cur_.u32();
        if (cur_.ok() && payloadLength != block - kPictureBlockOverhead) {
            cur_.fail(ErrorCode::BadPictureBlock, payloadLengthAt,
                      "payload length " + std::to_string(payloadLength) + ", expected " +
                          std::to_string(block - kPictureBlockOverhead) + " (block length " +
                          std::to_string(block) + " - 8)");
        }
        return Picture{cur_.bytes(payloadLength)};
    }

    FontRecord readFont() {
        FontRecord font;
        const std::size_t versionAt = cur_.pos();
        font.version = cur_.u8();
        if (cur_.ok() && font.version != kFontRecordVersion) {
            cur_.fail(ErrorCode::BadFontRecord, versionAt,
                      "font record version " + std::to_string(font.version) + ", expected 1");
        }
        font.charset = cur_.u16();
        font.style = cur_.u8();
        font.weight = cur_.u16();
        font.size = cur_.u32();
        const std::uint8_t faceLength = cur_.u8();
        font.face = cur_.chars(faceLength);
        return font;
    }

    Cursor cur_;
    std::bitset<256> seen_;
};

} // namespace

Result<Description> read(ByteSpan bytes, ReadMode mode) { return Reader(bytes).run(mode); }

} // namespace format
