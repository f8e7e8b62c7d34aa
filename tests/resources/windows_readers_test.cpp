// What Setup.exe shows of itself, read by Windows' own functions: the version
// block through the version API, the icon group through the icon loaders, and
// the type library through OLE Automation.
//
//   windows_readers_test <path of Setup.exe> [gtest options]

#include "setup_class_id.h"

#include <windows.h>

#include <oleauto.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set by main before the tests run, since the fixtures open the file from SetUp.
std::wstring gExePath;

// Loads the whole version block before each test. Pointers from query() point into block_, so they
// hold only as long as the fixture does.
class VersionBlock : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(gExePath.c_str(), &ignored);
        // A failed ASSERT in SetUp keeps the test body from running, so query() is not used on an
        // empty block.
        ASSERT_NE(size, 0u) << "no version block, error " << GetLastError();
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(gExePath.c_str(), 0, size, block_.data()));
    }

    // The value at a sub-block path, and its length as VerQueryValue gives it.
    void* query(const wchar_t* path, UINT& length) {
        void* value = nullptr;
        // Cleared first, so that a path that is not found gives a null pointer together with
        // length 0.
        length = 0;
        if (!VerQueryValueW(block_.data(), path, &value, &length)) {
            return nullptr;
        }
        return value;
    }

    std::vector<unsigned char> block_;
};

TEST_F(VersionBlock, FixedPart) {
    UINT length = 0;
    // The single backslash is the path of the root block, which holds the fixed part.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the major and the low word the minor number, so 0x00010000 with a zero low
    // half reads as version 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    // The mask says which bits of dwFileFlags count; with 0, none do.
    EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionBlock, TranslationIsUsEnglishUnicode) {
    UINT length = 0;
    const auto* pairs = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(pairs, nullptr);
    // For this block the length is in bytes: one pair of 16-bit words, a language and a code page.
    // A second translation would make it 8.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(pairs[0], 0x0409);
    // 0x04B0 is 1200, the Unicode code page. Together with 0x0409 it forms the name 040904B0,
    // under which the strings are looked up in the next test.
    EXPECT_EQ(pairs[1], 0x04B0);
}

TEST_F(VersionBlock, EveryString) {
    struct Entry {
        const wchar_t* key;
        const wchar_t* value;
    };
    static constexpr Entry kStrings[] = {
        {L"Comments", L"Zorv Setup"},
        {L"CompanyName", L"Zorv"},
        {L"FileDescription", L"Setup Launcher"},
        {L"ProductName", L"Zorv Setup"},
        {L"FileVersion", L"1.00"},
        {L"ProductVersion", L"1.00"},
        {L"InternalName", L"Setup"},
        {L"OriginalFilename", L"Setup.exe"},
    };
    for (const Entry& entry : kStrings) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.key;
        UINT length = 0;
        const auto* text = static_cast<const wchar_t*>(query(path.c_str(), length));
        ASSERT_NE(text, nullptr) << "no string for key index " << (&entry - kStrings);
        // The length counts the characters and the terminating NUL.
        EXPECT_EQ(std::wstring(text), entry.value) << "key index " << (&entry - kStrings);
        // For string values the length is in characters, not bytes, so "1.00" gives 5.
        EXPECT_EQ(length, std::wcslen(entry.value) + 1) << "key index " << (&entry - kStrings);
    }
}

// unique_ptr does not call its deleter for a null pointer, so a failed load never reaches
// FreeLibrary.
struct ModuleCloser {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

class IconGroup : public ::testing::Test {
protected:
    void SetUp() override {
        // These flags map the file for its resources only; none of its code runs.
        module_.reset(LoadLibraryExW(gExePath.c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_) << "cannot open the executable, error " << GetLastError();
    }
    Module module_;
};

// The width and height of an icon's colour and mask bitmaps.
struct IconSizes {
    LONG colourWidth = 0, colourHeight = 0, maskWidth = 0, maskHeight = 0;
};

// Sizes that cannot be found stay 0, so a failed call shows up as a mismatch in the caller's
// checks.
IconSizes sizesOf(HICON icon) {
    ICONINFO info{};
    IconSizes sizes;
    if (!GetIconInfo(icon, &info)) {
        return sizes;
    }
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        sizes.colourWidth = bitmap.bmWidth;
        sizes.colourHeight = bitmap.bmHeight;
    }
    if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bitmap, &bitmap)) {
        sizes.maskWidth = bitmap.bmWidth;
        sizes.maskHeight = bitmap.bmHeight;
    }
    // GetIconInfo makes new bitmaps that belong to the caller. They must be deleted here, after
    // their sizes are read, or each call would leak two.
    if (info.hbmColor) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask) {
        DeleteObject(info.hbmMask);
    }
    return sizes;
}

TEST_F(IconGroup, DirectoryPicksIconForEachSize) {
    // Type 14 is RT_GROUP_ICON. The Ex form is needed to ask for the neutral language itself.
    HRSRC found = FindResourceExW(module_.get(), MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1),
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    ASSERT_NE(found, nullptr) << "no neutral icon group 1";
    // The locked memory belongs to the module, so it needs no release, but it must not be used
    // once module_ is closed.
    auto* directory = static_cast<PBYTE>(LockResource(LoadResource(module_.get(), found)));
    ASSERT_NE(directory, nullptr);
    // The function returns the resource id of the best match, or 0 when it fails, so this pins
    // which image serves which size.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(directory, TRUE, 32, 32, LR_DEFAULTCOLOR), 30001);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(directory, TRUE, 16, 16, LR_DEFAULTCOLOR), 30002);
}

TEST_F(IconGroup, LoadsAsLargeAndSmallIcon) {
    struct Case {
        int size;
    };
    for (const Case c : {Case{32}, Case{16}}) {
        SCOPED_TRACE(c.size);
        // Without LR_SHARED the icon belongs to the caller, hence the owning Icon. LoadImageW may
        // stretch an image to the size asked for, so the choice of image is left to the directory
        // test above.
        Icon icon(static_cast<HICON>(
            LoadImageW(module_.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, c.size, c.size, 0)));
        ASSERT_TRUE(icon) << "error " << GetLastError();
        const IconSizes sizes = sizesOf(icon.get());
        EXPECT_EQ(sizes.colourWidth, c.size);
        EXPECT_EQ(sizes.colourHeight, c.size);
        EXPECT_EQ(sizes.maskWidth, c.size);
        EXPECT_EQ(sizes.maskHeight, c.size);
    }
}

TEST(TypeLibrary, NamesTheFormsClassAsCoclassSetup) {
    ITypeLib* library = nullptr;
    // REGKIND_NONE loads the library without registering it, so the test leaves the registry as it
    // was.
    const HRESULT loaded = LoadTypeLibEx(gExePath.c_str(), REGKIND_NONE, &library);
    ASSERT_EQ(loaded, S_OK) << std::hex << loaded;

    GUID classId{};
    classId.Data1 = kSetupClassId.data1;
    classId.Data2 = kSetupClassId.data2;
    classId.Data3 = kSetupClassId.data3;
    std::memcpy(classId.Data4, kSetupClassId.data4, sizeof classId.Data4);

    ITypeInfo* info = nullptr;
    const HRESULT found = library->GetTypeInfoOfGuid(classId, &info);
    // An EXPECT rather than an ASSERT, so that a missing class still gets to the library's Release
    // at the end.
    EXPECT_EQ(found, S_OK) << std::hex << found;
    if (SUCCEEDED(found)) {
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
        EXPECT_TRUE(IsEqualGUID(attributes->guid, classId));
        // The attributes belong to the type info and must go back to it before its own Release.
        info->ReleaseTypeAttr(attributes);

        BSTR name = nullptr;
        // MEMBERID_NIL asks about the type itself instead of one of its members. The name comes
        // back as a BSTR that the caller has to free.
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(std::wstring(name, SysStringLen(name)), L"Setup");
        SysFreeString(name);
        info->Release();
    }
    library->Release();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own options out of argv, so exactly the program name
    // and the path must be left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_readers_test <path of Setup.exe> [gtest options]\n");
        // 2 keeps wrong usage apart from failed tests, for which RUN_ALL_TESTS returns 1.
        return 2;
    }
    const std::string path = argv[1];
    gExePath.assign(path.begin(), path.end());
    return RUN_ALL_TESTS();
}
