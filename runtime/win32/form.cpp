/*
 * Builds a form's window and controls from a template and turns window messages into events. The
 * constructor makes the drawing resources first, then the window, then the controls, and throws
 * RunTimeError when one is refused. The window's user data points back to the Form: windowProc
 * sets it at WM_NCCREATE and forwards messages to onMessage until WM_NCDESTROY clears it. Clicks
 * and Enter meet in click, which raises the control's event. Focus is tracked in lastFocus_, which
 * activation, Tab and show share through focusTarget.
 */
#include "win32/form.h"

#include "win32/errors.h"
#include "win32/runtime.h"
#include "win32/window_class.h"

#include <algorithm>

namespace forms {
namespace {

constexpr wchar_t kFormClassName[] = L"ZorvForm";
constexpr int kTwipsPerInch = 1440;
constexpr int kTenThousandthPointsPerInch = 720000; // 72 points, 10000 parts each

ATOM formClass(WNDPROC windowProc) {
    // Registered on the first call only; later calls get the same atom, which fromWindow compares
    // against.
    static const ATOM atom = registerWindowClass(kFormClassName, windowProc);
    return atom;
}

[[noreturn]] void refuseWindow(const std::string& what) {
    throw RunTimeError(kWindowNotCreated, "The system refused to create " + what +
                                              " (system error " + std::to_string(GetLastError()) +
                                              ").");
}

Brush brushOf(std::uint32_t colourValue) {
    // With the top bit set, the low byte is a system colour index: 0x8000000F gives 15, the button
    // face. Otherwise the value is a COLORREF, blue-green-red from the high byte down, so
    // 0x000000FF is red. System brushes belong to the system and must not be deleted, hence
    // shared.
    if ((colourValue & 0x80000000U) != 0) {
        return Brush::shared(GetSysColorBrush(static_cast<int>(colourValue & 0xFF)));
    }
    return Brush::owned(CreateSolidBrush(colourValue));
}

Font fontOf(const std::optional<FontTemplate>& font, int dpiY) {
    if (!font) {
        return Font::shared(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    LOGFONTW logFont{};
    logFont.lfHeight = fontHeight(font->size, dpiY);
    logFont.lfWeight = font->weight;
    logFont.lfCharSet = font->charset;
    // At most 31 characters are copied; the zeroed structure supplies the terminator, which copy
    // does not write.
    font->face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return Font::owned(CreateFontIndirectW(&logFont));
}

// A control takes the focus when it is visible (by its own style: the form
// may not be shown yet) and enabled.
bool takesFocus(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0 && IsWindowEnabled(window);
}

// The size is converted by itself and added to the rounded corner, so controls of equal size stay
// equal wherever they lie. At 96 dpi a left of 100 and a width of 100 both round to 7, giving a
// right edge of 14; converting the edge at 200 directly would give 13 and a width of 6.
RECT pixelRect(const format::Rect& twips, int dpiX, int dpiY) {
    const int left = twipsToPixels(twips.left, dpiX);
    const int top = twipsToPixels(twips.top, dpiY);
    return RECT{left, top, left + twipsToPixels(twips.width, dpiX),
                top + twipsToPixels(twips.height, dpiY)};
}

} // namespace

int twipsToPixels(int twips, int dpi) {
    // MulDiv multiplies in 64 bits and rounds to the nearest pixel: at 96 dpi, 1440 twips are 96
    // pixels, 15 twips each.
    return MulDiv(twips, dpi, kTwipsPerInch);
}

int fontHeight(std::uint32_t size, int dpi) {
    // A negative height asks the font mapper for character height without internal leading. A size
    // of 82500, which is 8.25 points, gives -11 at 96 dpi.
    return -MulDiv(static_cast<int>(size), dpi, kTenThousandthPointsPerInch);
}

Form::Form(FormTemplate form, std::string title) : title_(std::move(title)), events_(form.events) {
    int dpiX = 96;
    int dpiY = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    // What the windows draw with comes first, so that no window is made
    // when one of these fails.
    font_ = fontOf(form.font, dpiY);
    back_ = brushOf(form.backColor);
    if (!font_ || !back_) {
        refuseWindow("the form's font or background brush");
    }
    if (!form.icon.empty()) {
        bigIcon_.reset(createIcon(iconImageFor(form.icon, GetSystemMetrics(SM_CXICON))));
        smallIcon_.reset(createIcon(iconImageFor(form.icon, GetSystemMetrics(SM_CXSMICON))));
        if (!bigIcon_ || !smallIcon_) {
            refuseWindow("the form's icon");
        }
    }

    const ATOM atom = formClass(windowProc);
    if (atom == 0) {
        refuseWindow("the window class of forms");
    }
    // The described rectangle is the client area; the frame and caption are added around it, so
    // the outer corner moves up and left.
    RECT outer = pixelRect(form.rect, dpiX, dpiY);
    AdjustWindowRectEx(&outer, form.style, FALSE, form.exStyle);
    // WM_NCCREATE hands the window to window_; should creation fail after
    // that, WM_NCDESTROY takes it back.
    CreateWindowExW(form.exStyle, MAKEINTATOM(atom), form.caption.c_str(), form.style, outer.left,
                    outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!window_) {
        refuseWindow("the form's window");
    }
    if (bigIcon_) {
        SendMessageW(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
        SendMessageW(window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }
    // A control that fails leaves the ones made before it to the form's
    // window, whose destruction takes them along.
    createControls(form, dpiX, dpiY);
}

Form::~Form() {
    // An already destroyed window was released in onDestroyed. For one still held, clearing the
    // pointer sends its last messages to DefWindowProcW, so formWindowDestroyed is not called from
    // here.
    if (window_) {
        // The form is going as a whole: its window no longer reports to it.
        SetWindowLongPtrW(window(), GWLP_USERDATA, 0);
    }
}

void Form::createControls(const FormTemplate& form, int dpiX, int dpiY) {
    controls_.reserve(form.controls.size());
    HWND previous = HWND_TOP;
    for (const ControlTemplate& wanted : form.controls) {
        Control& control = controls_.emplace_back();
        control.kind = wanted.kind;
        control.index = wanted.index;
        control.tabIndex = wanted.tabIndex;
        control.events = wanted.events;
        control.back = brushOf(wanted.backColor);
        if (!control.back) {
            refuseWindow("the background brush of object " + std::to_string(wanted.index));
        }
        const RECT rect = pixelRect(wanted.rect, dpiX, dpiY);
        // Clicks are matched by window handle in controlOf, not by this id.
        const int id = kFirstControlId + wanted.index;
        if (wanted.kind == ControlKind::PictureBox) {
            // Allocated on its own, so the address given to createPictureBox stays the same even
            // if the Control moves.
            control.picture = std::make_unique<PictureBox>();
            control.picture->picture = wanted.picture;
            control.picture->back = control.back.get();
            control.window = createPictureBox(window(), id, rect, control.picture.get());
        } else {
            control.window = CreateWindowExW(
                0, L"BUTTON", wanted.caption.c_str(),
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, rect.left,
                rect.top, rect.right - rect.left, rect.bottom - rect.top, window(),
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                nullptr);
        }
        if (control.window == nullptr) {
            refuseWindow("the window of object " + std::to_string(wanted.index));
        }
        // Front-most first: each control goes right behind the one before it.
        SetWindowPos(control.window, previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = control.window;
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    // Pointers are taken only now that controls_ is complete; adding a control later could move
    // the elements and leave them dangling.
    for (const Control& control : controls_) {
        tabOrder_.push_back(&control);
    }
    // Stable, so controls with equal tab indexes keep their order in the description: indexes 2,
    // 0, 0 give second, third, first.
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
}

Form* Form::fromWindow(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    HWND root = GetAncestor(window, GA_ROOT);
    // The class check comes before the cast, since another class's user data is no Form pointer. A
    // form window whose pointer was cleared also yields nullptr.
    if (root == nullptr || GetClassLongPtrW(root, GCW_ATOM) != formClass(windowProc)) {
        return nullptr;
    }
    return reinterpret_cast<Form*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

Handler Form::event(FormEvent event) const {
    return events_[static_cast<std::size_t>(event)];
}

void Form::show() {
    // Set before the window is shown, because activation sends WM_SETFOCUS, which asks focusTarget
    // for this control.
    lastFocus_ = focusTarget();
    ShowWindow(window(), SW_SHOWNORMAL);
    UpdateWindow(window());
    // Activation focuses the control already; this covers a window that the
    // system did not activate.
    if (lastFocus_ != nullptr && GetFocus() != lastFocus_) {
        SetFocus(lastFocus_);
    }
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer passed to CreateWindowExW arrives here. Messages sent earlier, such as
    // WM_GETMINMAXINFO, find no form and get the system's handling.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->window_.reset(window);
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->onMessage(message, wParam, lParam);
}

LRESULT Form::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied first, as window_ may be emptied while a message is handled.
    HWND self = window();
    switch (message) {
    case WM_NCDESTROY:
        // Cleared before onDestroyed, so that no later message reaches a form that has given up
        // its window.
        SetWindowLongPtrW(self, GWLP_USERDATA, 0);
        onDestroyed();
        return 0;
    case WM_ERASEBKGND:
        onEraseBackground(reinterpret_cast<HDC>(wParam));
        // Nonzero tells the system that the background is done, so it does not erase again.
        return 1;
    case WM_COMMAND:
        onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORBTN:
        return onControlColour(reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam));
        break; // the system's handling activates the window and focuses it
    case WM_SETFOCUS:
        if (HWND target = focusTarget()) {
            SetFocus(target);
        }
        return 0;
    case WM_GETFONT: // the font of the form, which its controls use
        return reinterpret_cast<LRESULT>(font_.get());
    // The system's own handling would destroy the window at once; unload runs the Unload event
    // first.
    case WM_CLOSE:
        forms::unload(*this);
        return 0;
    }
    return DefWindowProcW(self, message, wParam, lParam);
}

void Form::onDestroyed() {
    // The system is already destroying the window, so it is let go here and not destroyed a second
    // time.
    window_.release();
    // The child windows are gone by now, and the system may reuse their handles; null keeps
    // controlOf from matching a stranger.
    for (Control& control : controls_) {
        control.window = nullptr;
    }
    tabOrder_.clear();
    lastFocus_ = nullptr;
    formWindowDestroyed(*this);
}

void Form::onEraseBackground(HDC dc) {
    RECT client;
    GetClientRect(window(), &client);
    FillRect(dc, &client, back_.get());
}

void Form::onCommand(HWND window, int notification) {
    const Control* control = controlOf(window);
    if (control != nullptr && notification == kClickedNotification) {
        click(*control);
    }
}

LRESULT Form::onControlColour(HWND window) {
    const Control* control = controlOf(window);
    return control != nullptr ? reinterpret_cast<LRESULT>(control->back.get()) : 0;
}

// Wine's and Windows' own activation puts the focus on the window itself; the
// form keeps the control that had it when it lost the activation, and
// WM_SETFOCUS hands it back.
void Form::onActivate(WORD state) {
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (controlOf(focus) != nullptr) {
            lastFocus_ = focus;
        }
    }
}

const Control* Form::controlOf(HWND window) const {
    // Controls without a window hold null, so a null handle would otherwise match the first of
    // them.
    if (window == nullptr) {
        return nullptr;
    }
    for (const Control& control : controls_) {
        if (control.window == window) {
            return &control;
        }
    }
    return nullptr;
}

void Form::click(const Control& control) {
    const std::size_t slot = clickSlot(control.kind);
    // A control whose table is empty or too short has no click handler, and nothing is raised.
    if (slot < control.events.size()) {
        raiseEvent(*this, control.events[slot]);
    }
}

bool Form::preTranslate(const MSG& message) {
    // True means the key was used up here. Space is not among the keys below, so it goes on to the
    // focused control.
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    switch (message.wParam) {
    case VK_TAB:
        // GetKeyState is negative while the key is down, so Shift+Tab steps backwards.
        moveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    case VK_RETURN:
        // Only a push button takes Enter; the form has no default button.
        if (const Control* control = controlOf(message.hwnd);
            control != nullptr && control->kind == ControlKind::PushButton) {
            click(*control);
        }
        return true;
    case VK_ESCAPE:
        return true; // the form has no cancel button
    }
    return false;
}

void Form::moveFocus(int step) {
    // Gathered anew at each step, since controls may have been hidden or disabled in the meantime.
    std::vector<HWND> stops;
    for (const Control* control : tabOrder_) {
        if (takesFocus(control->window)) {
            stops.push_back(control->window);
        }
    }
    if (stops.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const std::ptrdiff_t at = std::find(stops.begin(), stops.end(), GetFocus()) - stops.begin();
    std::ptrdiff_t next = 0;
    // The focus is on none of the stops: Tab starts at the first and Shift+Tab at the last.
    if (at == count) {
        next = step > 0 ? 0 : count - 1;
    } else {
        // In C++ the remainder of a negative number is not positive, so count is added before the
        // second one. With three stops, stepping back from 0 gives -1, then 2; stepping on from 2
        // gives 0.
        next = ((at + step) % count + count) % count;
    }
    lastFocus_ = stops[static_cast<std::size_t>(next)];
    SetFocus(lastFocus_);
}

HWND Form::focusTarget() const {
    // The remembered control may have been hidden or disabled since; the first usable one in tab
    // order then stands in, and nullptr leaves the focus on the form's window.
    if (controlOf(lastFocus_) != nullptr && takesFocus(lastFocus_)) {
        return lastFocus_;
    }
    for (const Control* control : tabOrder_) {
        if (takesFocus(control->window)) {
            return control->window;
        }
    }
    return nullptr;
}

} // namespace forms
