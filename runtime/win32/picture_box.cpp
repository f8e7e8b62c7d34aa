/*
 * Runs a child window that draws a bitmap over a background and reports clicks to its parent
 * through WM_COMMAND. createPictureBox passes the caller's PictureBox as the creation parameter;
 * windowProc stores that pointer at WM_NCCREATE and finds it again for each later message until
 * WM_NCDESTROY clears it. The struct is shared with its owner, so each paint reads its current
 * picture and brush.
 */
#include "win32/picture_box.h"

#include "win32/window_class.h"

namespace forms {
namespace {

constexpr wchar_t kClassName[] = L"ZorvPictureBox";

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY; windowProc then leaves
// the message to the system.
PictureBox* boxOf(HWND window) {
    return reinterpret_cast<PictureBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void onPaint(HWND window, const PictureBox& box) {
    PAINTSTRUCT paint;
    if (HDC dc = BeginPaint(window, &paint)) {
        paintPictureBox(window, box, dc);
        EndPaint(window, &paint);
    }
}

// A click is the left button going down and coming up inside the box.
void onButtonUp(HWND window, PictureBox& box, POINT at) {
    if (!box.pressed) {
        return;
    }
    // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED back into windowProc before it
    // returns.
    box.pressed = false;
    ReleaseCapture();
    RECT client;
    GetClientRect(window, &client);
    if (PtInRect(&client, at)) {
        // Comes last because the parent handles the click inside this call and may destroy the
        // box; nothing touches `window` or `box` afterwards.
        SendMessageW(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), kClickedNotification),
                     reinterpret_cast<LPARAM>(window));
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    PictureBox* box = boxOf(window);
    if (box == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case WM_ERASEBKGND:
        return 1; // painting covers the whole box
    case WM_PAINT:
        onPaint(window, *box);
        return 0;
    case WM_PRINTCLIENT:
        paintPictureBox(window, *box, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        box->pressed = true;
        // With the capture, the button's release arrives here even when the pointer has left the
        // box.
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP:
        // The casts keep the sign: a release one pixel left of the box arrives as 0xFFFF and must
        // read as -1, not 65535.
        onButtonUp(window, *box,
                   POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window abandons the press, so a later release is no click.
        box->pressed = false;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND createPictureBox(HWND parent, int id, const RECT& rect, PictureBox* box) {
    // Registered once, at the first call. A failure is remembered too, and every later call
    // returns nullptr.
    static const ATOM atom = registerWindowClass(kClassName, windowProc);
    if (atom == 0) {
        return nullptr;
    }
    return CreateWindowExW(
        0, MAKEINTATOM(atom), L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), box);
}

void paintPictureBox(HWND window, const PictureBox& box, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    int width = 0;
    int height = 0;
    if (box.picture) {
        const DibView& dib = *box.picture;
        width = dib.width;
        height = dib.height;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), dib.bits, dib.bitmapInfo(), DIB_RGB_COLORS);
    }
    // The background right of the picture, then below it; an empty
    // rectangle fills nothing.
    const RECT right{width, 0, client.right, client.bottom};
    // Stops at the picture's width so the two areas don't overlap. A 60 x 50 picture in a 100 x 80
    // box leaves 60 to 100 across at full height, then 0 to 60 across from 50 down. Without a
    // picture, `right` is the whole box.
    const RECT below{0, height, width, client.bottom};
    FillRect(dc, &right, box.back);
    FillRect(dc, &below, box.back);
}

} // namespace forms
