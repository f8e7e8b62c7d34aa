// The launch benchmark's reference program: the launcher's window written
// straight against Win32, with nothing read at run time. It opens the same
// fixed tool window "Zorv Setup" at the same place and size, the buttons
// "Exit" and "Install" in the same bold "MS Sans Serif", and in front-to-back
// order behind them a picture child that paints the embedded splash bitmap
// one to one from its bits in place. "Exit" and the close command end it;
// "Install" does nothing here.
#include <windows.h>

#include <cstdint>

extern "C" const std::uint8_t bareSplash[]; // the whole bitmap file

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kExitId = 3;
constexpr wchar_t kFormClass[] = L"ZorvBareForm";
constexpr wchar_t kPictureClass[] = L"ZorvBarePicture";

struct Twips {
    int left;
    int top;
    int width;
    int height;
};

constexpr Twips kClient{30, 285, 11955, 8295};
constexpr Twips kExit{8160, 4800, 1215, 495};
constexpr Twips kInstall{8160, 4200, 1215, 495};
constexpr Twips kPicture{0, 0, 12015, 8295};

int dotsPerInch = 96;

int pixels(int twips) {
    return MulDiv(twips, dotsPerInch, kTwipsPerInch);
}

const BITMAPINFO* splashInfo() {
    return reinterpret_cast<const BITMAPINFO*>(bareSplash + sizeof(BITMAPFILEHEADER));
}

const void* splashBits() {
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bareSplash);
    return bareSplash + file->bfOffBits;
}

LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const BITMAPINFOHEADER& header = splashInfo()->bmiHeader;
        SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(header.biHeight), 0, 0,
            0, static_cast<UINT>(header.biHeight), splashBits(), splashInfo(), DIB_RGB_COLORS);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitId && HIWORD(wParam) == BN_CLICKED) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
           const Twips& place, int id, HFONT font) {
    HWND window = CreateWindowExW(
        0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | style,
        pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HDC screen = GetDC(nullptr);
    dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    WNDCLASSW form{};
    form.lpfnWndProc = formProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    form.lpszClassName = kFormClass;
    WNDCLASSW picture = form;
    picture.lpfnWndProc = pictureProc;
    picture.lpszClassName = kPictureClass;
    if (!RegisterClassW(&form) || !RegisterClassW(&picture)) {
        return 1;
    }

    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
    RECT outer{pixels(kClient.left), pixels(kClient.top), pixels(kClient.left + kClient.width),
               pixels(kClient.top + kClient.height)};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    HWND window = CreateWindowExW(kExStyle, kFormClass, L"Zorv Setup", kStyle, outer.left,
                                  outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    HFONT font = CreateFontW(-MulDiv(825, dotsPerInch, 7200), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"MS Sans Serif");
    // Front to back: each new child goes below the ones made before it.
    child(window, L"BUTTON", L"Exit", BS_PUSHBUTTON, kExit, kExitId, font);
    child(window, L"BUTTON", L"Install", BS_PUSHBUTTON, kInstall, 2, font);
    HWND box = child(window, kPictureClass, L"", 0, kPicture, 1, font);

    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(box);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(font);
    return 0;
}
