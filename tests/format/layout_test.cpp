// The byte layout of Setup's description: total length, head, record offsets
// and lengths, list markers, where the image files lie, and the bytes of the
// records and values that are given in full.
#include "format/reader.h"
#include "format/writer.h"
#include "samples.h"
#include "setup_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using samples::Bytes;
using samples::u32At;

// Where a description comes from: written here from stand-in pictures, or
// the file that zorv-describe wrote from the real assets during the build.
struct Source {
    const char* name;
    std::function<Bytes()> description;
    std::function<Bytes()> icon;
    std::function<Bytes()> splash;
};

const Source kSources[] = {
    {"StandIn", samples::setupWithStandIns, samples::standInIcon, samples::standInSplash},
    {"Described", [] { return samples::readFile(ZORV_DESCRIPTION_FILE); },
     [] { return samples::readFile(ZORV_ASSETS_DIR "/cd.ico"); },
     [] { return samples::readFile(ZORV_ASSETS_DIR "/splash.bmp"); }},
};

class Layout : public testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        bytes_ = GetParam().description();
        ASSERT_EQ(bytes_.size(), 1441442U);
    }
    // The bytes [first, last] as a vector.
    Bytes range(std::size_t first, std::size_t last) const {
        return Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(first),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    }
    Bytes bytes_;
};

TEST_P(Layout, HeadAndRestLength) {
    EXPECT_EQ(range(0, 4), (Bytes{0xFF, 0xCC, 0x2D, 0x00, 0x03}));
    EXPECT_EQ(u32At(bytes_, 5), 1441437U);
}

TEST_P(Layout, RecordsAndListMarkersStandAtTheirOffsets) {
    struct Record {
        std::size_t offset;
        std::uint32_t length;
        std::uint8_t index;
        std::uint8_t kind;
    };
    const Record records[] = {
        {9, 1222, 0, 0x0D}, {1232, 42, 3, 0x04}, {1275, 49, 2, 0x04}, {1325, 1440115, 1, 0x00}};
    for (const Record& record : records) {
        SCOPED_TRACE(record.offset);
        EXPECT_EQ(u32At(bytes_, record.offset), record.length);
        EXPECT_EQ(bytes_[record.offset + 4], record.index);
        // The byte before the record's end is the 0xFF of its second group.
        EXPECT_EQ(bytes_[record.offset + record.length - 1], 0xFF);
    }
    const std::pair<std::size_t, std::uint8_t> markers[] = {
        {1231, 0x01}, {1274, 0x03}, {1324, 0x03}, {1441440, 0x02}, {1441441, 0x04}};
    for (const auto& [offset, marker] : markers) {
        EXPECT_EQ(bytes_[offset], marker) << "at " << offset;
    }
}

TEST_P(Layout, ImageFilesLieInPlace) {
    const Bytes icon = GetParam().icon();
    const Bytes splash = GetParam().splash();
    ASSERT_EQ(icon.size(), 1078U);
    ASSERT_EQ(splash.size(), 1440054U);
    EXPECT_TRUE(range(93, 1170) == icon);
    EXPECT_TRUE(range(1372, 1441425) == splash);
    // Each block: block length p + 8, magic, payload length p.
    EXPECT_EQ(u32At(bytes_, 81), 1086U);
    EXPECT_EQ(range(85, 88), (Bytes{0x6C, 0x74, 0x00, 0x00}));
    EXPECT_EQ(u32At(bytes_, 89), 1078U);
    EXPECT_EQ(u32At(bytes_, 1360), 1440062U);
    EXPECT_EQ(range(1364, 1367), (Bytes{0x6C, 0x74, 0x00, 0x00}));
    EXPECT_EQ(u32At(bytes_, 1368), 1440054U);
}

TEST_P(Layout, ExitRecordByteForByte) {
    const Bytes exitRecord = {
        0x2A, 0x00, 0x00, 0x00,                               // record length 42
        0x03,                                                 // object index 3
        0x04, 0x00, 0x45, 0x78, 0x69, 0x74, 0x00,             // name "Exit"
        0x04,                                                 // push button
        0x00, 0x04, 0x00, 0x45, 0x78, 0x69, 0x74, 0x00,       // Caption "Exit"
        0x04, 0xE0, 0x1F, 0xC0, 0x12, 0xBF, 0x04, 0xEF, 0x01, // rectangle
        0x1F, 0x00,                                           // 0x1F: 0
        0xFF,                                                 //
        0x03, 0x05, 0x00, 0x00, 0x80,                         // BackColor
        0x11, 0x02, 0x00,                                     // tab index 2
        0xFF,
    };
    EXPECT_EQ(range(1232, 1273), exitRecord);
}

TEST_P(Layout, FormValuesAtTheirOffsets) {
    // The client rectangle's longs begin at the unaligned offsets 38, 42, 46, 50.
    EXPECT_EQ(bytes_[37], 0x05);
    EXPECT_EQ(u32At(bytes_, 38), 30U);
    EXPECT_EQ(u32At(bytes_, 42), 285U);
    EXPECT_EQ(u32At(bytes_, 46), 11955U);
    EXPECT_EQ(u32At(bytes_, 50), 8295U);
    // Font: code, version, character set, style, weight, size, face length,
    // face; then the 0xFF that ends the form's second group.
    Bytes font = {0x40, 0x01, 0x00, 0x00, 0x00, 0xBC, 0x02, 0x44, 0x42, 0x01, 0x00, 0x0D};
    for (const char c : std::string_view("MS Sans Serif")) {
        font.push_back(static_cast<std::uint8_t>(c));
    }
    font.push_back(0xFF);
    EXPECT_EQ(range(1230 - font.size() + 1, 1230), font);
}

TEST_P(Layout, PictureBoxPropertiesAfterThePictureStayInItsRecord) {
    // ForeColor, tab index and 0x1A follow the 1,440,054 payload bytes.
    const Bytes tail = {0x04, 0x08, 0x00, 0x00, 0x80, 0x12, 0x00,
                        0x00, 0x1A, 0x01, 0x00, 0x42, 0x00, 0xFF};
    EXPECT_EQ(range(1441426, 1441439), tail);
}

TEST_P(Layout, ReadsToTheDeclaredModel) {
    const auto read = format::read(bytes_);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    const Bytes icon = GetParam().icon();
    const Bytes splash = GetParam().splash();
    const auto model = setupDescription(format::Picture{icon}, format::Picture{splash});
    EXPECT_TRUE(read.value() == model);
    auto again = format::write(read.value());
    ASSERT_TRUE(again.ok()) << again.error().describe();
    EXPECT_TRUE(again.value() == bytes_);
}

INSTANTIATE_TEST_SUITE_P(Setup, Layout, testing::ValuesIn(kSources), samples::ByName());

} // namespace
