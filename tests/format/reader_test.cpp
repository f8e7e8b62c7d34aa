// Reading good descriptions: typed look-ups, pictures and texts as views into
// the bytes, codes per kind, 0xFF inside values, and the outline mode.
#include "format/reader.h"
#include "format/writer.h"
#include "samples.h"
#include "setup_form.h"

#include <gtest/gtest.h>

namespace {

using format::Prop;
using format::Rect;
using samples::Bytes;

// Shares one description among the tests, since it holds a picture of 1,440,054 bytes and the
// tests do not change it.
class SetupRead : public testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test. If writing the description failed,
    // the bytes are empty and the tests stop at their first check of read.ok().
    static void SetUpTestSuite() { bytes_ = new Bytes(samples::setupWithStandIns()); }
    static void TearDownTestSuite() {
        delete bytes_;
        bytes_ = nullptr;
    }
    // Hands out a const reference, so that a test cannot alter what the next one reads.
    static const Bytes& bytes() { return *bytes_; }
    static Bytes* bytes_;
};
// Null until SetUpTestSuite has run, so bytes() must not be called outside the suite's tests.
Bytes* SetupRead::bytes_ = nullptr;

TEST_F(SetupRead, FormByMeaning) {
    // The model points into bytes(), which lives until the suite is torn down and so outlasts this
    // result.
    const auto read = format::read(bytes());
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Object& form = read.value().form;
    EXPECT_EQ(form.index, 0);
    EXPECT_EQ(form.name, "Setup");
    EXPECT_EQ(form.kind, format::Kind::Form);
    EXPECT_EQ(form.text(Prop::Caption), "Zorv Setup");
    EXPECT_EQ(form.rect(), (Rect{30, 285, 11955, 8295}));
    EXPECT_EQ(form.number(Prop::BorderStyle), 4U);
    EXPECT_EQ(form.number(Prop::MaxButton), 0U);
    EXPECT_EQ(form.number(Prop::MinButton), 0U);
    EXPECT_EQ(form.number(Prop::ShowInTaskbar), 0U);
    EXPECT_EQ(form.number(Prop::BackColor), 0x80000005U);
    EXPECT_EQ(form.number(Prop::ForeColor), 0x80000008U);
    const auto font = form.font();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->face, "MS Sans Serif");
    EXPECT_EQ(font->weight, 700);
    // Stored lowest byte first as 0x44, 0x42, 0x01, 0x00, which gives 0x00014244 = 82500.
    EXPECT_EQ(font->size, 82500U);
    EXPECT_EQ(font->charset, 0);
    EXPECT_EQ(font->style, 0);
    // Open values are found by code only.
    EXPECT_EQ(form.find(Prop::Open), nullptr);
    // Stops the test on null, because the next line dereferences the same look-up.
    ASSERT_NE(form.find(0x19), nullptr);
    // std::get throws if the value holds another type, so this checks the type as well as the
    // number.
    EXPECT_EQ(std::get<std::uint32_t>(form.find(0x19)->value), 0x00420001U);
    EXPECT_EQ(std::get<std::string_view>(form.find(0x24)->value), "Zorv Setup");
    // A look-up by the wrong type, or of what the kind does not hold, is empty.
    EXPECT_FALSE(form.number(Prop::Caption).has_value());
    // The tab index belongs to controls, and the form's picture is held as Icon, not Picture. Both
    // look-ups give an empty optional rather than a default value.
    EXPECT_FALSE(form.number(Prop::TabIndex).has_value());
    EXPECT_FALSE(form.picture(Prop::Picture).has_value());
}

TEST_F(SetupRead, ControlsByMeaning) {
    const auto read = format::read(bytes());
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Description& d = read.value();
    ASSERT_EQ(d.controls.size(), 3U);
    // The list keeps the order of the records in the bytes, which here runs against the object
    // indexes 3, 2, 1.
    EXPECT_EQ(d.controls[0].name, "Exit");
    EXPECT_EQ(d.controls[1].name, "Command1");
    EXPECT_EQ(d.controls[2].name, "Picture1");

    // Looks up by object index, not by place in the list: index 3 is the first entry, controls[0].
    const format::Object* exitButton = d.control(3);
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(exitButton->kind, format::Kind::PushButton);
    EXPECT_EQ(exitButton->text(Prop::Caption), "Exit");
    // The record holds these as 16-bit words, lowest byte first: 0xE0, 0x1F is 0x1FE0 = 8160, and
    // 0xEF, 0x01 is 0x01EF = 495.
    EXPECT_EQ(exitButton->rect(), (Rect{8160, 4800, 1215, 495}));
    EXPECT_EQ(exitButton->number(Prop::BackColor), 0x80000005U);
    EXPECT_EQ(exitButton->number(Prop::TabIndex), 2U);
    EXPECT_FALSE(exitButton->font().has_value());

    const format::Object* install = d.control(2);
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->text(Prop::Caption), "Install");
    EXPECT_EQ(install->rect(), (Rect{8160, 4200, 1215, 495}));
    EXPECT_EQ(install->number(Prop::BackColor), 0x00C000C0U);
    EXPECT_EQ(install->number(Prop::TabIndex), 1U);

    const format::Object* picture = d.control(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->kind, format::Kind::PictureBox);
    EXPECT_FALSE(picture->text(Prop::Caption).has_value());
    EXPECT_EQ(picture->rect(), (Rect{0, 0, 12015, 8295}));
    EXPECT_EQ(picture->number(Prop::BackColor), 0x80000005U);
    EXPECT_EQ(picture->number(Prop::ForeColor), 0x80000008U);
    EXPECT_EQ(picture->number(Prop::TabIndex), 0U);
    // Index 0 is the form's, and control() does not return the form. Index 4 is not used at all.
    EXPECT_EQ(d.control(0), nullptr);
    EXPECT_EQ(d.control(4), nullptr);
}

TEST_F(SetupRead, PicturesAndTextsAreViewsIntoTheBytes) {
    const auto read = format::read(bytes());
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Description& d = read.value();
    const auto icon = d.form.picture(Prop::Icon);
    ASSERT_TRUE(icon.has_value());
    // Equal addresses show that the payload was not copied, so the bytes must outlive the model.
    // The block length stands at 81, the magic at 85 and the payload length at 89, which puts the
    // payload at 93.
    EXPECT_EQ(icon->bytes.data(), bytes().data() + 93);
    EXPECT_EQ(icon->bytes.size(), 1078U);
    const auto splash = d.control(1)->picture(Prop::Picture);
    ASSERT_TRUE(splash.has_value());
    EXPECT_EQ(splash->bytes.data(), bytes().data() + 1372);
    EXPECT_EQ(splash->bytes.size(), 1440054U);
    // The name follows the record length at 9, the index at 13 and the name length at 14. The cast
    // lets a char pointer be compared with a byte pointer by address.
    EXPECT_EQ(static_cast<const void*>(d.form.name.data()), bytes().data() + 16);
    // The name takes 16 to 20 and its NUL 21. Then come the kind at 22, the Caption code at 23 and
    // the text length at 24, so the text starts at 26.
    EXPECT_EQ(static_cast<const void*>(d.form.text(Prop::Caption)->data()), bytes().data() + 26);
}

TEST_F(SetupRead, OutlinePassesOverControlProperties) {
    const auto read = format::read(bytes(), format::ReadMode::Outline);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Description& d = read.value();
    // The form's properties are read in full in this mode too.
    EXPECT_EQ(d.form.properties.size(), 17U);
    struct Expected {
        std::uint8_t index;
        std::string_view name;
        format::Kind kind;
        std::size_t offset;
        std::uint32_t length;
    };
    // Each record is followed by one marker byte, which links the offsets: 1232 + 42 + 1 = 1275
    // and 1275 + 49 + 1 = 1325.
    const Expected expected[] = {{3, "Exit", format::Kind::PushButton, 1232, 42},
                                 {2, "Command1", format::Kind::PushButton, 1275, 49},
                                 {1, "Picture1", format::Kind::PictureBox, 1325, 1440115}};
    ASSERT_EQ(d.controls.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        const format::Object& control = d.controls[i];
        EXPECT_EQ(control.index, expected[i].index);
        EXPECT_EQ(control.name, expected[i].name);
        EXPECT_EQ(control.kind, expected[i].kind);
        EXPECT_EQ(control.offset, expected[i].offset);
        EXPECT_EQ(control.length, expected[i].length);
        // Empty means passed over here, not that the record has no properties.
        EXPECT_TRUE(control.properties.empty());
    }
}

TEST(Reader, SmallDescription) {
    const Bytes bytes = samples::small();
    const auto read = format::read(bytes);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Description& d = read.value();
    // smallModel() sets no offsets or lengths, so this equality holds only because the comparison
    // leaves them out. They are checked separately below.
    EXPECT_TRUE(d == samples::smallModel());
    // Where each record stood.
    EXPECT_EQ(d.form.offset, 9U);
    EXPECT_EQ(d.form.length, 74U);
    EXPECT_EQ(d.controls[0].offset, 84U);
    EXPECT_EQ(d.controls[1].offset, 109U);
    EXPECT_EQ(d.controls[1].length, 34U);
}

TEST(Reader, OneCodePerKind) {
    // The bytes are a temporary that is gone after this line. The test therefore looks at kinds,
    // numbers and rectangles, which the model holds itself, and not at texts or pictures, which
    // are views.
    const auto read = format::read(samples::small());
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const format::Description& d = read.value();
    // 0x04: a 4-byte colour in the form, a rectangle of words in a push button.
    EXPECT_EQ(std::get<std::uint32_t>(d.form.find(0x04)->value), 0x80000008U);
    EXPECT_EQ(std::get<Rect>(d.control(2)->find(0x04)->value), (Rect{10, 20, 30, 40}));
    // Kind code 0x00 is a picture box, where 0x01 is BackColor.
    EXPECT_EQ(d.control(1)->kind, format::Kind::PictureBox);
    // The same property has a different code in the form, where BackColor is 0x03.
    EXPECT_EQ(d.control(1)->number(Prop::BackColor), 0x800000FFU);
}

TEST(Reader, FFInsideValuesEndsNothing) {
    // kSmall's picture box holds the colour 0x800000FF and a payload of four
    // 0xFF bytes right before its group's 0xFF.
    const Bytes bytes = samples::small();
    const auto read = format::read(bytes);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const auto picture = read.value().control(1)->picture(Prop::Picture);
    ASSERT_TRUE(picture.has_value());
    // The payload takes 138 to 141 and the group's own 0xFF stands at 142. A reader that searched
    // for 0xFF instead of stepping over values by their size would stop too early.
    EXPECT_EQ(picture->bytes.data(), bytes.data() + 138);
    EXPECT_EQ(picture->bytes.size(), 4U);

    // A colour whose every byte is 0xFF, and a caption of 0xFF characters.
    format::Description model = samples::smallModel();
    const std::string_view ffText("\xFF\xFF\xFF", 3);
    // Replaces by position: in smallModel() entry 0 is the Caption and entry 2 the BackColor.
    model.form.properties[0].value = ffText;
    model.form.properties[2].value = 0xFFFFFFFFu;
    auto written = format::write(model);
    ASSERT_TRUE(written.ok()) << written.error().describe();
    // The texts in this result point into written, which has to stay alive until the checks below
    // are done.
    const auto back = format::read(written.value());
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(back.value().form.text(Prop::Caption), ffText);
    EXPECT_EQ(back.value().form.number(Prop::BackColor), 0xFFFFFFFFU);
}

TEST(Reader, UnalignedLittleEndianValues) {
    // The same description at every alignment of its first byte.
    const Bytes bytes = samples::small();
    // Eight shifts in a row cover every remainder modulo 8, wherever the buffer itself happens to
    // start.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        Bytes buffer(shift, 0xEE);
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
        // Cuts off the filler, so the reader sees the same 145 bytes and only their address
        // differs.
        const auto read = format::read(format::ByteSpan(buffer).subspan(shift));
        ASSERT_TRUE(read.ok()) << shift << ": " << read.error().describe();
        EXPECT_EQ(read.value().form.rect(), (Rect{1, 2, 3, 4}));
        EXPECT_EQ(read.value().form.font()->size, 82500U);
        EXPECT_TRUE(read.value() == samples::smallModel());
    }
}

TEST(Reader, RectangleWordsAreSigned) {
    Bytes bytes = samples::small();
    // Bytes 95 and 96 are the low and high half of the button's first rectangle word. Read as
    // unsigned, they would give 65535 instead of -1.
    bytes[95] = 0xFF; // left 0xFFFF
    bytes[96] = 0xFF;
    const auto read = format::read(bytes);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    EXPECT_EQ(read.value().control(2)->rect()->left, -1);
}

} // namespace
