// The window and controls the run time builds from Setup's description: what
// only this process can see of them (fonts, icons, pixels) and what it sees
// most directly (styles, places, z-order).
#include "support.h"

#include "win32/form.h"
#include "win32/handles.h"

namespace zorv_test {
namespace {

using WindowTest = FormTest;

// One control as the window should show it. The place is given twice: twips is scaled to the
// display's dpi at run time, while at96 holds pixels worked out beforehand. For Install, 8160
// twips * 96 / 1440 = 544 and 1215 gives 81, so its right edge is 544 + 81 = 625.
struct Expected {
    const wchar_t* text;
    const wchar_t* className;
    format::Rect twips;
    RECT at96; // left, top, right, bottom in pixels at 96 dpi
};

// Front to back, as the description stores them.
const Expected kControls[] = {
    {L"Exit", L"Button", {8160, 4800, 1215, 495}, {544, 320, 625, 353}},
    {L"Install", L"Button", {8160, 4200, 1215, 495}, {544, 280, 625, 313}},
    {L"", L"ZorvPictureBox", {0, 0, 12015, 8295}, {0, 0, 801, 553}},
};

// Turns a place in twips (1440 to the inch) into edges in pixels. Position and size are rounded
// separately and then added, so a control keeps the same size wherever it stands. At 120 dpi a
// width of 1215 twips is 101.25 and becomes 101.
RECT scaled(const format::Rect& twips) {
    const int left = MulDiv(twips.left, screenDpiX(), 1440);
    const int top = MulDiv(twips.top, screenDpiY(), 1440);
    return RECT{left, top, left + MulDiv(twips.width, screenDpiX(), 1440),
                top + MulDiv(twips.height, screenDpiY(), 1440)};
}

void expectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(TwipsTest, ScaleAtTheDisplaysDotsPerInch) {
    struct Case {
        int twips;
        int dpi;
        int pixels;
    };
    // Most pairs divide evenly at 96 dpi; those at 120 dpi need rounding, such as 11955 * 120 /
    // 1440 = 996.25, which gives 996.
    const Case cases[] = {
        {11955, 96, 797},  {8295, 96, 553},  {30, 96, 2},        {285, 96, 19},
        {11955, 120, 996}, {8295, 120, 691}, {12015, 120, 1001}, {12015, 96, 801},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forms::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    }
    // Font sizes count 1/10000 point, so 720000 make an inch. 82500 is 8.25 points: 11 pixels at
    // 96 dpi, and 13.75 at 120 dpi, which rounds to 14. The minus sign asks GDI for the height of
    // the characters without internal leading.
    EXPECT_EQ(forms::fontHeight(82500, 96), -11);
    EXPECT_EQ(forms::fontHeight(82500, 120), -14);
}

TEST_F(WindowTest, FormHasItsCaptionFrameAndPlace) {
    TestProject& project = newProject();
    HWND window = load(project);

    EXPECT_EQ(windowText(window), L"Zorv Setup");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps a
    // window with just a border from passing.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU) << "the caption has a close box";
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the frame can't be resized";
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW) << "no taskbar button";
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(GetParent(window), nullptr);

    // The description places the form's client area, not its outer frame, so the client origin is
    // taken to screen coordinates before it is compared. GetClientRect starts at 0, 0, which makes
    // right and bottom the size.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client;
    GetClientRect(window, &client);
    const RECT expected = scaled({30, 285, 11955, 8295});
    EXPECT_EQ(origin.x, expected.left);
    EXPECT_EQ(origin.y, expected.top);
    EXPECT_EQ(client.right, expected.right - expected.left);
    EXPECT_EQ(client.bottom, expected.bottom - expected.top);
    // Fixed numbers back up scaled(), which would otherwise be both the measure and the thing
    // measured: 30 twips are 2 pixels and 285 are 19.
    if (screenDpiX() == 96 && screenDpiY() == 96) {
        EXPECT_EQ(origin.x, 2);
        EXPECT_EQ(origin.y, 19);
        EXPECT_EQ(client.right, 797);
        EXPECT_EQ(client.bottom, 553);
    }
}

TEST_F(WindowTest, ControlsStandFrontToBackWithTheirClassesCaptionsAndPlaces) {
    TestProject& project = newProject();
    HWND window = load(project);

    const std::vector<HWND> children = childrenOf(window);
    // Must stop the test on a mismatch, because the loop below uses the child's index in kControls
    // too.
    ASSERT_EQ(children.size(), std::size(kControls));
    std::vector<int> ids;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(kControls[i].className);
        HWND child = children[i];
        EXPECT_EQ(windowText(child), kControls[i].text);
        EXPECT_EQ(className(child), kControls[i].className);
        expectRect(rectInParent(child), scaled(kControls[i].twips));
        if (screenDpiX() == 96 && screenDpiY() == 96) {
            expectRect(rectInParent(child), kControls[i].at96);
        }
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_EXSTYLE));
        EXPECT_TRUE(style & WS_CLIPSIBLINGS) << "a control behind must not paint over one in front";
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_TRUE(IsWindowEnabled(child));
        EXPECT_FALSE(style & WS_BORDER);
        EXPECT_FALSE(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        // Both sides are wchar_t pointers; without the std::wstring, == would compare addresses
        // instead of text.
        if (kControls[i].className == std::wstring(L"Button")) {
            // The button type is a number in the low bits, not a set of flags, and BS_PUSHBUTTON
            // is 0. It has to be masked out and compared; a plain bit test could never find it.
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON))
                << "not a default button";
        }
        ids.push_back(GetDlgCtrlID(child));
    }
    // Dialog keyboard handling sends Enter and Esc as commands with the ids IDOK and IDCANCEL, so
    // no control may carry either. The count of 1 also rules out two controls sharing an id, which
    // would make their WM_COMMAND messages hard to tell apart.
    for (int id : ids) {
        EXPECT_NE(id, IDOK) << "Enter would turn into a click";
        EXPECT_NE(id, IDCANCEL) << "Esc would turn into a click";
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1);
    }
}

TEST_F(WindowTest, FormAndControlsUseTheDescriptionsFont) {
    TestProject& project = newProject();
    HWND window = load(project);

    std::vector<HWND> users = {window, childWithText(window, L"Install"),
                               childWithText(window, L"Exit")};
    for (HWND user : users) {
        SCOPED_TRACE(windowText(user));
        auto font = reinterpret_cast<HFONT>(SendMessageW(user, WM_GETFONT, 0, 0));
        // WM_GETFONT answers null when a window uses the system font, so this catches a control
        // that was never given one.
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont{};
        ASSERT_EQ(GetObjectW(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
        EXPECT_STREQ(logFont.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(logFont.lfHeight, -MulDiv(82500, screenDpiY(), 720000));
        EXPECT_EQ(logFont.lfWeight, 700);
        EXPECT_EQ(logFont.lfCharSet, 0);
        EXPECT_FALSE(logFont.lfItalic || logFont.lfUnderline || logFont.lfStrikeOut);
    }
    // The face the system realises, not a stand-in for it.
    HDC dc = GetDC(window);
    // The LOGFONT above holds what was asked for; GDI may still substitute another face. Selecting
    // the font into the window's DC and asking for the text face gives the one really used. The
    // old font goes back before the DC is released.
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    EXPECT_STREQ(face, L"MS Sans Serif");
}

// Measures an icon through its bitmaps; a null icon or a failed query gives 0 x 0, which fails the
// size checks. GetIconInfo makes new bitmaps that the caller must delete, while the icon itself
// stays with the window.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return SIZE{0, 0};
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

TEST_F(WindowTest, FormShowsTheDescriptionsIconBigAndSmall) {
    TestProject& project = newProject();
    HWND window = load(project);

    const SIZE big =
        iconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
    const SIZE small =
        iconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    EXPECT_EQ(big.cx, 32);
    EXPECT_EQ(big.cy, 32);
    EXPECT_EQ(small.cx, 16);
    EXPECT_EQ(small.cy, 16);
}

// The splash bitmap's pixel at (x, y) from the top, as 0x00RRGGBB.
std::uint32_t splashPixel(format::ByteSpan bmp, int x, int y) {
    // For y = 0 this is row 599, the last one stored; for y = 599 it is row 0. Callers must keep x
    // below 800 and y below 600, as nothing here checks them.
    const std::size_t row = 600 - 1 - static_cast<std::size_t>(y); // rows run bottom-up
    // Pixels start after 14 + 40 = 54 header bytes. A row is 800 * 3 = 2400 bytes, already a
    // multiple of 4, so there is no padding to skip. Each pixel is stored blue, green, red.
    const std::uint8_t* p = bmp.data() + 54 + row * 2400 + static_cast<std::size_t>(x) * 3;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// COLORREF keeps red in its lowest byte, the reverse of the order used by splashPixel and
// ClientPixels. 0x00336699 becomes 0x996633.
std::uint32_t rgb(COLORREF colour) {
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
           static_cast<std::uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

// What a window paints of its client area, as 0x00RRGGBB pixels, row by row.
class ClientPixels {
public:
    // Has the window draw into a memory bitmap through WM_PRINTCLIENT instead of reading the
    // screen, so neither windows in front nor clipping by the parent affects the result.
    explicit ClientPixels(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc_.reset(CreateCompatibleDC(nullptr));
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<const std::uint32_t*>(bits);
        HGDIOBJ old = SelectObject(dc_.get(), bitmap_.get());
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
        // GDI may batch drawing calls; the flush makes sure they have reached the bitmap before
        // at() reads its memory directly.
        GdiFlush();
        // A bitmap can't be deleted while it is selected into a DC, so the old one must go back
        // before bitmap_ is released.
        SelectObject(dc_.get(), old);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // The top byte is masked off because GDI gives it no dependable value. Rows of 32-bit pixels
    // need no padding, so width_ is also the row stride. The caller keeps x and y inside the
    // client area.
    std::uint32_t at(int x, int y) const {
        return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)] &
               0x00FFFFFF;
    }

private:
    forms::UniqueDc dc_;
    forms::UniqueGdiObject bitmap_;
    // Points into the memory of bitmap_, so it is valid just as long as that bitmap lives.
    const std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

format::ByteSpan splashOf(const format::Description& description) {
    const auto* box = description.control(kPicture1);
    return box->picture(format::Prop::Picture)->bytes;
}

TEST_F(WindowTest, PictureBoxPaintsTheBitmapOneToOneFromItsTopLeft) {
    TestProject& project = newProject();
    HWND window = load(project);
    const format::Description model = setupModel();
    const format::ByteSpan splash = splashOf(model);

    // The picture box is the rearmost child, hence the last in front-to-back order.
    HWND box = childrenOf(window).back();
    const ClientPixels pixels(box);
    ASSERT_EQ(pixels.width(), MulDiv(12015, screenDpiX(), 1440));
    // Samples must lie in both the box and the 800 x 600 bitmap. At 96 dpi the box is 801 x 553,
    // so the height limits; at 120 dpi it is 1001 x 691 and the bitmap does.
    const int shownWidth = std::min(pixels.width(), 800);
    const int shownHeight = std::min(pixels.height(), 600);
    const POINT samples[] = {{0, 0},
                             {shownWidth - 1, 0},
                             {0, shownHeight - 1},
                             {shownWidth - 1, shownHeight - 1},
                             {400, 300},
                             {123, 45},
                             {77, 500}};
    for (const POINT& p : samples) {
        EXPECT_EQ(pixels.at(p.x, p.y), splashPixel(splash, p.x, p.y)) << p.x << ", " << p.y;
    }
    // The box is wider than the bitmap: its background shows right of it.
    ASSERT_GT(pixels.width(), 800);
    // Column 800 is the first one past the bitmap; at 96 dpi it is the box's last.
    EXPECT_EQ(pixels.at(800, 10), rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(WindowTest, PictureBoxLargerThanItsBitmapFillsTheRestWithItsBackColor) {
    format::Description model = setupModel();
    format::Object& box = controlOf(model, kPicture1);
    setProperty(box, 0x05, format::Rect{0, 0, 15000, 11000}); // 1000 x 733 px at 96 dpi
    setProperty(box, 0x01, std::uint32_t{0x00336699});        // red 0x99, green 0x66, blue 0x33
    TestProject& project = newProject();
    project.ownBytes = written(model);
    HWND window = load(project);

    const ClientPixels pixels(childrenOf(window).back());
    const format::ByteSpan splash = splashOf(model);
    // The bitmap's last row and column must still be the bitmap's; the points below start one
    // pixel further on.
    EXPECT_EQ(pixels.at(799, 599), splashPixel(splash, 799, 599));
    EXPECT_EQ(pixels.at(0, 599), splashPixel(splash, 0, 599));
    const POINT background[] = {{800, 0},
                                {pixels.width() - 1, 300},
                                {0, 600},
                                {799, pixels.height() - 1},
                                {pixels.width() - 1, pixels.height() - 1}};
    for (const POINT& p : background) {
        EXPECT_EQ(pixels.at(p.x, p.y), 0x996633U) << p.x << ", " << p.y;
    }
}

TEST_F(WindowTest, ButtonsInFrontAreNotPaintedOverByThePictureBox) {
    TestProject& project = newProject();
    HWND window = load(project);
    HWND install = childWithText(window, L"Install");
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Paint the picture box once more after the buttons: with clipped
    // siblings it still can't reach them.
    HWND box = childrenOf(window).back();
    // RDW_UPDATENOW paints before the call returns, so the box has really painted last when the
    // pixel is read.
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    const RECT button = rectInParent(install);
    // Four pixels in from the corner is past the button's edge and clear of its centred caption;
    // at 96 dpi that is (548, 284).
    const POINT inside{button.left + 4, button.top + 4};
    HDC dc = GetDC(window);
    const COLORREF shown = GetPixel(dc, inside.x, inside.y);
    ReleaseDC(window, dc);
    const format::Description model = setupModel();
    // The box sits at 0, 0 and paints one to one, so form coordinates are bitmap coordinates too.
    EXPECT_NE(rgb(shown), splashPixel(splashOf(model), inside.x, inside.y));
    EXPECT_EQ(rgb(shown), rgb(GetSysColor(COLOR_BTNFACE)));
}

} // namespace
} // namespace zorv_test
