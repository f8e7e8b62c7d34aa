// What loading refuses, and that a refused load leaves nothing behind; and
// the frames a form's BorderStyle and switches make.
#include "support.h"

#include "format/reader.h"

#include <cstring>

namespace zorv_test {
namespace {

using LoadTest = FormTest;

// Loads and expects a refusal with this number whose description holds `words`.
void expectRefused(TestProject& project, std::uint32_t number, const std::string& words) {
    try {
        forms::load(project.record(), 0);
        ADD_FAILURE() << "the form was loaded";
    } catch (const forms::RunTimeError& error) {
        EXPECT_EQ(error.number(), number) << error.description();
        EXPECT_NE(error.description().find(words), std::string::npos) << error.description();
    }
    // These checks run whether or not the load threw, since the failures above are non-fatal. The
    // window search goes by class and accepts any title, so it also finds a window whose form was
    // not counted.
    EXPECT_EQ(forms::loadedFormCount(), 0U);
    EXPECT_EQ(FindWindowW(L"ZorvForm", nullptr), nullptr) << "a window was left behind";
}

TEST_F(LoadTest, DescriptionTheReaderRefusesIsRefusedInItsWords) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each case overwrites one byte of Setup's description. The offsets are fixed to its present
    // layout (the last comes to 1244), so a description laid out differently needs new ones.
    const Case cases[] = {
        {"head byte", 1, 0x00},
        {"rest length", 5, 0x00},
        {"list marker after the form", 1231, 0x03},
        {"kind code of Exit", 1232 + 4 + 1 + 2 + 5, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProject& project = newProject();
        project.ownBytes.assign(setupDescription().begin(), setupDescription().end());
        project.ownBytes[c.offset] = c.value;
        // The changed bytes are read directly first, to get the reader's own words for this fault.
        // The load must repeat them, so a rewording in the reader does not break the test.
        const auto read = format::read(project.ownBytes);
        ASSERT_FALSE(read.ok());
        expectRefused(project, forms::kDescriptionRefused,
                      "could not be read: " + read.error().describe());
    }
}

TEST_F(LoadTest, ClassIdTheTypeLibraryDoesNotNameIsRefused) {
    TestProject& project = newProject();
    // Flipping all eight bits gives a different byte whatever the build's identifier is, so this
    // can't match the class in the type library by chance.
    project.classId.data4[7] ^= 0xFF;
    expectRefused(project, forms::kClassNotNamed, "names no class {");
}

std::wstring besideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The + 1 keeps the backslash: "C:\t\a.exe" gives "C:\t\" and then the name. Without a
    // backslash, npos + 1 wraps to 0, the folder is empty and the bare name is returned.
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

TEST(TypeLibraryTest, ModuleWithoutTypeLibraryIsRefused) {
    // The same class identifier must pass for this program first, so that the refusal below can
    // only come from the other module.
    EXPECT_NO_THROW(
        forms::checkClassId(besideThisProgram(L"runtime_tests.exe"), testClassId(), "F"));
    try {
        forms::checkClassId(besideThisProgram(L"zorv_test_child.exe"), testClassId(), "F");
        ADD_FAILURE() << "a module without a type library passed";
    } catch (const forms::RunTimeError& error) {
        EXPECT_EQ(error.number(), forms::kNoTypeLibrary);
        EXPECT_NE(error.description().find("carries no type library"), std::string::npos);
    }
}

TEST_F(LoadTest, EventTablesThatMatchNoObjectAreRefused) {
    // The slots are all null, as only the lengths of the tables matter here. The tables in the
    // cases point to these arrays and don't copy them.
    static const forms::Handler kTwoSlots[2] = {};
    static const forms::Handler kOneSlot[1] = {};
    struct Case {
        const char* what;
        std::vector<forms::ControlEvents> tables;
        std::span<const forms::Handler> formEvents;
        const char* words;
    };
    static const forms::Handler kFormSlots[2] = {};
    const Case cases[] = {
        {"index of no object", {{7, kOneSlot}}, kFormSlots, "object index 7 names no control"},
        {"index of the form", {{0, kOneSlot}}, kFormSlots, "object index 0 names no control"},
        {"two tables for one index",
         {{2, kOneSlot}, {2, kOneSlot}},
         kFormSlots,
         "object index 2 is given twice"},
        {"a slot too many", {{3, kTwoSlots}}, kFormSlots, "object index 3 has 2 slots, not 1"},
        {"form table short", {}, kOneSlot, "the form's own event table has 1 slots, not 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProject& project = newProject();
        project.controlEvents = c.tables;
        const forms::ProjectRecord& record = project.record();
        // record() hands out a const record, so its entry is copied, given the other form table,
        // and wrapped in a new record. That record points to this local entry, which therefore has
        // to outlive the load.
        forms::FormEntry entry = record.forms[0];
        entry.formEvents = c.formEvents;
        const forms::ProjectRecord changed{record.title,  record.exeName,       record.helpFile,
                                           record.locale, std::span(&entry, 1), 0};
        try {
            forms::load(changed, 0);
            ADD_FAILURE() << "the form was loaded";
        } catch (const forms::RunTimeError& error) {
            EXPECT_EQ(error.number(), forms::kEventTablesMismatch);
            EXPECT_NE(error.description().find(c.words), std::string::npos) << error.description();
        }
        EXPECT_EQ(forms::loadedFormCount(), 0U);
    }
}

// Little-endian stores into a copy of an image file.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // Lowest byte first: 40 is stored as 28 00 00 00 in hexadecimal. The four bytes must already
    // exist, as the vector is not grown.
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

format::ByteSpan pictureOf(const format::Object& object, format::Prop meaning) {
    // The object must have this picture, because the result is dereferenced unchecked. What comes
    // back is a view, not a copy.
    return object.picture(meaning)->bytes;
}

// Gives the picture under `code` a copy of its image file, kept in `bytes`,
// with the `width`-byte field at `at` set to `value`.
void patchPicture(format::Object& object, std::uint8_t code, std::vector<std::uint8_t>& bytes,
                  std::size_t at, std::uint32_t value, int width = 4) {
    // The model's picture is a view of Setup's embedded bytes, so the file is copied before it is
    // changed. `code` must name a property that holds a picture; std::get throws for another kind
    // of value.
    const format::ByteSpan file = std::get<format::Picture>(object.find(code)->value).bytes;
    bytes.assign(file.begin(), file.end());
    // With a width of 2 the two bytes after the field keep their values; in an icon file's header
    // those are the image count that follows the type.
    for (int i = 0; i < width; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    setProperty(object, code, format::Picture{bytes});
}

TEST_F(LoadTest, ValuesNoWindowCanBeBuiltFromAreRefusedBeforeAnyWindow) {
    // Each case changes one value of Setup's model; `bytes` holds a changed
    // image file until the description is written.
    using Change = void (*)(format::Description&, std::vector<std::uint8_t> & bytes);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and get both the
        // model and the byte buffer as arguments.
        Change change;
        std::uint32_t number;
        const char* words;
    };
    const Case cases[] = {
        {"bitmap pixels past the payload",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             // The headers stay whole and still promise 1440000 bytes from offset 54, which needs
             // a file of 1440054 bytes; only the first 1000000 are left.
             format::Object& box = controlOf(d, kPicture1);
             setProperty(box, 0x03,
                         format::Picture{pictureOf(box, format::Prop::Picture).first(1000000)});
         },
         forms::kDescriptionUnusable, "pixel data (1440000 bytes at offset 54)"},
        {"compressed bitmap",
         [](format::Description& d, std::vector<std::uint8_t>& bytes) {
             // The compression field is 16 bytes into the info header, which follows the 14-byte
             // file header: 14 + 16 = 30.
             patchPicture(controlOf(d, kPicture1), 0x03, bytes, 30, 1); // run-length, 8 bits
         },
         forms::kDescriptionUnusable, "compression 1"},
        {"bitmap info header too short",
         [](format::Description& d, std::vector<std::uint8_t>& bytes) {
             // Offset 14 is the first field after the file header, the info header's own size.
             patchPicture(controlOf(d, kPicture1), 0x03, bytes, 14, 12); // an OS/2 core header
         },
         forms::kDescriptionUnusable, "info header size 12"},
        {"icon image outside the icon file",
         [](format::Description& d, std::vector<std::uint8_t>& bytes) {
             // Past the 6-byte header and the first 16-byte entry, the image offset is 12 bytes
             // into the second entry, so at 34. The entry's size stays 296, as the expected words
             // show.
             patchPicture(d.form, 0x23, bytes, 6 + 16 + 12, 5000); // second entry's offset
         },
         forms::kDescriptionUnusable, "icon image 2 (296 bytes at offset 5000)"},
        {"cursor file as icon",
         [](format::Description& d, std::vector<std::uint8_t>& bytes) {
             patchPicture(d.form, 0x23, bytes, 2, 2, 2); // type 2: cursor
         },
         forms::kDescriptionUnusable, "not an icon file"},
        {"icon image the system refuses",
         [](format::Description& d, std::vector<std::uint8_t>& bytes) {
             // Directory of one 32 x 32 entry, then 40 zero bytes as its image.
             bytes.assign(6 + 16 + 40, 0);
             bytes[2] = 1;
             bytes[4] = 1;
             bytes[6] = 32;
             bytes[7] = 32;
             put32(bytes, 6 + 8, 40);
             put32(bytes, 6 + 12, 22);
             setProperty(d.form, 0x23, format::Picture{bytes});
         },
         forms::kWindowNotCreated, "the form's icon"},
        {"BorderStyle out of range",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             setProperty(d.form, 0x22, std::uint32_t{9});
         },
         forms::kDescriptionUnusable, "BorderStyle 9 is not one of 0 to 5"},
        {"no taskbar button on a sizable frame",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             // Only the frame is changed: the expected words rest on Setup's form having
             // ShowInTaskbar False already.
             setProperty(d.form, 0x22, std::uint32_t{2});
         },
         forms::kDescriptionUnusable, "ShowInTaskbar False needs a tool-window frame"},
        {"no such system colour",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             // A high byte of 0x80 makes the low part the index of a system colour, here 0x99,
             // which is past the last one. The next case has a high byte of 0x01, which is neither
             // that nor the 0x00 of a plain RGB value.
             setProperty(d.form, 0x03, std::uint32_t{0x80000099});
         },
         forms::kDescriptionUnusable, "object 0 \"Setup\": BackColor 0x80000099"},
        {"colour with a high byte",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             setProperty(controlOf(d, kExit), 0x03, std::uint32_t{0x01000000});
         },
         forms::kDescriptionUnusable, "object 3 \"Exit\": BackColor 0x01000000"},
        {"font style flags",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             // The font is copied so that only the style flags differ and the rest of the record
             // stays valid.
             format::FontRecord font = *d.form.font();
             font.style = 1;
             setProperty(d.form, 0x40, font);
         },
         forms::kDescriptionUnusable, "style flags 1"},
        {"negative size",
         [](format::Description& d, std::vector<std::uint8_t>&) {
             setProperty(d.form, 0x05, format::Rect{30, 285, -5, 8295});
         },
         forms::kDescriptionUnusable, "its size -5 x 8295 twips is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        format::Description model = setupModel();
        // The model may hold a view into this buffer, so it has to live, unchanged, until
        // written() has made the description from the model. From then on ownBytes stands alone.
        std::vector<std::uint8_t> scratch;
        c.change(model, scratch);
        TestProject& project = newProject();
        project.ownBytes = written(model);
        expectRefused(project, c.number, c.words);
    }
}

TEST_F(LoadTest, BorderStyleAndSwitchesMakeTheFrame) {
    struct Case {
        std::uint32_t borderStyle;
        bool inTaskbar;
        DWORD present; // styles that must be set
        DWORD absent;
        DWORD exPresent;
        DWORD exAbsent;
    };
    const DWORD boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const Case cases[] = {
        {0, true, WS_POPUP, WS_CAPTION | WS_THICKFRAME | boxes, WS_EX_APPWINDOW, WS_EX_TOOLWINDOW},
        {1, true, WS_CAPTION | WS_SYSMENU | boxes, WS_THICKFRAME, WS_EX_APPWINDOW,
         WS_EX_TOOLWINDOW},
        {2, true, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | boxes, 0, WS_EX_APPWINDOW,
         WS_EX_TOOLWINDOW},
        {3, true, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | boxes,
         WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW, WS_EX_TOOLWINDOW},
        {4, false, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | boxes, WS_EX_TOOLWINDOW,
         WS_EX_APPWINDOW},
        {4, true, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | boxes,
         WS_EX_TOOLWINDOW | WS_EX_APPWINDOW, 0},
        {5, false, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, boxes, WS_EX_TOOLWINDOW,
         WS_EX_APPWINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "BorderStyle " << c.borderStyle << ", ShowInTaskbar " << c.inTaskbar);
        format::Description model = setupModel();
        setProperty(model.form, 0x22, c.borderStyle);
        // Both buttons are switched on in every case, so their absence for styles 0, 3, 4 and 5
        // comes from the BorderStyle and not from the switches.
        setProperty(model.form, 0x26, std::uint32_t{1}); // MaxButton True
        setProperty(model.form, 0x27, std::uint32_t{1}); // MinButton True
        setProperty(model.form, 0x41, std::uint32_t{c.inTaskbar ? 1U : 0U});
        TestProject& project = newProject();
        project.ownBytes = written(model);
        HWND window = load(project);

        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        // WS_CAPTION consists of two bits, so the masked value is compared with the whole mask: a
        // frame with just one of them must not pass. For the absent styles, no bit at all may be
        // left.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0U);
        EXPECT_EQ(exStyle & c.exPresent, c.exPresent);
        EXPECT_EQ(exStyle & c.exAbsent, 0U);
        RECT client;
        GetClientRect(window, &client);
        // The stored width is in twips, 1440 to the inch: at 96 dpi, 11955 twips make 797 pixels,
        // whichever frame is drawn around them.
        EXPECT_EQ(client.right, MulDiv(11955, screenDpiX(), 1440))
            << "the client area keeps its size";
        forms::unload(*formOf(window));
    }
}

TEST_F(LoadTest, AnAmpersandInACaptionIsShownAsStored) {
    format::Description model = setupModel();
    setProperty(controlOf(model, kCommand1), 0x00, std::string_view("Save & Exit"));
    TestProject& project = newProject();
    project.ownBytes = written(model);
    HWND window = load(project);
    // The system draws "&&" as one '&' and marks no access key.
    EXPECT_NE(FindWindowExW(window, nullptr, L"Button", L"Save && Exit"), nullptr);
}

} // namespace
} // namespace zorv_test
