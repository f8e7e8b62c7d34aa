// A loaded form: the second half of loading, which builds the windows from a
// form template, and the form's life from then on (messages, focus, keys).
#pragma once

#include "forms.h"
#include "win32/form_template.h"
#include "win32/handles.h"
#include "win32/picture_box.h"

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace forms {

// Twips to pixels at `dpi` dots per inch: 1440 twips make an inch.
int twipsToPixels(int twips, int dpi);

// The pixel height of a font of `size` 1/10000 points at `dpi` dots per inch,
// negative as LOGFONT takes a character height.
int fontHeight(std::uint32_t size, int dpi);

// Control ids are 100 + the object index: 1 and 2 (IDOK, IDCANCEL) stay free,
// so no key turns into a click by way of those ids.
inline constexpr int kFirstControlId = 100;

struct Control {
    HWND window = nullptr; // destroyed with the form's window
    ControlKind kind = ControlKind::PushButton;
    std::uint8_t index = 0;
    std::uint16_t tabIndex = 0;
    std::span<const Handler> events;
    Brush back;
    std::unique_ptr<PictureBox> picture; // picture boxes only
};

class Form {
public:
    // Builds the form's window and controls, hidden. On failure it undoes
    // what it made and throws RunTimeError(kWindowNotCreated).
    Form(FormTemplate form, std::string title);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form whose window is `window` or holds it; nullptr for any other window.
    static Form* fromWindow(HWND window);

    HWND window() const { return window_.get(); }
    bool loaded() const { return window_.get() != nullptr; }
    const std::string& title() const { return title_; }
    std::span<const Control> controls() const { return controls_; } // front-most first
    Handler event(FormEvent event) const;

    // Shows the window and gives the focus to the first control in tab order
    // that takes it.
    void show();

    // The keyboard interface, for a message bound for this form before it is
    // translated: Tab and Shift+Tab move the focus along the tab order, Enter
    // clicks a focused push button, and Enter and Esc do nothing else.
    // Returns true when the message was used up.
    bool preTranslate(const MSG& message);

    // Marks the form as on its way out: unload() runs once.
    bool beginUnload() { return !std::exchange(unloading_, true); }
    void destroyWindow() { window_.reset(); }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(HWND control, int notification);
    void onActivate(WORD state);
    LRESULT onControlColour(HWND control);
    void onEraseBackground(HDC dc);
    void onDestroyed();

    void createControls(const FormTemplate& form, int dpiX, int dpiY);
    const Control* controlOf(HWND window) const;
    void click(const Control& control);
    void moveFocus(int step);
    HWND focusTarget() const;

    std::string title_;
    std::span<const Handler> events_;
    Font font_;
    Brush back_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    std::vector<Control> controls_;
    std::vector<const Control*> tabOrder_;
    HWND lastFocus_ = nullptr;
    bool unloading_ = false;
    // Last, so that it goes first: the windows before what they draw with.
    UniqueWindow window_;
};

} // namespace forms
