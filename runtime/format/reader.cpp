#include "format/reader.h"

#include "format/bytes.h"

#include <algorithm>
#include <bitset>
#include <string>

namespace format {
namespace {

// What a failed read yields: 0xFF bytes, which end a property group, so
// that every loop over a group stops at once.
constexpr std::size_t kMaxFixed = 16;
constexpr std::uint8_t kFailedBytes[kMaxFixed] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The first error of a read, and the object that errors name.
class Failure {
public:
    bool failed() const { return error_.has_value(); }
    Error error() const { return *error_; }

    void enterObject(std::uint8_t index) {
        inObject_ = true;
        objectIndex_ = index;
        objectName_ = {};
    }
    void nameObject(std::string_view name) { objectName_ = name; }
    void leaveObject() { inObject_ = false; }

    // Keeps the first error; later ones are dropped.
    [[gnu::noinline, gnu::cold]] void record(ErrorCode code, std::size_t offset,
                                             std::string detail) {
        if (failed()) {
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

    [[gnu::noinline, gnu::cold]] void overrun(ErrorCode code, std::size_t pos, std::size_t end,
                                              std::size_t n) {
        const bool inRecord = code == ErrorCode::RecordOverrun;
        record(code, pos,
               "needs " + std::to_string(n) + " bytes, " + std::to_string(end - pos) +
                   " left before the end of the " + (inRecord ? "record" : "data") + " at " +
                   std::to_string(end));
    }

private:
    std::optional<Error> error_;
    bool inObject_ = false;
    std::uint8_t objectIndex_ = 0;
    std::string_view objectName_;
};

// A position in the bytes with a limit: the end of the data, or the end of the
// record being read. Every read goes through take(), the one range check. The
// first error sticks, with its offset: the limit then drops to the position,
// so that every later read fails the same check. The cursor is a small value
// that a hot loop may copy and keep in registers; its errors go to a Failure.
class Cursor {
public:
    Cursor(ByteSpan bytes, Failure& failure)
        : data_(bytes.data()), size_(bytes.size()), end_(size_), failure_(&failure) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return size_; }
    bool ok() const { return !failure_->failed(); }

    // Reads from here on may not pass `end` (at most the data's end); one
    // that would is refused with `overrun`.
    void limit(std::size_t end, ErrorCode overrun) {
        if (ok()) {
            end_ = end;
            overrun_ = overrun;
        }
    }
    void unlimit() { limit(size_, ErrorCode::Truncated); }

    void seek(std::size_t pos) {
        if (ok()) {
            pos_ = pos;
        }
    }

    // A field of n <= kMaxFixed bytes taken at once; 0xFF bytes once the
    // cursor has failed.
    const std::uint8_t* fixed(std::size_t n) {
        const std::uint8_t* p = take(n);
        return p == nullptr ? kFailedBytes : p;
    }
    std::uint8_t u8() { return fixed(1)[0]; }
    std::uint16_t u16() { return le16(fixed(2)); }
    std::uint32_t u32() { return le32(fixed(4)); }
    ByteSpan bytes(std::size_t n) {
        const std::uint8_t* p = take(n);
        return p == nullptr ? ByteSpan() : ByteSpan(p, n);
    }
    std::string_view chars(std::size_t n) {
        const ByteSpan span = bytes(n);
        return std::string_view(reinterpret_cast<const char*>(span.data()), span.size());
    }

    void fail(ErrorCode code, std::size_t offset, std::string detail) {
        failure_->record(code, offset, std::move(detail));
        halt();
    }
    // After an error: every later read fails.
    void halt() { end_ = pos_; }
    // Takes over the position and limit of a copy that has read on.
    void moveTo(const Cursor& copy) {
        pos_ = copy.pos_;
        end_ = copy.end_;
    }
    Failure& failure() { return *failure_; }

private:
    // The range check: n more bytes lie before the limit. pos_ <= end_ always
    // holds, so end_ - pos_ cannot wrap.
    const std::uint8_t* take(std::size_t n) {
        if (n > end_ - pos_) [[unlikely]] {
            if (ok()) {
                failure_->overrun(overrun_, pos_, end_, n);
            }
            end_ = pos_;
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
    Failure* failure_;
};

// Room for the controls of a usual form, so that reading one allocates once.
constexpr std::size_t kUsualControls = 8;

// The smallest record: length field, index, empty name (length and NUL), kind
// and two empty groups.
constexpr std::uint32_t kMinRecordLength = 4 + 1 + 3 + 1 + 1 + 1;

enum class RecordRole { Form, Control };

class Reader {
public:
    explicit Reader(ByteSpan bytes) : bytes_(bytes) {}

    Result<Description> run(ReadMode mode) {
        Cursor cur(bytes_, failure_);
        Description description;
        description.controls.reserve(kUsualControls);
        readHead(cur);
        readRecord(cur, description.form, RecordRole::Form, ReadMode::Full);
        expectMarker(cur, kListOpen, "the control list to open");
        // A control record, then 0x03 and another, until 0x02 closes the list.
        while (cur.ok()) {
            Object& control = description.controls.emplace_back();
            readRecord(cur, control, RecordRole::Control, mode);
            const std::size_t at = cur.pos();
            const std::uint8_t marker = cur.u8();
            if (!cur.ok() || marker == kListClose) {
                break;
            }
            if (marker != kListNext) {
                cur.fail(ErrorCode::BadListMarker, at,
                         "found " + hexByte(marker) +
                             ", expected 0x03 (a further control) or 0x02 (the control list "
                             "closes)");
            }
        }
        expectMarker(cur, kDescriptionEnd, "the description to end");
        if (cur.ok() && cur.pos() != cur.size()) {
            cur.fail(ErrorCode::TrailingBytes, cur.pos(),
                     std::to_string(cur.size() - cur.pos()) +
                         " bytes after the final 0x04, expected none");
        }
        if (failure_.failed()) {
            return failure_.error();
        }
        return description;
    }

private:
    // Lead byte, head bytes, and the rest length, which counts itself and
    // every byte after it.
    static void readHead(Cursor& cur) {
        const std::uint8_t lead = cur.u8();
        if (cur.ok() && lead != kLeadByte) {
            cur.fail(ErrorCode::BadLeadByte, 0, "found " + hexByte(lead) + ", expected 0xFF");
        }
        for (const std::uint8_t expected : kHeadBytes) {
            const std::size_t at = cur.pos();
            const std::uint8_t found = cur.u8();
            if (cur.ok() && found != expected) {
                cur.fail(ErrorCode::BadHead, at,
                         "found " + hexByte(found) + ", expected " + hexByte(expected) +
                             " (head CC 2D 00 03)");
            }
        }
        const std::size_t at = cur.pos();
        const std::uint32_t rest = cur.u32();
        if (cur.ok() && rest != cur.size() - at) {
            cur.fail(ErrorCode::BadRestLength, at,
                     "rest length " + std::to_string(rest) + ", expected " +
                         std::to_string(cur.size() - at) + " (total length " +
                         std::to_string(cur.size()) + " - 5)");
        }
    }

    static void expectMarker(Cursor& cur, std::uint8_t expected, const char* meaning) {
        const std::size_t at = cur.pos();
        const std::uint8_t found = cur.u8();
        if (cur.ok() && found != expected) {
            cur.fail(ErrorCode::BadListMarker, at,
                     "found " + hexByte(found) + ", expected " + hexByte(expected) + " (" +
                         meaning + ")");
        }
    }

    // An object record at the cursor: length, index, name, kind and, in full,
    // both property groups; in outline the properties are passed over.
    void readRecord(Cursor& cur, Object& object, RecordRole role, ReadMode mode) {
        const std::size_t start = cur.pos();
        const std::uint32_t length = cur.u32();
        if (!cur.ok()) {
            return;
        }
        object.offset = start;
        object.length = length;
        if (length < kMinRecordLength) {
            cur.fail(ErrorCode::BadRecordLength, start,
                     "record length " + std::to_string(length) + ", expected at least " +
                         std::to_string(kMinRecordLength));
            return;
        }
        if (length > cur.size() - start) {
            cur.fail(ErrorCode::Truncated, start,
                     "record of " + std::to_string(length) +
                         " bytes runs past the end of the data at " + std::to_string(cur.size()));
            return;
        }
        const std::size_t end = start + length;
        cur.limit(end, ErrorCode::RecordOverrun);

        const std::size_t indexAt = cur.pos();
        object.index = cur.u8();
        failure_.enterObject(object.index);
        if (role == RecordRole::Form && object.index != 0) {
            cur.fail(ErrorCode::BadFormRecord, indexAt,
                     "the form's object index is " + std::to_string(object.index) + ", expected 0");
        } else if (seen_.test(object.index)) {
            cur.fail(ErrorCode::DuplicateIndex, indexAt,
                     "object index " + std::to_string(object.index) +
                         " is held by an earlier object");
        }
        seen_.set(object.index);

        object.name = readText(cur);
        failure_.nameObject(object.name);

        const std::size_t kindAt = cur.pos();
        const std::uint8_t kind = cur.u8();
        if (cur.ok() && !isKnownKind(kind)) {
            cur.fail(ErrorCode::UnknownKind, kindAt,
                     "kind code " + hexByte(kind) +
                         ", expected 0x0D (form), 0x04 (push button) or 0x00 (picture box)");
        }
        object.kind = static_cast<Kind>(kind);
        if (cur.ok() && role == RecordRole::Form && object.kind != Kind::Form) {
            cur.fail(ErrorCode::BadFormRecord, kindAt,
                     "the first record is a " + std::string(kindName(object.kind)) +
                         ", expected a form (0x0D)");
        }
        if (cur.ok() && role == RecordRole::Control && object.kind == Kind::Form) {
            cur.fail(ErrorCode::BadFormRecord, kindAt,
                     "a form record in the control list, expected a control");
        }

        if (mode == ReadMode::Full && cur.ok()) {
            const auto rows = propertiesOf(object.kind);
            const auto second = std::find_if(rows.begin(), rows.end(),
                                             [](const PropertyInfo& r) { return r.group == 2; });
            const auto split = static_cast<std::size_t>(second - rows.begin());
            object.properties.reserve(rows.size());
            readGroup(cur, object, rows.first(split), 1);
            readGroup(cur, object, rows.subspan(split), 2);
            if (cur.ok() && cur.pos() != end) {
                cur.fail(ErrorCode::BadRecordLength, start,
                         "record length " + std::to_string(length) +
                             ", but the second group ends after " +
                             std::to_string(cur.pos() - start) + " bytes");
            }
        } else {
            cur.seek(end);
        }
        cur.unlimit();
        failure_.leaveObject();
    }

    // Properties until the code byte 0xFF; codes rise strictly and belong to
    // this group of the kind's table. The table stands in stored order, so a
    // good group is matched by walking the table alongside it; a code that
    // the walk does not meet is an error, told apart by refuseCode(). The loop
    // works on its own copy of the cursor, which the compiler keeps in
    // registers.
    static void readGroup(Cursor& outer, Object& object, std::span<const PropertyInfo> rows,
                          std::uint8_t group) {
        Cursor cur = outer;
        std::size_t row = 0;
        int previous = -1;
        for (;;) {
            const std::size_t codeAt = cur.pos();
            const std::uint8_t code = cur.u8();
            if (code == kGroupEnd) { // also what a failed read yields
                break;
            }
            while (row < rows.size() && rows[row].code < code) {
                ++row;
            }
            if (row == rows.size() || rows[row].code != code) [[unlikely]] {
                refuseCode(cur.failure(), object.kind, group, code, previous, codeAt);
                cur.halt();
                break;
            }
            previous = code;
            // On an error the model is dropped, so the value goes in as read.
            Property& property = object.properties.emplace_back();
            property.code = code;
            readValue(cur, rows[row].encoding, property.value);
            ++row;
        }
        outer.moveTo(cur);
    }

    // Tells apart why a code was not met in the group, without the cursor,
    // which stays in registers.
    [[gnu::noinline, gnu::cold]] static void refuseCode(Failure& failure, Kind kind,
                                                        std::uint8_t group, std::uint8_t code,
                                                        int previous, std::size_t codeAt) {
        const PropertyInfo* info = findProperty(kind, code);
        if (info == nullptr) {
            failure.record(ErrorCode::UnknownProperty, codeAt,
                           "code " + hexByte(code) + " is not a " + std::string(kindName(kind)) +
                               " property");
        } else if (info->group != group) {
            failure.record(ErrorCode::WrongGroup, codeAt,
                           "code " + hexByte(code) + " belongs to group " +
                               std::to_string(info->group) + ", found in group " +
                               std::to_string(group));
        } else {
            failure.record(ErrorCode::CodesNotRising, codeAt,
                           "code " + hexByte(code) + " after code " +
                               hexByte(static_cast<std::uint8_t>(previous)) +
                               ", expected a higher code or 0xFF");
        }
    }

    // Reads a value straight into the property's place in the model.
    [[gnu::always_inline]] static void readValue(Cursor& cur, Encoding encoding, Value& value) {
        switch (encoding) {
        case Encoding::Byte:
            value.emplace<std::uint32_t>(cur.u8());
            return;
        case Encoding::Word:
            value.emplace<std::uint32_t>(cur.u16());
            return;
        case Encoding::Long:
        case Encoding::Colour:
            value.emplace<std::uint32_t>(cur.u32());
            return;
        case Encoding::Text:
            value.emplace<std::string_view>(readText(cur));
            return;
        case Encoding::RectLongs: {
            const std::uint8_t* p = cur.fixed(16);
            value.emplace<Rect>(Rect{
                static_cast<std::int32_t>(le32(p)), static_cast<std::int32_t>(le32(p + 4)),
                static_cast<std::int32_t>(le32(p + 8)), static_cast<std::int32_t>(le32(p + 12))});
            return;
        }
        case Encoding::RectWords: {
            const std::uint8_t* p = cur.fixed(8);
            value.emplace<Rect>(Rect{
                static_cast<std::int16_t>(le16(p)), static_cast<std::int16_t>(le16(p + 2)),
                static_cast<std::int16_t>(le16(p + 4)), static_cast<std::int16_t>(le16(p + 6))});
            return;
        }
        case Encoding::Picture:
            value.emplace<Picture>(readPicture(cur));
            return;
        case Encoding::Font:
            value.emplace<FontRecord>(readFont(cur));
            return;
        }
    }

    // A 16-bit length n, n characters and a NUL that n does not count.
    [[gnu::always_inline]] static std::string_view readText(Cursor& cur) {
        const std::uint16_t length = cur.u16();
        const std::size_t textAt = cur.pos();
        const std::string_view text = cur.chars(std::size_t{length} + 1);
        if (text.empty()) { // the read failed
            return text;
        }
        if (text.back() != '\0') [[unlikely]] {
            cur.fail(ErrorCode::MissingNul, textAt + length,
                     "found " + hexByte(static_cast<std::uint8_t>(text.back())) +
                         " after a text of " + std::to_string(length) +
                         " characters, expected its NUL");
        }
        return text.substr(0, length);
    }

    // Block length b, then b bytes: magic, payload length b - 8, payload.
    [[gnu::always_inline]] static Picture readPicture(Cursor& cur) {
        const std::size_t blockAt = cur.pos();
        const std::uint8_t* head = cur.fixed(12);
        if (!cur.ok()) {
            return Picture{};
        }
        const std::uint32_t block = le32(head);
        const std::uint32_t payloadLength = le32(head + 8);
        if (block < kPictureBlockOverhead) [[unlikely]] {
            cur.fail(ErrorCode::BadPictureBlock, blockAt,
                     std::to_string(block) + " as the block length, expected at least 8");
        } else if (!std::equal(head + 4, head + 8, std::begin(kPictureMagic))) [[unlikely]] {
            cur.fail(ErrorCode::BadPictureMagic, blockAt + 4,
                     "found " + hexByte(head[4]) + " " + hexByte(head[5]) + " " + hexByte(head[6]) +
                         " " + hexByte(head[7]) + ", expected 6C 74 00 00");
        } else if (payloadLength != block - kPictureBlockOverhead) [[unlikely]] {
            cur.fail(ErrorCode::BadPictureBlock, blockAt + 8,
                     "payload length " + std::to_string(payloadLength) + ", expected " +
                         std::to_string(block - kPictureBlockOverhead) + " (block length " +
                         std::to_string(block) + " - 8)");
        }
        return Picture{cur.bytes(payloadLength)};
    }

    // Version, character set, style flags, weight, size, face length f, and
    // f characters of face with no NUL.
    [[gnu::always_inline]] static FontRecord readFont(Cursor& cur) {
        const std::size_t versionAt = cur.pos();
        const std::uint8_t* p = cur.fixed(11);
        FontRecord font;
        font.version = p[0];
        font.charset = le16(p + 1);
        font.style = p[3];
        font.weight = le16(p + 4);
        font.size = le32(p + 6);
        if (cur.ok() && font.version != kFontRecordVersion) [[unlikely]] {
            cur.fail(ErrorCode::BadFontRecord, versionAt,
                     "font record version " + std::to_string(font.version) + ", expected 1");
        }
        font.face = cur.chars(p[10]);
        return font;
    }

    ByteSpan bytes_;
    Failure failure_;
    std::bitset<256> seen_;
};

} // namespace

Result<Description> read(ByteSpan bytes, ReadMode mode) {
    return Reader(bytes).run(mode);
}

} // namespace format
