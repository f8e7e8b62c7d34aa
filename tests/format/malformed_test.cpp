// Descriptions that break the format, each made from the small description of
// samples.cpp by one change, and refused with the expected error and offset.
#include "format/reader.h"
#include "samples.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using format::ErrorCode;
using samples::Bytes;
using samples::put32;

// One way to break the description. The change edits a fresh copy of the 145 bytes from
// samples::small(), and format::read must then refuse that copy with this code at this offset.
struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    ErrorCode code;
    // Counted from the first byte of the whole description, not from the start of a record, and
    // taken after the change. Where a byte was erased, the bytes behind it have already moved down
    // by one.
    std::size_t offset;
    // The change lies inside a control's properties, which the outline mode
    // passes over: it reads the description, or refuses it elsewhere.
    bool inControlProperties = false;
};

// Erases one byte and keeps the head's rest length right.
void eraseAt(Bytes& b, std::size_t at) {
    // Later bytes move down by one, but the length of the record around the byte stays as it was.
    // A case that needs a matching record length must set it itself.
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
    // Without this the reader would stop at the head with BadRestLength at 5 and not reach the
    // spot under test. Here 145 bytes become 144, and the rest length goes from 140 to 139.
    samples::fixRestLength(b);
}

// The numbers are positions in kSmall, so a byte added or removed there moves the cases behind it.
// Record lengths show how an offset is found: the form's record starts at 9 with length 74, so its
// last byte is 82. With length 73 the record ends before that 0xFF and the overrun is reported at
// 82. With 75 the contents end too early, and the length field itself at 9 is blamed.
const Case kCases[] = {
    // Head.
    {"LeadByte", [](Bytes& b) { b[0] = 0xFE; }, ErrorCode::BadLeadByte, 0},
    {"FirstHeadByte", [](Bytes& b) { b[1] = 0xCD; }, ErrorCode::BadHead, 1},
    {"LastHeadByte", [](Bytes& b) { b[4] = 0x04; }, ErrorCode::BadHead, 4},
    {"RestLengthOneMore", [](Bytes& b) { put32(b, 5, 141); }, ErrorCode::BadRestLength, 5},
    {"RestLengthOneLess", [](Bytes& b) { put32(b, 5, 139); }, ErrorCode::BadRestLength, 5},
    {"RestLengthIsTotal", [](Bytes& b) { put32(b, 5, 145); }, ErrorCode::BadRestLength, 5},
    {"ByteAppendedRestLengthKept", [](Bytes& b) { b.push_back(0x00); }, ErrorCode::BadRestLength,
     5},

    // Record lengths.
    {"FormRecordLongerThanItsContents", [](Bytes& b) { put32(b, 9, 75); },
     ErrorCode::BadRecordLength, 9},
    {"FormRecordShorterThanItsContents", [](Bytes& b) { put32(b, 9, 73); },
     ErrorCode::RecordOverrun, 82},
    {"ButtonRecordLonger", [](Bytes& b) { put32(b, 84, 25); }, ErrorCode::BadRecordLength, 84,
     true},
    {"ButtonRecordShorter", [](Bytes& b) { put32(b, 84, 23); }, ErrorCode::RecordOverrun, 107,
     true},
    {"ButtonRecordEndsInAValue", [](Bytes& b) { put32(b, 84, 12); }, ErrorCode::RecordOverrun, 95,
     true},
    {"RecordLengthBelowAnyRecord", [](Bytes& b) { put32(b, 9, 10); }, ErrorCode::BadRecordLength,
     9},
    {"RecordLengthZero", [](Bytes& b) { put32(b, 109, 0); }, ErrorCode::BadRecordLength, 109},
    {"RecordPastTheData", [](Bytes& b) { put32(b, 109, 37); }, ErrorCode::Truncated, 109},
    {"RecordLengthHuge", [](Bytes& b) { put32(b, 9, 0xFFFFFFFF); }, ErrorCode::Truncated, 9},

    // Group ends.
    {"MissingFFAtRecordEnd",
     [](Bytes& b) {
         // Takes away the 0xFF that ends the button's second group. The list marker 0x03 from 108
         // moves into its place at 107.
         eraseAt(b, 107);
         // The record now ends at 84 + 23 = 107, so looking for another code or the 0xFF there
         // runs over the record. With the old length of 24, the marker 0x03 would count as part of
         // the record and be taken for a property code.
         put32(b, 84, 23);
     },
     ErrorCode::RecordOverrun, 107, true},
    {"MissingFFBetweenGroups", [](Bytes& b) { eraseAt(b, 103); }, ErrorCode::WrongGroup, 103, true},

    // Codes.
    {"FormCodeNotInTable", [](Bytes& b) { b[19] = 0x01; }, ErrorCode::UnknownProperty, 19},
    {"ButtonCodeNotInTable", [](Bytes& b) { b[104] = 0x12; }, ErrorCode::UnknownProperty, 104,
     true},
    {"PictureBoxCodeNotInTable", [](Bytes& b) { b[120] = 0x02; }, ErrorCode::UnknownProperty, 120,
     true},
    {"FormOnlyCodeInPictureBox", [](Bytes& b) { b[125] = 0x23; }, ErrorCode::UnknownProperty, 125,
     true},
    {"CodeRepeated", [](Bytes& b) { b[47] = 0x03; }, ErrorCode::CodesNotRising, 47},
    {"CodeFalling", [](Bytes& b) { b[52] = 0x03; }, ErrorCode::CodesNotRising, 52},
    {"SecondGroupCodeInFirstGroup", [](Bytes& b) { b[24] = 0x03; }, ErrorCode::WrongGroup, 24},
    {"FirstGroupCodeInSecondGroup", [](Bytes& b) { b[104] = 0x00; }, ErrorCode::WrongGroup, 104,
     true},

    // Kinds and indexes.
    {"UnknownKind", [](Bytes& b) { b[93] = 0x05; }, ErrorCode::UnknownKind, 93},
    {"UnknownKindFF", [](Bytes& b) { b[118] = 0xFF; }, ErrorCode::UnknownKind, 118},
    {"FirstRecordNotAForm", [](Bytes& b) { b[18] = 0x04; }, ErrorCode::BadFormRecord, 18},
    {"FormIndexNotZero", [](Bytes& b) { b[13] = 0x04; }, ErrorCode::BadFormRecord, 13},
    {"FormInTheControlList", [](Bytes& b) { b[118] = 0x0D; }, ErrorCode::BadFormRecord, 118},
    {"ControlWithTheFormsIndex", [](Bytes& b) { b[88] = 0x00; }, ErrorCode::DuplicateIndex, 88},
    {"TwoControlsShareAnIndex", [](Bytes& b) { b[113] = 0x02; }, ErrorCode::DuplicateIndex, 113},

    // List markers.
    {"NextBeforeTheFirstControl", [](Bytes& b) { b[83] = 0x03; }, ErrorCode::BadListMarker, 83},
    {"CloseWithoutControls", [](Bytes& b) { b[83] = 0x02; }, ErrorCode::BadListMarker, 83},
    {"EndRightAfterTheForm", [](Bytes& b) { b[83] = 0x04; }, ErrorCode::BadListMarker, 83},
    {"NestedList", [](Bytes& b) { b[108] = 0x01; }, ErrorCode::BadListMarker, 108},
    {"EndInsideTheList", [](Bytes& b) { b[108] = 0x04; }, ErrorCode::BadListMarker, 108},
    {"NotEndAfterClose", [](Bytes& b) { b[144] = 0x02; }, ErrorCode::BadListMarker, 144},
    {"NextAfterClose", [](Bytes& b) { b[144] = 0x03; }, ErrorCode::BadListMarker, 144},
    {"NextInPlaceOfClose", [](Bytes& b) { b[143] = 0x03; }, ErrorCode::Truncated, 144},
    {"ByteAfterTheEnd",
     [](Bytes& b) {
         // The added byte has the value of the end marker, so the case also shows that a second
         // end marker is not accepted after the first at 144.
         b.push_back(0x04);
         // Makes the rest length 141 to match 146 bytes. Left at 140, this would be the same break
         // as ByteAppendedRestLengthKept.
         samples::fixRestLength(b);
     },
     ErrorCode::TrailingBytes, 145},

    // Values running past their record.
    {"CaptionPastTheRecord", [](Bytes& b) { b[20] = 0xFF; }, ErrorCode::RecordOverrun, 22},
    {"NamePastTheRecord", [](Bytes& b) { b[90] = 0x01; }, ErrorCode::RecordOverrun, 91},
    {"FaceLengthPastTheRecord", [](Bytes& b) { b[79] = 0x04; }, ErrorCode::RecordOverrun, 80},
    {"PayloadPastTheRecord",
     [](Bytes& b) {
         // Block length 14 agrees with payload length 6 + 8, so the check of the two lengths
         // against each other passes and the record's end is what stops the read.
         put32(b, 126, 14);
         // Six bytes from 138 would end at 144, but the record ends at 109 + 34 = 143. The error
         // stands at the payload's first byte.
         put32(b, 134, 6);
     },
     ErrorCode::RecordOverrun, 138, true},
    {"PayloadLengthWraps",
     [](Bytes& b) {
         // The two lengths agree again, as 0xFFFFFFF7 + 8 = 0xFFFFFFFF, so the block check cannot
         // catch this case.
         put32(b, 53, 0xFFFFFFFF);
         // In 32 bits, 65 + 0xFFFFFFF7 wraps to 56, which lies before the record's end at 83. A
         // bounds check that added start and length in 32 bits would let it through, so this case
         // guards the way the end is computed.
         put32(b, 61, 0xFFFFFFF7);
     },
     ErrorCode::RecordOverrun, 65},

    // Texts, pictures, fonts.
    {"NameWithoutNul", [](Bytes& b) { b[92] = 'x'; }, ErrorCode::MissingNul, 92},
    {"CaptionWithoutNul", [](Bytes& b) { b[23] = 0xFF; }, ErrorCode::MissingNul, 23},
    {"BlockLengthNotPayloadPlus8", [](Bytes& b) { put32(b, 53, 12); }, ErrorCode::BadPictureBlock,
     61},
    {"PayloadLengthNotBlockMinus8", [](Bytes& b) { put32(b, 134, 3); }, ErrorCode::BadPictureBlock,
     134, true},
    {"BlockLengthBelowEight", [](Bytes& b) { put32(b, 53, 7); }, ErrorCode::BadPictureBlock, 53},
    {"PictureMagicFirstByte", [](Bytes& b) { b[57] = 0x6D; }, ErrorCode::BadPictureMagic, 57},
    {"PictureMagicLastByte", [](Bytes& b) { b[133] = 0x01; }, ErrorCode::BadPictureMagic, 130,
     true},
    {"FontVersion", [](Bytes& b) { b[69] = 0x02; }, ErrorCode::BadFontRecord, 69},
};

class Malformed : public testing::TestWithParam<Case> {};

TEST_P(Malformed, RefusedWithCodeAndOffset) {
    // A new copy for each case, so that no change carries over into another.
    Bytes bytes = samples::small();
    GetParam().change(bytes);
    for (const auto mode : {format::ReadMode::Full, format::ReadMode::Outline}) {
        // The outline read runs even for the cases skipped below. Its result is not compared, but
        // a crash or a sanitizer report in it still fails the test.
        const auto read = format::read(bytes, mode);
        if (mode == format::ReadMode::Outline && GetParam().inControlProperties) {
            continue;
        }
        // Ends the test here if the read succeeded, because the lines below ask for the error of a
        // refused read.
        ASSERT_FALSE(read.ok()) << "read a description with " << GetParam().name;
        // The codes are compared by name so that a mismatch can be read without looking up enum
        // values.
        EXPECT_EQ(format::errorCodeName(read.error().code), format::errorCodeName(GetParam().code))
            << read.error().describe();
        // Both modes must blame the same byte, unless the case is marked as lying in a control's
        // properties.
        EXPECT_EQ(read.error().offset, GetParam().offset) << read.error().describe();
    }
}

// Each entry of kCases becomes a test of its own. GoogleTest needs the generated names to be
// unique and made of letters, digits and underscores, which limits what a new case may be called.
INSTANTIATE_TEST_SUITE_P(SmallDescription, Malformed, testing::ValuesIn(kCases), samples::ByName());

// Copies the bytes into a buffer of exactly their size, so that the address
// sanitizer sees a read past the end.
std::unique_ptr<std::uint8_t[]> exactCopy(const Bytes& bytes) {
    // For an empty prefix this is still a valid pointer, but to no readable byte, so that even a
    // read of byte 0 is caught. The caller must keep the result alive while a span points into it.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// Cuts the small description at 0 to 144 bytes. The full 145 are left out, since that description
// is good.
TEST(Truncated, EveryPrefixIsRefused) {
    const Bytes whole = samples::small();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // With the rest length as the original says, and as the cut says.
        for (const bool fixRest : {false, true}) {
            // The rest length fills bytes 5 to 8, so there is room to write it from 9 bytes on.
            // For shorter prefixes the second pass repeats the first.
            if (fixRest && n >= 9) {
                // Gets the read past the head's length check, so that the cut itself has to be
                // noticed further on.
                samples::fixRestLength(prefix);
            }
            const auto copy = exactCopy(prefix);
            for (const auto mode : {format::ReadMode::Full, format::ReadMode::Outline}) {
                const auto read = format::read(format::ByteSpan(copy.get(), n), mode);
                ASSERT_FALSE(read.ok()) << "prefix of " << n << " bytes read";
                // The offset may equal n, where the first absent byte would stand, but must not
                // point beyond it.
                EXPECT_LE(read.error().offset, n) << read.error().describe();
            }
        }
    }
}

TEST(Truncated, CutsInTheFullDescriptionAreRefused) {
    // Setup's own description with stand-in pictures, cut inside each record,
    // inside each picture, and at the markers.
    const Bytes whole = samples::setupWithStandIns();
    // A cut at n keeps bytes 0 to n - 1. So 1170 takes the last byte from the icon, which lies at
    // 93 to 1170, and 1441441 takes away just the end marker.
    const std::size_t cuts[] = {0,       5,       9,       12,     22,   80,     92,
                                93,      1170,    1230,    1231,   1232, 1273,   1274,
                                1324,    1325,    1359,    1371,   1372, 720000, 1441425,
                                1441426, 1441439, 1441440, 1441441};
    for (const std::size_t n : cuts) {
        Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        if (n >= 9) {
            samples::fixRestLength(prefix);
        }
        const auto copy = exactCopy(prefix);
        const auto read = format::read(format::ByteSpan(copy.get(), n));
        EXPECT_FALSE(read.ok()) << "prefix of " << n << " bytes read";
    }
}

TEST(ErrorText, NamesOffsetObjectFoundAndExpected) {
    Bytes bytes = samples::small();
    // The record's index and name come before its properties, so by this point the reader knows
    // them and can put the object into the message.
    bytes[104] = 0x12; // the push button "B", object 2
    const auto read = format::read(bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().describe(),
              "offset 0x68 (104), object 2 \"B\": unknown property: code 0x12 is not a push "
              "button property");

    // Undoes the first change, so that the second message comes from one break alone.
    bytes = samples::small();
    // This marker stands between two records, so the expected text names no object.
    bytes[83] = 0x03;
    const auto marker = format::read(bytes);
    ASSERT_FALSE(marker.ok());
    EXPECT_EQ(marker.error().describe(),
              "offset 0x53 (83): bad list marker: found 0x03, expected 0x01 (the control list "
              "to open)");
}

} // namespace
