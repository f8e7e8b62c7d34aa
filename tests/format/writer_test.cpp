// Writing: the layout the writer chooses (sorted groups, lengths in front),
// round trips both ways, and the models it refuses.
#include "format/reader.h"
#include "format/writer.h"
#include "samples.h"
#include "setup_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

namespace {

using format::ErrorCode;
using format::Kind;
using samples::Bytes;

// Writes the model and reads it back, which must give the model again.
Bytes expectReadsBack(const format::Description& model) {
    auto written = format::write(model);
    EXPECT_TRUE(written.ok()) << written.error().describe();
    // EXPECT_TRUE lets the function go on after a failure, so this return keeps value() from being
    // taken from a failed write. The caller then gets an empty vector.
    if (!written) {
        return {};
    }
    const auto read = format::read(written.value());
    EXPECT_TRUE(read.ok()) << read.error().describe();
    // The test on read comes first, so a failed read is reported without touching its value. The
    // comparison also has to stay ahead of the return, which moves the written bytes away.
    EXPECT_TRUE(read && read.value() == model);
    return std::move(written.value());
}

TEST(Writer, SmallModelGivesTheHandWrittenBytes) {
    const auto written = format::write(samples::smallModel());
    ASSERT_TRUE(written.ok()) << written.error().describe();
    EXPECT_EQ(written.value(), samples::small());
}

// Only properties within an object are shuffled; the controls keep their places in the list, and
// every order must give the same hand-written bytes.
TEST(Writer, PropertiesInAnyOrderAreSortedIntoTheirGroups) {
    format::Description model = samples::smallModel();
    // The fixed seed gives the same random numbers on each run. Rounds build on each other,
    // because each one shuffles the order that the last one left.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(model.form.properties.begin(), model.form.properties.end(), random);
        for (auto& control : model.controls) {
            std::shuffle(control.properties.begin(), control.properties.end(), random);
        }
        const auto written = format::write(model);
        ASSERT_TRUE(written.ok()) << written.error().describe();
        EXPECT_EQ(written.value(), samples::small());
    }
}

TEST(RoundTrip, ReadingWhatWasWrittenGivesTheModel) {
    expectReadsBack(setupDescription(format::Picture{samples::standInIcon()},
                                     format::Picture{samples::standInSplash()}));
}

TEST(RoundTrip, WritingWhatWasReadGivesTheBytes) {
    // The loop variable refers to the list's own copy of the bytes, which stays alive while the
    // model read from it is written again.
    for (const Bytes& bytes : {samples::small(), samples::setupWithStandIns()}) {
        const auto read = format::read(bytes);
        ASSERT_TRUE(read.ok()) << read.error().describe();
        const auto written = format::write(read.value());
        ASSERT_TRUE(written.ok()) << written.error().describe();
        EXPECT_TRUE(written.value() == bytes);
    }
}

// Covers two kinds of nothing: a control without properties, and one whose single property is an
// empty picture. The indexes 7 and 255 also show that control indexes need not follow on from one
// another.
TEST(RoundTrip, EmptyGroupsNamesAndPictures) {
    format::Description model;
    model.form.name = "";
    model.controls.push_back(
        format::Object{.index = 7, .name = "", .kind = Kind::PictureBox, .properties = {}});
    model.controls.push_back(format::Object{.index = 255,
                                            .name = "x",
                                            .kind = Kind::PictureBox,
                                            .properties = {{0x03, format::Picture{}}}});
    const Bytes bytes = expectReadsBack(model);
    // An empty form's record, then the smallest control record.
    EXPECT_EQ(samples::u32At(bytes, 9), 11U);
    // The two length fields lie 12 bytes apart, one more than the 11 that the first one holds.
    // Anything that lengthens the form's record moves this offset.
    EXPECT_EQ(samples::u32At(bytes, 21), 11U);
}

// One refused model: `change` spoils a fresh small model in place, and the other fields say which
// error must come back and which object it must blame. `name` becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct Refusal {
    const char* name;
    std::function<void(format::Description&)> change;
    ErrorCode code;
    std::uint8_t objectIndex;
};

// Both strings are one character longer than the longest that fits, 65535 for text and 255 for a
// font face. Models take views of them, so they must live as long as the tests.
const std::string kLongText(65536, 'x');
const std::string kLongFace(256, 'x');

// The push button comes first in the small model's control list although its object index is 2;
// the picture box comes second with index 1.
format::Object& button(format::Description& d) {
    return d.controls[0];
}

// Entries reach properties by position: in the form 0 is text, 4 a picture and 5 the font; in the
// button 0 is the rectangle and 1 a number. Reordering smallModel() therefore breaks them. Where a
// change alters the index itself, the error carries the new one, as with 4 in FormIndexNotZero.
const Refusal kRefusals[] = {
    {"CodeNotInTable",
     [](auto& d) {
         button(d).properties.push_back({0x05, format::Rect{}});
     },
     ErrorCode::UnknownProperty, 2},
    {"DuplicateCode",
     [](auto& d) {
         // The button already has a property with code 0x11, so it is the repeated code that is
         // refused, not the value 2.
         button(d).properties.push_back({0x11, 2u});
     },
     ErrorCode::DuplicateProperty, 2},
    {"TextWhereANumberGoes", [](auto& d) { button(d).properties[1].value = std::string_view("1"); },
     ErrorCode::BadValue, 2},
    {"NumberWhereARectangleGoes", [](auto& d) { button(d).properties[0].value = 1u; },
     ErrorCode::BadValue, 2},
    {"RectangleWhereAPictureGoes", [](auto& d) { d.form.properties[4].value = format::Rect{}; },
     ErrorCode::BadValue, 0},
    {"PictureWhereAFontGoes", [](auto& d) { d.form.properties[5].value = format::Picture{}; },
     ErrorCode::BadValue, 0},
    {"ByteTooWide",
     [](auto& d) {
         // 256 is the first value that a byte cannot hold; WidestValuesThatFit writes 255 under
         // the same code.
         d.form.properties.push_back({0x22, 256u});
     },
     ErrorCode::ValueTooLarge, 0},
    {"WordTooWide", [](auto& d) { button(d).properties[1].value = 65536u; },
     ErrorCode::ValueTooLarge, 2},
    {"RectangleWordTooWide",
     [](auto& d) {
         // A control's rectangle is stored in signed 16-bit words, so 32768 is one too high, and
         // -32769 in the next entry is one too low.
         button(d).properties[0].value = format::Rect{0, 0, 32768, 0};
     },
     ErrorCode::ValueTooLarge, 2},
    {"RectangleWordTooLow",
     [](auto& d) {
         button(d).properties[0].value = format::Rect{-32769, 0, 0, 0};
     },
     ErrorCode::ValueTooLarge, 2},
    {"TextTooLong", [](auto& d) { d.form.properties[0].value = std::string_view(kLongText); },
     ErrorCode::ValueTooLarge, 0},
    {"NameTooLong", [](auto& d) { button(d).name = kLongText; }, ErrorCode::ValueTooLarge, 2},
    {"FaceTooLong",
     [](auto& d) { std::get<format::FontRecord>(d.form.properties[5].value).face = kLongFace; },
     ErrorCode::ValueTooLarge, 0},
    {"FontVersion",
     [](auto& d) { std::get<format::FontRecord>(d.form.properties[5].value).version = 2; },
     ErrorCode::BadFontRecord, 0},
    {"DuplicateIndex", [](auto& d) { d.controls[1].index = 2; }, ErrorCode::DuplicateIndex, 2},
    {"ControlWithTheFormsIndex", [](auto& d) { d.controls[1].index = 0; },
     ErrorCode::DuplicateIndex, 0},
    {"FormIndexNotZero", [](auto& d) { d.form.index = 4; }, ErrorCode::BadFormRecord, 4},
    {"FirstObjectNotAForm", [](auto& d) { d.form.kind = Kind::PictureBox; },
     ErrorCode::BadFormRecord, 0},
    {"FormInTheControlList", [](auto& d) { d.controls[1].kind = Kind::Form; },
     ErrorCode::BadFormRecord, 1},
    {"NoControls", [](auto& d) { d.controls.clear(); }, ErrorCode::BadListMarker, 0},
    {"UnknownKind", [](auto& d) { d.controls[1].kind = static_cast<Kind>(0x05); },
     ErrorCode::UnknownKind, 1},
};

class WriterRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(WriterRefuses, WithCodeAndObject) {
    format::Description model = samples::smallModel();
    GetParam().change(model);
    const auto written = format::write(model);
    ASSERT_FALSE(written.ok());
    // Comparing the names rather than the codes makes a failure readable.
    EXPECT_EQ(format::errorCodeName(written.error().code), format::errorCodeName(GetParam().code))
        << written.error().describe();
    EXPECT_TRUE(written.error().inObject);
    EXPECT_EQ(written.error().objectIndex, GetParam().objectIndex);
    // The writer has no input position to point at, so its errors name an object instead of an
    // offset.
    EXPECT_FALSE(written.error().hasOffset);
}

INSTANTIATE_TEST_SUITE_P(SmallModel, WriterRefuses, testing::ValuesIn(kRefusals),
                         samples::ByName());

TEST(Writer, WidestValuesThatFit) {
    format::Description model = samples::smallModel();
    model.form.properties[0].value = std::string_view(kLongText).substr(0, 65535);
    std::get<format::FontRecord>(model.form.properties[5].value).face =
        std::string_view(kLongFace).substr(0, 255);
    // Inserting at position 2 moves all later properties up by one. The font at position 5 is
    // therefore changed before this line, while positions 0 and 1 stay valid after it.
    model.form.properties.insert(model.form.properties.begin() + 2, {0x22, 255u});
    // The form's rectangle takes the full 32-bit range, unlike the button's below, which stops at
    // -32768 and 32767.
    model.form.properties[1].value = format::Rect{INT32_MIN, -1, INT32_MAX, 0};
    button(model).properties[0].value = format::Rect{-32768, 32767, 0, -1};
    button(model).properties[1].value = 65535u;
    expectReadsBack(model);
}

TEST(ErrorText, WriterNamesTheObject) {
    format::Description model = samples::smallModel();
    button(model).properties.push_back({0x05, format::Rect{}});
    const auto written = format::write(model);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().describe(),
              "object 2 \"B\": unknown property: code 0x05 is not a push button property");
}

} // namespace
